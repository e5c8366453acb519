/*
 * The engine and UI hook lookups live here, behind small helpers; the sound and cursor helpers
 * check both globals for null and then do nothing or answer false.
 */
#include "objects/ui/widgets/WidgetSupport.h"

#include "objects/ui/UiHooks.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"

namespace tge {
namespace {

constexpr float kDisabledShade = 0.7f;

// Takes a UiHooks getter as a member pointer, so both sound helpers share one pair of null checks.
void StartOnce(Resource* (UiHooks::*sound)() const) {
  EngineServices* services = GetEngineServices();
  const UiHooks* hooks = GetUiHooks();
  if (services != nullptr && hooks != nullptr) services->StartSound((hooks->*sound)(), 0);
}

}  // namespace

bool CursorActive() {
  const UiHooks* hooks = GetUiHooks();
  return hooks != nullptr && hooks->GetCursorActive();
}

void StartSkinActionSound() { StartOnce(&UiHooks::GetButtonActionSound); }

void StartSkinHiliteSound() { StartOnce(&UiHooks::GetButtonHiliteSound); }

void AcquireByName(ResourceRef& ref, const std::string& name, int type) { AcquiredServiceResource(ref, name, type); }

// The Reset comes first because AcquireByName keeps a reference that is already held, so a changed
// name would otherwise keep the old resource.
void ReacquireByName(ResourceRef& ref, const std::string& name, int type) {
  ref.Reset();
  AcquireByName(ref, name, type);
}

void CollectNamed(ResourceRef& ref, const std::string& name, int type, ResourceSet& set) {
  AcquireByName(ref, name, type);
  set.AddToResourceSet(ref.Get());
}

Color DecorationColour(bool enabled, float actionValue) {
  if (enabled) return Color{1, 1, 1, actionValue};
  // For example, a disabled widget with actionValue 1 gets {0.7, 0.7, 0.7, 0.7}, so its alpha dims
  // along with its colour.
  return Color{kDisabledShade, kDisabledShade, kDisabledShade, kDisabledShade * actionValue};
}

}  // namespace tge

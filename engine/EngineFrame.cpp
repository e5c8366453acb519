// The frame step: one frame of the whole system in a fixed order (device
// check, deferred deletions, input and the focus's presses, the passes of
// every World, cursor and focused-widget input, rendering, the periodic
// sound update), and the cursor and focus step inside it. The sound
// listener follows the active camera of viewport slot 0. Input is read for
// player 0 through the player's action maps: the focus's codes and Escape
// in the focus's view of the buttons, one press and one release a frame in
// the order they came (InputService::GetFocusInput), the cursor's motion
// as the player holds it.
#include <algorithm>
#include <array>
#include <utility>

#include "core/world/ActiveCameraTable.h"
#include "core/registry/BaseCommandIds.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectRef.h"
#include "core/script/ScriptInterpreter.h"
#include "core/trees/ObjectServices.h"
#include "engine/Engine.h"
#include "objects/ui/widgets/Window.h"
#include "services/EngineServices.h"
#include "services/RenderDevice.h"
#include "services/input/InputActions.h"

namespace tge {
namespace {

constexpr int kPlayer = 0;
constexpr float kSoundUpdatePeriod = 0.066f;
// The listener hears from the camera of this viewport slot.
constexpr int kListenerViewport = 0;

// The arrows, Tab, Return, Back and the pad buttons reach the widgets under
// their action ids, which are the widgets' own input codes; the pad's
// directions, in the order of the arrows' codes, are read as inputs.
static_assert(kActionAccept == kWidgetOk && kActionBack == kWidgetCancel);
static_assert(kActionMenuUp == kWidgetUp && kActionMenuRight == kWidgetRight && kActionMenuNext == kWidgetNext);
static_assert(kActionPadStart == kWidgetFirstPadButton && kActionPadSquare == kWidgetLastPadButton);
static_assert(platform::kPadInputRight - platform::kPadInputUp == kWidgetRight - kWidgetUp);
constexpr int kNoCode = -1;

// The cursor sprite: drawn above everything, its hot spot 4 pixels in.
constexpr float kCursorDepth = 10000.0f;
constexpr float kCursorHotSpot = 4.0f;
constexpr float kCursorSize = 32.0f;

// The pad navigates as the arrows and Return do, so it moves the focus and
// types on the on-screen keyboard. It is read by its own inputs: the
// d-pad's actions also hold letter keys, which must type into text fields.
int PadDownCode(const InputState& input) {
  for (int i = 0; i <= kWidgetRight - kWidgetUp; ++i) {
    if (input.IsInputPressed(platform::kPadInputUp + i)) return kWidgetUp + i;
  }
  return input.IsInputPressed(platform::kPadInputCross) ? kWidgetOk : kNoCode;
}

// The wheel and the page keys win over a click, and a click over Ok: a
// click presses what the pointer is over, Return the focus. Without any of
// them a pressed arrow sends its own code and Tab sends next, so the
// keyboard moves the focus and reaches sliders.
int InputDownCode(const InputState& input) {
  int code = kNoCode;
  if (input.IsActionPressed(kActionAccept)) code = kWidgetOk;
  if (input.IsActionPressed(kActionPrimary)) code = kWidgetClick;
  if (input.IsActionPressed(kActionWheelUp)) {
    code = kWidgetUp;
  } else if (input.IsActionPressed(kActionWheelDown)) {
    code = kWidgetDown;
  } else if (input.IsActionPressed(kActionPageUp)) {
    code = kWidgetUp;
  } else if (input.IsActionPressed(kActionPageDown)) {
    code = kWidgetDown;
  }
  if (code != kNoCode) return code;
  for (int action = kActionMenuUp; action <= kActionMenuRight; ++action) {
    if (input.IsActionPressed(action)) return action;
  }
  if (input.IsActionPressed(kActionMenuNext)) return kActionMenuNext;
  return PadDownCode(input);
}

// The actions whose release reaches the widgets, with the code it gives
// them, in the order they win: Ok, the click, Cancel, the arrows, the pad's
// buttons.
struct WidgetAction {
  int action;
  int code;
};
constexpr auto kWidgetActions = [] {
  std::array<WidgetAction, 4 + (kActionMenuRight - kActionMenuUp + 1) + (kActionPadSquare - kActionPadStart + 1)> list{};
  std::size_t n = 0;
  list[n++] = {kActionAccept, kWidgetOk};
  list[n++] = {kActionPrimary, kWidgetClick};
  for (const int action : {kActionSecondary, kActionBack}) list[n++] = {action, kWidgetCancel};
  for (int action = kActionMenuUp; action <= kActionMenuRight; ++action) list[n++] = {action, action};
  for (int action = kActionPadStart; action <= kActionPadSquare; ++action) list[n++] = {action, action};
  return list;
}();

// The focus's view of the buttons holds in order what the focus reads.
static_assert(std::all_of(kWidgetActions.begin(), kWidgetActions.end(),
                          [](const WidgetAction& entry) { return IsFocusAction(entry.action); }));
static_assert(IsFocusAction(kActionWheelUp) && IsFocusAction(kActionWheelDown) && IsFocusAction(kActionPageUp) &&
              IsFocusAction(kActionPageDown) && IsFocusAction(kActionMenuNext) && IsFocusAction(kActionExitToMenu));

// Escape also holds the pad's Start: in the frame that takes Escape as the
// way back to the menu (`exited`), its release is no Start for the menu.
int InputUpCode(const InputState& input, bool exited) {
  for (const auto& [action, code] : kWidgetActions) {
    if (input.IsActionReleased(action) && !(exited && action == kActionPadStart)) return code;
  }
  return kNoCode;
}

// The codes whose release is to come of every action pressed in this frame,
// one bit each.
std::uint64_t PressedCodes(const InputState& input) {
  std::uint64_t codes = 0;
  for (const auto& [action, code] : kWidgetActions) {
    if (input.IsActionPressed(action)) codes |= std::uint64_t{1} << code;
  }
  return codes;
}

const InputState* FocusInput(const EngineServices* services) {
  return services != nullptr ? services->GetFocusInput() : nullptr;
}

// The focus takes input only while its World runs.
bool TakesFocusInput(const Object* widget) {
  return widget != nullptr && widget->GetWorld() != nullptr && widget->GetWorld()->GetActive();
}

// The widget a focused window has focused.
Object* FocusedWidgetOf(Object* focus) {
  const auto* window = dynamic_cast<const Window*>(focus);
  return window != nullptr ? window->GetFocusedWidget() : nullptr;
}

// The widget's handlers may unload the File holding it: a widget that left
// the tree takes no more of the codes.
void SendCodes(Object& widget, const Vector3& point, int down, int up, std::uint64_t presses) {
  for (int code = 0; code < kWidgetCodeCount; ++code) {
    if ((presses >> code & 1) != 0 && !widget.IsRetired()) widget.InputPressed(code);
  }
  if (down != kNoCode && !widget.IsRetired()) widget.InputDown(point, down);
  if (up != kNoCode && !widget.IsRetired()) widget.InputUp(point, up);
}

}  // namespace

// Whatever a script deletes during the frame keeps its memory until the
// frame has been rendered (the rule is set out in core/trees/ObjectServices.h):
// code still running on it and the render queue's pointers into what was
// drawn stay valid. A frame that cannot be rendered drops its queue before
// the hold ends.
void Engine::RunFrame() {
  if (!GetRunning()) return;
  EngineServices* services = GetEngineServices();
  RenderDevice* device = GetRenderDevice();
  if (device != nullptr && !device->HandleDeviceLost()) return;
  {
    const FrameDeletionHold hold(services_);
    services_.DeletePendingObjects();
    if (services != nullptr) services->PollInput(world_.GetFrameTime());
    SendPressesToFocus();
    RunWorldPasses();
    HandleCursorAndFocus();
    if (services == nullptr) return;
    if (!services->BeginFrame()) {
      services->GetRenderQueue().Reset();
      return;
    }
    services->RenderFrame();
    services->EndFrame();
  }
  UpdateSound();
}

// Each pass finishes for every World before the next begins; a World made
// during the frame waits for the next one, and one destroyed during it (a
// tick may unload the File holding it) is skipped.
void Engine::RunWorldPasses() {
  std::vector<ObjectRef<World>> worlds = std::move(spareWorlds_);
  const std::vector<World*>& list = World::GetWorldList();
  worlds.assign(list.begin(), list.end());
  for (const ObjectRef<World>& world : worlds) {
    if (world) world->PhysicsStep();
  }
  for (const ObjectRef<World>& world : worlds) {
    if (world) world->WorldTick();
  }
  World::ResetDrawnCellCount();
  for (const ObjectRef<World>& world : worlds) {
    if (world) world->PostPass();
  }
  worlds.clear();
  spareWorlds_ = std::move(worlds);
}

void Engine::UpdateSound() {
  soundUpdateTime_ += world_.GetFrameTime();
  if (soundUpdateTime_ <= kSoundUpdatePeriod) return;
  if (EngineServices* services = GetEngineServices()) {
    if (ViewCamera* camera = GetActiveCameraTable().Get(kListenerViewport)) {
      const ViewFrame frame = camera->GetViewFrame();
      services->UpdateSoundListener(&frame);
    } else {
      services->UpdateSoundListener(nullptr);
    }
  }
  soundUpdateTime_ = 0;
}

// The frame that handles Escape moves no cursor and gives the widgets
// nothing, but the codes it read wait for the next frame's focus, the menu
// that Escape brought up: a key pressed with Escape is not lost. A key let
// go with Escape was tapped with it, so the menu takes its release as one
// whose press it saw.
void Engine::HandleCursorAndFocus() {
  if (HandleExitToMenu()) {
    if (const InputState* input = FocusInput(GetEngineServices())) {
      const int up = InputUpCode(*input, true);
      const std::uint64_t tapped = up != kNoCode ? std::uint64_t{1} << up : 0;
      heldFocusCodes_ = {InputDownCode(*input), up, PressedCodes(*input) | tapped};
    }
    return;
  }
  Vector3 screenPoint;
  Vector3 movement;
  MoveCursor(screenPoint, movement);
  SendFocusInput(screenPoint, movement);
  if (GetCursorActive()) DrawCursor(screenPoint);
}

bool Engine::HandleExitToMenu() {
  const InputState* input = FocusInput(GetEngineServices());
  if (input == nullptr || !input->IsActionReleased(kActionExitToMenu)) return false;
  const std::vector<World*>& list = World::GetWorldList();
  const std::vector<ObjectRef<World>> worlds(list.begin(), list.end());
  for (const ObjectRef<World>& world : worlds) {
    if (world && world->GetActive()) RaiseEventInTree(*world.Get(), kEventOnInputExitToMenu);
  }
  return true;
}

void Engine::MoveCursor(Vector3& screenPoint, Vector3& movement) {
  const EngineServices* services = GetEngineServices();
  if (!GetCursorActive() || services == nullptr) return;
  movement.x = services->GetInputActionValue(kPlayer, kActionLookX) * cursorSpeed_;
  movement.y = services->GetInputActionValue(kPlayer, kActionLookY) * cursorSpeed_;
  cursorPosition_.x = std::max(std::min(cursorPosition_.x + movement.x, cursorRangeX_), 0.0f);
  cursorPosition_.y = std::max(std::min(cursorPosition_.y + movement.y, cursorRangeY_), 0.0f);
  screenPoint = CursorScreenPoint();
}

// Before any script of the frame runs, the focus takes the codes a frame
// that handled Escape held for it, then learns of this frame's presses. A
// window or a widget that takes the focus later in the frame (a press's own
// script opening a menu or focusing a button) came after those presses:
// they neither move nor press anything there, and their releases do not
// act there.
void Engine::SendPressesToFocus() {
  const FocusCodes held = std::exchange(heldFocusCodes_, FocusCodes{kNoCode, kNoCode, 0});
  const InputState* input = FocusInput(GetEngineServices());
  const DeletionHold hold;
  if (Object* widget = World::GetGlobalFocus(); TakesFocusInput(widget) && input != nullptr) {
    SendCodes(*widget, CursorScreenPoint(), held.down, held.up, held.presses);
  }
  Object* widget = World::GetGlobalFocus();
  focusAtInput_.Set(widget);
  focusedWidgetAtInput_.Set(FocusedWidgetOf(widget));
  if (TakesFocusInput(widget) && input != nullptr) {
    SendCodes(*widget, CursorScreenPoint(), kNoCode, kNoCode, PressedCodes(*input));
  }
}

Vector3 Engine::CursorScreenPoint() const {
  if (!GetCursorActive()) return {};
  return {cursorPosition_.x * screenScaleX_, cursorPosition_.y * screenScaleY_, kCursorDepth};
}

void Engine::SendFocusInput(const Vector3& screenPoint, const Vector3& movement) {
  Object* widget = World::GetGlobalFocus();
  const InputState* input = FocusInput(GetEngineServices());
  if (!TakesFocusInput(widget) || input == nullptr) return;
  const DeletionHold hold;
  if (GetCursorActive()) widget->PointerMoved(screenPoint, movement);
  const bool sameFocus = widget == focusAtInput_.Get() && FocusedWidgetOf(widget) == focusedWidgetAtInput_.Get();
  const int down = sameFocus ? InputDownCode(*input) : kNoCode;
  SendCodes(*widget, screenPoint, down, InputUpCode(*input, false), 0);
}

void Engine::DrawCursor(const Vector3& screenPoint) {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return;
  ResolveCursorMaterial();
  Resource* material = customCursor_ ? customCursor_.Get() : cursorMaterial_.Get();
  const Vector3 corner{screenPoint.x - kCursorHotSpot, screenPoint.y - kCursorHotSpot, kCursorDepth};
  services->GetRenderQueue().QueueSprite(material, corner, {.width = kCursorSize, .height = kCursorSize});
}

}  // namespace tge

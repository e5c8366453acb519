/*
 * Builds a small running engine on the null render device for tests. StartNullScene creates the
 * global services with a 640 by 480 windowed null device, creates the engine, registers a grey
 * material and a box mesh named "Box", and fills the scene with a space and a camera. AddBoxMesh
 * places objects that show that box. PrepareNullSceneFrames must run after the objects are added
 * and before frames are drawn. ShutdownNullScene takes down the engine before the services it was
 * started on.
 */
#include "tests/support/NullScene.h"

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "engine/Engine.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/Camera.h"
#include "objects/scene/Mesh.h"
#include "platform/gfx/NullDevice.h"
#include "services/EngineServices.h"
#include "services/RenderDevice.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshResource.h"

namespace tge {
namespace {

constexpr std::uint32_t kWidth = 640, kHeight = 480;

// The device is put in its slot before Initialize, which is told to enable it; false when the
// global services cannot be created or Initialize does not return 1.
bool StartServices() {
  if (!CreateEngineServices()) return false;
  EngineServices& services = *GetEngineServices();
  services.SetSubsystem(ServiceSlot::kRenderDevice, std::make_unique<RenderDevice>(NullRenderDeviceBackend(
                                                        {kWidth, kHeight, 60, gfx::kFormatX8R8G8B8})));
  StartupSettings startup;
  startup.renderDeviceEnabled = 1;
  startup.fullScreen = 0;
  startup.width = kWidth;
  startup.height = kHeight;
  return services.Initialize(&startup) == 1;
}

// The material is registered first so the box's first part can point at it; the database owns both
// afterwards, and the raw pointer stays valid for as long as it does.
void AddBoxResources(gfx::Device& device, float size) {
  ResourceDatabase& resources = GetEngineServices()->GetResources();
  auto material = std::make_unique<MaterialResource>();
  material->SetName("Grey");
  Resource* grey = material.get();
  resources.RegisterResource(std::move(material));
  std::unique_ptr<MeshResource> box = CreateBoxMesh(device, size, size, size);
  box->SetName("Box");
  box->parts[0].material = grey;
  resources.RegisterResource(std::move(box));
}

}  // namespace

bool StartNullScene(NullScene& scene, float boxSize) {
  // CreateEngine is skipped when the services fail; on false, none of the scene's fields has been
  // set.
  if (!StartServices() || !CreateEngine()) return false;
  scene.engine = GetEngine();
  scene.engine->GetEngineWorld().SetActive(true);
  scene.engine->SetRunning(true);
  // The static_cast relies on StartServices having installed the null backend.
  scene.device = static_cast<gfx::NullDevice*>(&GetRenderDevice()->Device());
  AddBoxResources(*scene.device, boxSize);
  scene.space = static_cast<Space*>(CreateObject(kClassSpace, nullptr, *scene.engine, "Room"));
  // The camera at z = -60 lies inside this 200-unit cube centred on the origin.
  scene.space->SetLocalBox({{-100, -100, -100}, {100, 100, 100}});
  scene.camera = static_cast<Camera*>(CreateObject(kClassCamera, nullptr, *scene.space, "Camera"));
  scene.camera->SetInheritOrientation(false);
  scene.camera->SetPosition({0, 0, -60}, false);
  return true;
}

void ShutdownNullScene() {
  // The engine goes first because it runs on the services destroyed next.
  ShutdownEngine();
  DestroyEngineServices();
}

// The mesh resource "Box" exists only after StartNullScene, so this must follow it.
Object& AddBoxMesh(NullScene& scene, const Vector3& at) {
  Object* object = CreateObject(kClassMesh, nullptr, *scene.space, "Box");
  object->SetPosition(at, false);
  static_cast<Mesh*>(object)->AddMesh("Box");
  return *object;
}

void PrepareNullSceneFrames(NullScene& scene) {
  scene.space->Precalculate();
  scene.camera->Update();
}

}  // namespace tge

// What an object queued is what the frame renders, though the object
// changes it before the render. The World "Game" holds the Space "Hall",
// with the camera, and the level File "Level", whose global Space "Room"
// holds the object under test. The global Space is walked first, so the
// object has queued its draw when Hall, drawn for the first time, raises
// OnFirstTimeDrawn; the World's OnInputExitToMenu (Escape released) comes
// after every pass too. Scripts on those events change the object; under
// the sanitizers the render may read nothing the change freed, and the
// device gets the colours the object queued.
#include <string>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectRef.h"
#include "core/world/World.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/Camera.h"
#include "objects/scene/animation/SkinMesh.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshResource.h"
#include "services/resources/MorphMeshResource.h"
#include "services/resources/ResourceType.h"
#include "services/resources/SkinMeshResource.h"
#include "tests/engine/EngineFrameFixture.h"
#include "tests/services/TestBytes.h"

namespace tge::test {
namespace {

constexpr double kQueuedFrameTime = 0.05;

double gQueuedNow = 0;
double ReadQueuedNow() { return gQueuedNow; }

// A ball of radius 0.5 whose contacts the object handles.
void GiveBallBody(Object& thing) {
  thing.SetUsePhysics(true);
  thing.GetPhysics()->flags = kPhysicsEnableRigidBody;
  GeometryRecord& ball = thing.AddGeometry();
  ball.info = kGeometrySphere | kGeometryMassByDensity | kGeometryCallback;
  ball.dimension = {0.5f, 0, 0};
  ball.collisionBits = ball.categoryBits = 1;
}

// A contact from below with the ground, as the physics step reports it.
void StandOnGround(Object& character) {
  GeometryRecord ground;
  ContactParameters contact{};
  contact.geom.normal[1] = 1;
  character.HandleContact(character.GetPhysics()->geometries[0].get(), &ground, &contact, 1);
}

// The statements, written on "this", run from elsewhere on the object.
std::string OnThing(std::string text) {
  const std::string self = "this.", thing = "/Game/Level/Room/Thing.";
  for (std::size_t at = text.find(self); at != std::string::npos; at = text.find(self, at + thing.size())) {
    text.replace(at, self.size(), thing);
  }
  return text;
}

// A morph mesh draws its blend at each child.
void GiveChild(Object& thing) { CreateObject(kClassObject, nullptr, thing, "At"); }

// A type that queues draws: what makes it draw, and the two changes made
// after it queued (on Hall's first drawing, on the exit to the menu).
struct QueuedChange {
  int classId;
  const char* setup;
  const char* firstDrawn;
  const char* exitToMenu;
  void (*prepare)(Object&) = nullptr;
};

constexpr QueuedChange kQueuedChanges[] = {
    {kClassSkinMesh, "this.SetSkinMesh(\"Small\");", "this.SetSkinMesh(\"Big\");", "this.SetSkinMesh(\"Small\");"},
    {kClassMesh, "this.AddMesh(\"Cube\"); this.SetMeshMaterial(\"Red\");",
     "this.AddMesh(\"Big\"); this.SetMeshMaterial(\"Blue\");", "this.AddMesh(\"Cube\"); this.SetMeshMaterial(\"Red\");"},
    {kClassMorphMesh, "this.SetMorphMesh(\"Face\"); this.SetMorphMeshDestinationMesh(\"Cube\");", "this.SetMorphMesh(\"OtherFace\");",
     "this.SetMorphMesh(\"Face\");", &GiveChild},
    {kClassSimObject, "this.SetSimObjectMesh(\"Cube\"); this.SetSimObjectMaterialColor(1, 0, 0, 0.5);",
     "this.SetSimObjectMesh(\"Big\"); this.SetSimObjectMaterialColor(0, 1, 0, 1);",
     "this.SetSimObjectMesh(\"Cube\"); this.SetSimObjectMaterial(\"Blue\");"},
    {kClassWheel, "this.SetWheelMesh(\"Cube\");", "this.SetWheelMesh(\"Big\");", "this.SetWheelMesh(\"Cube\");"},
    {kClassParticleSystem,
     "this.SetMaterial(\"Red\"); this.SetMaxParticles(50); this.SetParticlesPerSec(400); this.SetLife(5);",
     "this.SetMaxParticles(500);", "this.SetMaxParticles(2);"},
    {kClassLEEmitter, "this.SetLEMaxParticles(50);", "this.SetLEMaxParticles(500);", "this.SetLEMaxParticles(20);"},
};

class QueuedDrawTest : public EngineFrameTest {
 protected:
  void SetUp() override {
    EngineFrameTest::SetUp();
    gQueuedNow = 0;
    World::SetClock(&ReadQueuedNow);
    GetEngineServices()->SetDataFolder(data.Folder());
    AddResources();
  }
  void TearDown() override {
    World::SetClock(nullptr);
    EngineFrameTest::TearDown();
  }

  ResourceDatabase& Resources() { return GetEngineServices()->GetResources(); }

  void AddResources() {
    for (const char* name : {"Red", "Blue", "Shadow"}) {
      auto material = std::make_unique<MaterialResource>();
      material->SetName(name);
      Resources().RegisterResource(std::move(material));
    }
    MeshResource& cube = AddCube("Cube", 2);
    AddCube("Big", 4);
    for (const char* name : {"SimShadowPlane", "CharacterShadowPlane"}) {
      AddCube(name, 1).parts[0].material = Resources().LookupResource("Shadow", kMaterialResource);
    }
    for (const char* name : {"Face", "OtherFace"}) {
      auto morph = std::make_unique<MorphMeshResource>();
      morph->SetName(name);
      morph->baseMesh = &cube;
      for (int i = 0; i < 2; ++i) morph->targets.push_back({0, &AddCube(name + std::to_string(i), 2)});
      Resources().RegisterResource(std::move(morph));
    }
    AddSkin("Small", cube, 2);
    AddSkin("Big", cube, 40);
  }
  MeshResource& AddCube(const std::string& name, float size) {
    std::unique_ptr<MeshResource> mesh = CreateBoxMesh(GetRenderDevice()->Device(), size, size, size);
    mesh->SetName(name);
    MeshResource& kept = *mesh;
    Resources().RegisterResource(std::move(mesh));
    return kept;
  }
  // Every vertex on the last bone, so each bone's matrix is read.
  void AddSkin(const std::string& name, MeshResource& mesh, std::size_t bones) {
    SkinMeshFile file;
    file.parts.resize(1);
    file.parts[0].vertices.resize(mesh.parts[0].geometry->vertexCount);
    for (SkinVertex& vertex : file.parts[0].vertices) vertex.bones[0] = static_cast<std::uint8_t>(bones - 1);
    for (std::size_t b = 0; b < bones; ++b) file.bones.push_back({"Bone" + std::to_string(b)});
    ASSERT_TRUE(WriteSkinMeshFile(data.Path("Data/" + name + ".skn").string(), file));
    std::unique_ptr<Resource> skin = Resources().CreateResource(kSkinMeshResource);
    skin->SetName(name);
    skin->SetFileName(name + ".skn");
    static_cast<SkinMeshResource&>(*skin).mesh = &mesh;
    Resources().RegisterResource(std::move(skin));
  }

  Space& AddSpace(Object& parent, const std::string& name, bool global) {
    auto& space = static_cast<Space&>(Add(parent, name, kClassSpace));
    space.SetPosition({0, 0, 0}, false);
    space.SetLocalBox({{-100, -100, -100}, {100, 100, 100}});
    std::int32_t flag = global ? 1 : 0;
    space.ExecuteCommand(Space::kSetSpaceGlobal, &flag);
    return space;
  }

  // The scene of the file's comment, the object of the class at the origin
  // of Room, made to draw by its setup; Hall's first drawing and the exit
  // to the menu run the two changes.
  Object& AddGame(int classId, const std::string& setup, const std::string& firstDrawn,
                  const std::string& exitToMenu, void (*prepare)(Object&) = nullptr) {
    World& game = AddWorld("Game", true);
    game.GetScripts()->clear();
    game.GetScripts()->push_back(
        {"OnInputExitToMenu", OnThing(exitToMenu), static_cast<std::int32_t>(kEventOnInputExitToMenu), 0});
    Space& hall = AddSpace(game, "Hall", false);
    hall.SetUseScript(true);
    hall.GetScripts()->push_back({"OnFirstTimeDrawn", OnThing(firstDrawn), kEventOnFirstTimeDrawn, 0});
    Object& eye = Add(hall, "Eye", kClassCamera);
    eye.SetPosition({0, 0, -10}, false);
    std::int32_t physics = 1;
    game.ExecuteCommand(World::kSetWorldEnablePhysics, &physics);
    Space& room = AddSpace(AddFile(game, "Level", "level.sac"), "Room", true);
    Object& thing = *CreateObject(classId, nullptr, room, "Thing");
    thing.SetPosition({0, 0, 0}, false);
    thing.ExecuteCommand(kCommandInitializeNewObject, nullptr);
    thing.ExecuteCommand(kCommandSetSpace, &room);
    if (prepare != nullptr) prepare(thing);
    RunScriptText(thing, setup, nullptr);
    const DeletionHold hold;
    game.Precalculate();
    game.ExecuteCommand(kCommandCreatePhysics, nullptr);
    game.ExecuteCommand(kCommandStartPhysics, nullptr);
    static_cast<Camera*>(game.FindChildByName("Eye"))->Activate();
    RunScriptText(room, "this.Start();", nullptr);
    return thing;
  }

  // Draw calls of one frame.
  std::size_t TimedFrame() {
    gQueuedNow += kQueuedFrameTime;
    recording->ClearCalls();
    Frame();
    return recording->CountCalls(gfx::CallType::kDrawIndexedPrimitive) +
           recording->CountCalls(gfx::CallType::kDrawPrimitive);
  }

  TempDataFolder data;
};

// A character skinned on 2 bones queues its skin; Hall's first drawing
// gives it a skin of 40 bones before the render, which poses the queued
// skin from the matrices it was queued with. Escape's release swaps it back.
TEST_F(QueuedDrawTest, ASkinMeshReSkinnedAfterItQueuedRendersTheSkinItQueued) {
  const QueuedChange& skin = kQueuedChanges[0];
  Object& thing = AddGame(skin.classId, skin.setup, skin.firstDrawn, skin.exitToMenu);
  EXPECT_GT(TimedFrame(), 0u);
  EXPECT_EQ(static_cast<SkinMesh&>(thing).GetBoneMatrices().size(), 40u);
  platform::PushKey(SDL_SCANCODE_ESCAPE, true);
  TimedFrame();
  platform::PushKey(SDL_SCANCODE_ESCAPE, false);
  EXPECT_GT(TimedFrame(), 0u);
  EXPECT_EQ(static_cast<SkinMesh&>(thing).GetBoneMatrices().size(), 2u);
  EXPECT_GT(TimedFrame(), 0u);
}

// Every type that queues draws, changed between its queueing and the
// render: its resource, skin, material, colour or the size of its storage.
TEST_F(QueuedDrawTest, EveryTypeChangedAfterItQueuedRendersWhatItQueued) {
  for (const QueuedChange& change : kQueuedChanges) {
    SCOPED_TRACE(GetClassName(change.classId));
    Object& thing = AddGame(change.classId, change.setup, change.firstDrawn, change.exitToMenu, change.prepare);
    const ObjectRef<> game(thing.GetWorld());
    // Moving, so emitters lay particles along the way.
    int frame = 0;
    auto movingFrame = [&] {
      thing.SetPosition({0.5f * static_cast<float>(frame++ % 6) - 1.5f, 0, 0}, false);
      return TimedFrame();
    };
    for (int warm = 0; warm < 6; ++warm) movingFrame();
    platform::PushKey(SDL_SCANCODE_ESCAPE, true);
    movingFrame();
    platform::PushKey(SDL_SCANCODE_ESCAPE, false);
    EXPECT_GT(movingFrame(), 0u);
    movingFrame();
    ASSERT_TRUE(game);
    engine->GetServices().DeleteObject(*game.Get(), false);
    TimedFrame();
  }
}

// A character standing on ground, without a global Collector, queues its
// plain shadow mesh in white at the shadow's alpha; the colour lives in the
// character, so the render hands the device that colour.
TEST_F(QueuedDrawTest, CharactersOnGroundRenderTheirPlainShadowInWhite) {
  for (int classId : {kClassAIPlayer, kClassAIPlayerFPS, kClassPlayerTP}) {
    SCOPED_TRACE(GetClassName(classId));
    const char* same = "this.SetName(\"Thing\");";
    Object& thing = AddGame(classId, "", same, same, classId == kClassPlayerTP ? nullptr : &GiveBallBody);
    const ObjectRef<> game(thing.GetWorld());
    for (int frame = 0; frame < 10; ++frame) {
      StandOnGround(thing);
      EXPECT_EQ(TimedFrame(), 1u);
    }
    const gfx::Material& shadow = recording->States().material;
    EXPECT_FLOAT_EQ(shadow.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(shadow.diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(shadow.diffuse.b, 1.0f);
    EXPECT_GT(shadow.diffuse.a, 0.0f);
    EXPECT_LE(shadow.diffuse.a, 1.0f);
    ASSERT_TRUE(game);
    engine->GetServices().DeleteObject(*game.Get(), false);
    TimedFrame();
  }
}

}  // namespace
}  // namespace tge::test

/*
 * Drives the writing of a game's data. WriteSceneFiles creates engine services, lets the caller
 * add resources and saves the resource library. It then creates an engine, lets the caller build
 * objects and saves the scene file, tearing both down afterwards. RunSceneWriter repeats this for
 * each scene into one Data folder, with fresh services and engine every time. The other functions
 * help while resources and objects are built: writing data files, registering box meshes, running
 * and editing object scripts, and placing objects and timers. Failures come back as false or null
 * with the shared error message set.
 */
#include "tools/SceneWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numbers>

#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/SaidOnce.h"
#include "core/script/ScriptFaults.h"
#include "core/script/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshFile.h"
#include "services/resources/MeshResource.h"
#include "services/resources/ResourceType.h"

namespace tge {

namespace fs = std::filesystem;

namespace {

// A library entry whose file the writer did not write is one the game will
// look for in vain: each is said.
void SayMissingFiles(const ResourceDatabase& resources, const fs::path& dataFolder, const std::string& library) {
  // Visits every slot, skipping empty slots and resources that name no file.
  for (std::size_t slot = 0; slot < resources.GetSlotCount(); ++slot) {
    const Resource* resource = resources.GetResourceBySlot(static_cast<int>(slot));
    if (resource == nullptr || resource->GetFileName().empty()) continue;
    std::string file = resource->GetFileName();
    // Backslashes become forward slashes so the join below works on any platform; the message
    // still shows the name as stored.
    std::replace(file.begin(), file.end(), '\\', '/');
    if (fs::exists(dataFolder / file)) continue;
    SayOnce(library + ": " + GetResourceTypeName(resource->GetType()) + " \"" + resource->GetName() +
            "\" names the file " + resource->GetFileName() + ", which is not in " + dataFolder.string() + "\n");
  }
}

}  // namespace

// A script that failed while the scene was built leaves data the game would
// not run as written: the files are saved for a look, and the write fails.
bool WriteSceneFiles(const fs::path& dataFolder, const SceneDescription& scene, std::string& error) {
  // The fault count is taken now, so only faults raised during this build fail it.
  const std::size_t faultsBefore = ScriptFaultCount();
  fs::create_directories(dataFolder);
  CreateEngineServices();
  EngineServices& services = *GetEngineServices();
  // The game's root, as the shell gives it: objects built below load what
  // addResources has just written there.
  services.SetDataFolder(dataFolder.parent_path().string() + "/");
  // With no addResources, the resources count as written.
  bool written = !scene.addResources || scene.addResources(services.GetResources(), dataFolder);
  // Missing files are only reported; they do not fail the write.
  if (written) SayMissingFiles(services.GetResources(), dataFolder, scene.libraryFile);
  // SerializeLibrary returning 0 is a failure; it is not attempted once anything has failed.
  written = written && services.SerializeLibrary((dataFolder / scene.libraryFile).string(), 0) != 0;
  if (written) {
    CreateEngine();
    Engine& engine = *GetEngine();
    // The engine's data path is the Data folder itself, while the services were given its parent.
    engine.SetDataPath(dataFolder.string() + "/");
    if (scene.buildObjects) scene.buildObjects(engine);
    written = engine.SaveObjectFile(engine, scene.sceneFile, false, false);
    ShutdownEngine();
  }
  // The error is captured before the services are torn down.
  if (!written) error = GetErrorMessage();
  DestroyEngineServices();
  // Script faults only override a success, so an earlier file error keeps its own message; two
  // faults read "2 script statement(s)…".
  if (const std::size_t faults = ScriptFaultCount() - faultsBefore; written && faults > 0) {
    error = std::to_string(faults) + " script statement(s) or condition(s) failed while the scene was built (said above)";
    return false;
  }
  return written;
}

int RunSceneWriter(int argc, char** argv, const char* program, const ResourceAdder& addResources,
                   const std::vector<SceneToWrite>& scenes) {
  // Exactly one argument, the staging directory; a usage error exits with 2 and a write failure
  // with 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s STAGING_DIR\n", program);
    return 2;
  }
  const fs::path data = fs::path(argv[1]) / "Data";
  // Stops at the first scene that fails; addResources runs again for every scene.
  for (const SceneToWrite& written : scenes) {
    SceneDescription scene;
    scene.addResources = addResources;
    scene.sceneFile = written.sceneFile;
    scene.buildObjects = written.buildObjects;
    std::string error;
    if (!WriteSceneFiles(data, scene, error)) {
      std::fprintf(stderr, "%s: %s: %s\n", program, written.sceneFile.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}

bool WriteDataFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Only when the stream has failed is the error message set, naming the path.
  return static_cast<bool>(out) || FormatErrorMessage("Cannot write %s", path.string().c_str());
}

MeshResource* AddBoxMesh(ResourceDatabase& resources, const fs::path& dataFolder, const std::string& name,
                         const gfx::MeshData& box, float size, MaterialResource* material) {
  const std::string fileName = name + ".msh";
  // Writes a one-mesh file from box before registering, so a failed write registers nothing.
  if (!WriteDataFile(dataFolder / fileName, EncodeMeshFile({&box, 1}))) return nullptr;
  auto& mesh = RegisterResource<MeshResource>(resources, name, fileName);
  MeshPart& part = mesh.parts.emplace_back();
  const float half = size / 2;
  part.name = "Box";
  part.material = material;
  // Half the space diagonal of a cube of side size: side 2 gives √3, about 1.73.
  part.radius = half * std::numbers::sqrt3_v<float>;
  part.box = {{-half, -half, -half}, {half, half, half}};
  return &mesh;
}

void RunScript(Object& object, const std::string& text) { RunScriptText(object, text, nullptr); }

void AddScript(Object& object, const std::string& event, const std::string& text) {
  ObjectScript& script = object.ScriptRecord(event);
  script.text = text;
  // Clears the disabled flag, so a reused record that was disabled runs again.
  script.flags &= ~kScriptDisabled;
  CompileStoredScript(script);
}

void SetScriptText(Object& object, const std::string& name, const std::string& text) {
  // Every script with that name gets the text and is recompiled; if none matches, nothing changes.
  for (ObjectScript& script : object.GetScripts()->Edit()) {
    if (script.name != name) continue;
    script.text = text;
    CompileStoredScript(script);
  }
}

namespace {

ObjectScript* FindScript(Object& object, const std::string& name) {
  // Null when the object has no script list or no script of that name.
  return object.GetScripts() != nullptr ? object.GetScripts()->FindByName(name) : nullptr;
}

}  // namespace

void PrependToScript(Object& object, const std::string& name, const std::string& text) {
  const ObjectScript* script = FindScript(object, name);
  // With no script yet, the text becomes a new enabled script under that event name.
  if (script == nullptr) return AddScript(object, name, text);
  // The new text goes first, joined to the old by a space.
  SetScriptText(object, name, text + " " + script->text.str());
}

void AppendToScript(Object& object, const std::string& name, const std::string& text) {
  const ObjectScript* script = FindScript(object, name);
  if (script == nullptr) return AddScript(object, name, text);
  SetScriptText(object, name, script->text.str() + " " + text);
}

Object& AddPlaced(Object& parent, int classId, const std::string& name, const std::string& setUp) {
  Object& object = *CreateObject(classId, nullptr, parent, name.c_str());
  // Orientation inheritance is turned off before the caller's setup runs, so setUp can still turn
  // it back on.
  RunScript(object, "this.SetInheritOrientation(0); " + setUp);
  return object;
}

Object& AddTimer(Object& parent, const std::string& name, float seconds, const std::string& endScript) {
  Object& timer = *CreateObject(kClassTimer, nullptr, parent, name.c_str());
  // std::to_string writes seconds with six decimals, so 1.5 becomes 1.500000.
  RunScript(timer, "this.SetTimerLength(" + std::to_string(seconds) + "); this.SetTimerEndEvent(1);");
  SetScriptText(timer, "OnTimerEnd", endScript);
  // The timer starts itself once the engine has started.
  AddScript(timer, "OnEngineStarted", "this.TimerStart();");
  return timer;
}

}  // namespace tge

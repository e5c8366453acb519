/*
 * Dispatches Terrain's commands through a static handler table, falling back to Object for any id
 * the table lacks. The name command only stores a string; Draw turns it into a resource once, then
 * sets the view's fog from the three fog fields and queues the terrain each frame. Serialize reads
 * or writes the fields in one fixed order after Object's part, so the same calls serve both
 * directions.
 */
#include "objects/scene/Terrain.h"

#include <type_traits>

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// What a contact handler returns to make no joints.
constexpr int kNoContactJoints = 1;
// Passed to QueueTerrain after a cast to uint32, which turns -1 into the largest uint32 value.
constexpr std::int32_t kNoSector = -1;

}  // namespace

// clang-format off
constexpr CommandEntry<Terrain> Terrain::kCommands[] = {
    {kSetTerrainTerrain, "SetTerrainTerrain", C, 0, {kValueString}, Member<&Terrain::SetTerrainCommand>},
    {kGetTerrainTerrain, "GetTerrainTerrain", C, 0, {kValueString}, Member<&Terrain::GetTerrainCommand>},
    {kSetTerrainFogColor, "TerrainFogColor", P, 0, {kValueColor}, FieldSetter<&Terrain::fogColour_>, FieldGetter<&Terrain::fogColour_>},
    {kSetTerrainFogNear, "TerrainFogNear", P, 0, {kValueFloat}, FieldSetter<&Terrain::fogNear_>, FieldGetter<&Terrain::fogNear_>},
    {kSetTerrainFogFar, "TerrainFogFar", P, 0, {kValueFloat}, FieldSetter<&Terrain::fogFar_>, FieldGetter<&Terrain::fogFar_>},
};

// Hands out the same table that ExecuteCommand's handlers are built from.
std::span<const CommandEntry<Terrain>> Terrain::Commands() { return kCommands; }
// clang-format on

Terrain::Terrain() : Object(kClassTerrain) {}

int Terrain::ExecuteCommand(std::uint32_t id, void* args) {
  // Built once from kCommands with BlockRule::kEvery; Run gives an empty result for any id not in
  // the table, and those ids go on to Object.
  static constexpr CommandHandlers<Terrain> handlers(kClassTerrain, {kCommands}, BlockRule::kEvery);
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Object::ExecuteCommand(id, args);
}

int Terrain::SetTerrainCommand(CommandArgs args) {
  // Only the name changes: a terrain_ already held stays, because Draw acquires only while
  // terrain_ is empty.
  terrainName_ = args.AsString();
  return 1;
}

int Terrain::GetTerrainCommand(CommandArgs args) {
  // Writes into the caller's string through the reference AsString returns.
  args.AsString() = terrainName_;
  return 1;
}

int Terrain::HandleContact(GeometryRecord*, GeometryRecord*, ContactParameters*, int) { return kNoContactJoints; }

void Terrain::Draw() {
  if (!GetActive()) return;
  // Acquires only when nothing is held and a name is set; with an empty name, every draw tries
  // again and nothing is acquired.
  if (!terrain_ && !terrainName_.empty()) terrain_ = AcquireServiceResource(terrainName_, kTerrainResource);
  // Without engine services nothing is fogged or queued, but Object::Draw still runs.
  if (EngineServices* services = GetEngineServices()) {
    services->GetView().EnableFog(true);
    services->GetView().SetFog(fogNear_, fogFar_, fogColour_, 0);
    services->GetRenderQueue().QueueTerrain(terrain_.Get(), static_cast<std::uint32_t>(kNoSector));
  }
  Object::Draw();
}

bool Terrain::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // A version 0 record holds only Object's part, and the Terrain fields keep their current values.
  if (stream.GetVersion() >= 1) {
    // reserved_ fills the record's first word, so the later fields stay at their offsets.
    stream.Serialize(reserved_);
    stream.SerializeString(terrainName_);
    stream.Serialize(fogColour_);
    stream.Serialize(fogNear_);
    stream.Serialize(fogFar_);
  }
  // Failure is checked once, after all fields, so a failed read can leave some fields already
  // overwritten.
  return !stream.Failed();
}

}  // namespace tge

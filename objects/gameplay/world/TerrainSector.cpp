/*
 * Gives a terrain sector two script commands that set and read its terrain name. Any other command
 * goes past Space straight to Object. Every contact is dropped, and an active sector queues its
 * terrain with the render queue when drawn. Its own fields are stored after Object's record. The
 * commands and Serialize share terrainName_, and Draw reads terrain_ and sectorValue_.
 */
#include "objects/gameplay/world/TerrainSector.h"

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "services/EngineServices.h"

namespace tge {
// clang-format off
constexpr CommandEntry<TerrainSector> TerrainSector::kCommands[] = {
    {kSetTerrainSectorTerrain, "SetTerrainSectorTerrain", C, 0, {kValueString}, Member<&TerrainSector::SetTerrainCommand>},
    {kGetTerrainSectorTerrain, "GetTerrainSectorTerrain", C, 0, {kValueString}, Member<&TerrainSector::GetTerrainCommand>},
};

std::span<const CommandEntry<TerrainSector>> TerrainSector::Commands() { return kCommands; }
// clang-format on

TerrainSector::TerrainSector() : Space(kClassTerrainSector) {}

int TerrainSector::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<TerrainSector> handlers(kClassTerrainSector, {kCommands}, BlockRule::kEvery);
  // Run answers only the ids in kCommands; an empty result means the id is not one of the
  // sector's.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // The Space commands do not reach a sector.
  return Object::ExecuteCommand(id, args);
}

int TerrainSector::SetTerrainCommand(CommandArgs args) {
  terrainName_ = args.AsString();
  return 1;
}

int TerrainSector::GetTerrainCommand(CommandArgs args) {
  args.AsString() = terrainName_;
  return 1;
}

// Every contact with a sector gets kContactDrop, whatever the geometries or the count.
int TerrainSector::HandleContact(GeometryRecord*, GeometryRecord*, ContactParameters*, int) { return kContactDrop; }

void TerrainSector::Draw() {
  if (!GetActive()) return;
  if (EngineServices* services = GetEngineServices()) {
    // The default sectorValue_ of -1 reaches the queue as 0xFFFFFFFF through the unsigned cast.
    services->GetRenderQueue().QueueTerrain(terrain_.Get(), static_cast<std::uint32_t>(sectorValue_));
  }
  Object::Draw();
}

// The Space part is not stored.
bool TerrainSector::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // A version 0 stream holds only Object's part. The order reserved_, sectorValue_, terrainName_
  // is the record's layout, so reading and writing must keep it.
  if (stream.GetVersion() >= 1) {
    stream.Serialize(reserved_);
    stream.Serialize(sectorValue_);
    stream.SerializeString(terrainName_);
  }
  // The result is the stream's failure state after all three fields, so a short read returns false
  // even though each call ran.
  return !stream.Failed();
}

}  // namespace tge

// Space's command table and handlers: the box, the sub boxes, the flag
// properties and the two entry lists. Indices are compared unsigned, so -1
// and any index at or past the count address nothing.
#include <string>
#include <vector>

#include "core/object/ChargedList.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "objects/gameplay/world/Space.h"

namespace tge {
namespace {

// Takes the list by const reference but hands back a mutable pointer, so a caller can change or
// release the selected entry through it. A negative index turns into a huge unsigned value, so it
// fails the size test along with any index at or past the end.
template <class T>
T* Selected(const std::vector<T>& list, std::int32_t index) {
  // For example, index -1 becomes 4294967295, which is never below a vector's size.
  const auto at = static_cast<std::uint32_t>(index);
  return at < list.size() ? const_cast<T*>(&list[at]) : nullptr;
}

// Removes the selected entry, the entries after it moved along; the
// selection then falls on the first entry.
template <class T>
void EraseSelected(std::vector<T>& list, std::int32_t& index) {
  const auto at = static_cast<std::uint32_t>(index);
  if (at >= list.size()) return;
  // The charge is for the entries shifted down by the erase. With 5 entries and index 1, 3 entries
  // move. It is taken before the erase changes the size.
  ChargeElementsMoved<T>(list.size() - at - 1);
  list.erase(list.begin() + at);
  // An emptied list gets -1, so a later delete or Selected call finds nothing until a new index is
  // set.
  index = list.empty() ? -1 : 0;
}

// The Get...List commands carry a pointer to a caller-owned vector of strings. Names are appended,
// so whatever the vector already held stays in front.
std::vector<std::string>& NameList(CommandArgs args) { return *static_cast<std::vector<std::string>*>(args.Data()); }

}  // namespace

// clang-format off
constexpr CommandEntry<Space> Space::kCommands[] = {
    {kSetSpaceBoxMin, "SpaceBoxMin", P, 0, {kValueVector3}, Member<&Space::SetBoxMinCommand>, Member<&Space::GetBoxMinCommand>},
    {kSetSpaceBoxMax, "SpaceBoxMax", P, 0, {kValueVector3}, Member<&Space::SetBoxMaxCommand>, Member<&Space::GetBoxMaxCommand>},
    {kAddSpaceSubBox, "AddSpaceSubBox", C, 0, {}, Member<&Space::AddSubBoxCommand>},
    {kDeleteSpaceSubBox, "DeleteSpaceSubBox", C, 0, {}, Member<&Space::DeleteSubBoxCommand>},
    {kSetSpaceSubBoxList, "SetSpaceSubBoxList", C, 0, {kValueDword}, Member<&Space::SetSubBoxListCommand>},
    {kGetSpaceSubBoxList, "GetSpaceSubBoxList", C, kCommandObjectBlock, {kValuePointer}, Member<&Space::GetSubBoxListCommand>},
    {kSetSpaceCollision, "SpaceCollision", P, 0, {kValueBool}, Member<&Space::SetFlagCommand<kSpaceCollision>>, FlagGetter<&Space::spaceFlags_, kSpaceCollision>},
    {kSetSpaceConnection, "SpaceConnection", P, 0, {kValueBool}, Member<&Space::SetFlagCommand<kSpaceConnection>>, FlagGetter<&Space::spaceFlags_, kSpaceConnection>},
    {kSetSpaceConnectionOpen, "SpaceConnectionOpen", P, 0, {kValueBool}, Member<&Space::SetFlagCommand<kSpaceConnectionOpen>>, FlagGetter<&Space::spaceFlags_, kSpaceConnectionOpen>},
    {kSetSpacePortal, "SpacePortal", P, 0, {kValueBool}, Member<&Space::SetFlagCommand<kSpacePortal>>, FlagGetter<&Space::spaceFlags_, kSpacePortal>},
    {kSetSpaceGlobal, "SpaceGlobal", P, 0, {kValueBool}, Member<&Space::SetFlagCommand<kSpaceGlobal>>, FlagGetter<&Space::spaceFlags_, kSpaceGlobal>},
    {kSetSpaceInherit, "SpaceInherit", P, 0, {kValueBool}, Member<&Space::SetFlagCommand<kSpaceInherit>>, FlagGetter<&Space::spaceFlags_, kSpaceInherit>},
    {kSetSpaceExterior, "SpaceExterior", P, 0, {kValueBool}, Member<&Space::SetFlagCommand<kSpaceExterior>>, FlagGetter<&Space::spaceFlags_, kSpaceExterior>},
    {kAddSpaceCollision, "AddSpaceCollision", C, 0, {kValueString}, Member<&Space::AddCollisionCommand>},
    {kDeleteSpaceCollision, "DeleteSpaceCollision", C, 0, {}, Member<&Space::DeleteCollisionCommand>},
    {kSetSpaceCollisionList, "SetSpaceCollisionList", C, 0, {kValueDword}, Member<&Space::SetCollisionListCommand>},
    {kGetSpaceCollisionList, "GetSpaceCollisionList", C, kCommandObjectBlock, {kValuePointer}, Member<&Space::GetCollisionListCommand>},
    {kAddSpaceMesh, "AddSpaceMesh", C, 0, {kValueString}, Member<&Space::AddMeshCommand>},
    {kDeleteSpaceMesh, "DeleteSpaceMesh", C, 0, {}, Member<&Space::DeleteMeshCommand>},
    {kSetSpaceMeshList, "SetSpaceMeshList", C, 0, {kValueDword}, Member<&Space::SetMeshListCommand>},
    {kGetSpaceMeshList, "GetSpaceMeshList", C, kCommandObjectBlock, {kValuePointer}, Member<&Space::GetMeshListCommand>},
    {kCalculateSpaceBox, "CalculateSpaceBox", C, 0, {}, Member<&Space::CalculateSpaceBoxCommand>},
};

// The span views the static table, so it stays valid for the whole program.
std::span<const CommandEntry<Space>> Space::Commands() { return kCommands; }

// Answered but never registered: the current sub box's corners and the
// reserved and auto-connect flags.
constexpr CommandEntry<Space> Space::kHiddenCommands[] = {
    {kSetSpaceSubBoxMin, "", P, 0, {kValueVector3}, Member<&Space::SetSubBoxCornerCommand<&AABox::min>>, Member<&Space::GetSubBoxCornerCommand<&AABox::min>>},
    {kSetSpaceSubBoxMax, "", P, 0, {kValueVector3}, Member<&Space::SetSubBoxCornerCommand<&AABox::max>>, Member<&Space::GetSubBoxCornerCommand<&AABox::max>>},
    {kSetSpaceReserved, "", P, 0, {kValueBool}, Member<&Space::SetFlagCommand<kSpaceReserved>>, FlagGetter<&Space::spaceFlags_, kSpaceReserved>},
    {kSetSpaceAutoConnect, "", P, 0, {kValueBool}, Member<&Space::SetFlagCommand<kSpaceAutoConnect>>, FlagGetter<&Space::spaceFlags_, kSpaceAutoConnect>},
};

std::span<const CommandEntry<Space>> Space::HiddenCommands() { return kHiddenCommands; }
// clang-format on

// An inactive Space builds nothing: internal command 161 stops here, as
// the base handler stops it for any inactive object.
int Space::ExecuteCommand(std::uint32_t id, void* args) {
  // The handlers are built once from both tables. Run yields an answer only for an id found in one
  // of them; any other id falls through to the internal commands below.
  static constexpr CommandHandlers<Space> handlers(kClassSpace, {kCommands, kHiddenCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // CollectResources casts the block and adds to it, so a null block is passed straight on to the
  // base handler.
  if (id == kCommandCollectResources && args != nullptr) {
    CollectResources(args);
  } else if (id == kCommandCreatePhysics && GetActive()) {
    // This only resolves the collision entries' resources by name; building the geometries is done
    // by BuildCollisionGeometries.
    ResolveCollisionEntries();
  } else if (id == kCommandReleasePhysics) {
    ReleaseCollisionGeometries();
  } else if (id == kCommandSetWorld) {
    ChangeWorld(static_cast<World*>(args));
  }
  // Internal commands handled above still reach the base handler, so Object's own handling runs
  // for them too.
  return Object::ExecuteCommand(id, args);
}

template <std::uint32_t Bit>
int Space::SetFlagCommand(CommandArgs args) {
  // Any nonzero value turns the bit on: 2 and -1 both set it.
  SetSpaceFlag(Bit, args.Get<std::int32_t>() != 0);
  return 1;
}

int Space::SetBoxMinCommand(CommandArgs args) {
  // Stored as given in the Space's own axes. CalculateSpaceBox later overwrites both corners when
  // any mesh has parts.
  localBox_.min = args.Get<Vector3>();
  return 1;
}

int Space::GetBoxMinCommand(CommandArgs args) {
  args.Set(localBox_.min);
  return 1;
}

int Space::SetBoxMaxCommand(CommandArgs args) {
  localBox_.max = args.Get<Vector3>();
  return 1;
}

int Space::GetBoxMaxCommand(CommandArgs args) {
  args.Set(localBox_.max);
  return 1;
}

int Space::AddSubBoxCommand(CommandArgs) {
  // The new box is the -1..1 cube. Only when TryPushBack accepts it, within kMaxSubBoxes, does it
  // become current: 3 boxes after the push gives index 2.
  if (localSubBoxes_.TryPushBack(*this, "AddSpaceSubBox", AABox{{-1, -1, -1}, {1, 1, 1}}, {kMaxSubBoxes, "sub boxes"})) {
    currentSubBox_ = static_cast<std::int32_t>(localSubBoxes_.size()) - 1;
  }
  return 1;
}

int Space::DeleteSubBoxCommand(CommandArgs) {
  const auto at = static_cast<std::uint32_t>(currentSubBox_);
  if (at < localSubBoxes_.size()) {
    localSubBoxes_.Erase(at);
    // Unlike the entry lists, which fall back to 0, the sub box selection is cleared, so a second
    // delete does nothing until a box is selected again.
    currentSubBox_ = -1;
  }
  return 1;
}

int Space::SetSubBoxListCommand(CommandArgs args) {
  // Stored unchecked. Every reader compares it unsigned against the count, so an out-of-range
  // value simply selects nothing.
  currentSubBox_ = args.Get<std::int32_t>();
  return 1;
}

int Space::GetSubBoxListCommand(CommandArgs args) {
  // The names count from 1 while selection counts from 0: "Sub Box 1" is index 0.
  for (std::size_t i = 1; i <= localSubBoxes_.size(); ++i) NameList(args).push_back("Sub Box " + std::to_string(i));
  return 1;
}

AABox* Space::CurrentSubBox() {
  const auto at = static_cast<std::uint32_t>(currentSubBox_);
  // Null when nothing is selected. The corner commands then do nothing, and a get leaves its
  // argument untouched.
  return at < localSubBoxes_.size() ? &localSubBoxes_.Fixed(at) : nullptr;
}

template <Vector3 AABox::*Corner>
int Space::SetSubBoxCornerCommand(CommandArgs args) {
  // One template serves both corners through the member pointer, min or max.
  if (AABox* box = CurrentSubBox()) box->*Corner = args.Get<Vector3>();
  return 1;
}

template <Vector3 AABox::*Corner>
int Space::GetSubBoxCornerCommand(CommandArgs args) {
  if (AABox* box = CurrentSubBox()) args.Set(box->*Corner);
  return 1;
}

int Space::AddCollisionCommand(CommandArgs args) {
  // A name already present, or one the storage charge refuses, adds nothing. The command still
  // answers 1.
  AddCollisionEntry(args.AsString());
  return 1;
}

// The entry's geometries go before the entry: they point back at its records.
int Space::DeleteCollisionCommand(CommandArgs) {
  if (auto* entry = Selected(collisionEntries_, currentCollision_)) {
    ReleaseEntryGeometries(**entry);
    // The name is read from the entry, so the charge is returned before EraseSelected destroys the
    // entry.
    UnchargeEntry((*entry)->name);
    EraseSelected(collisionEntries_, currentCollision_);
  }
  return 1;
}

int Space::SetCollisionListCommand(CommandArgs args) {
  currentCollision_ = args.Get<std::int32_t>();
  return 1;
}

int Space::GetCollisionListCommand(CommandArgs args) {
  // The names are listed in entry order, so position n is the index that SetSpaceCollisionList
  // selects.
  for (const auto& entry : collisionEntries_) NameList(args).push_back(entry->name);
  return 1;
}

int Space::AddMeshCommand(CommandArgs args) {
  AddMeshEntry(args.AsString());
  return 1;
}

int Space::DeleteMeshCommand(CommandArgs) {
  // Mesh entries hold no geometries, so only the charge is returned. EraseSelected checks the
  // index itself and can be called unconditionally.
  if (auto* entry = Selected(meshEntries_, currentMesh_)) UnchargeEntry((*entry)->name);
  EraseSelected(meshEntries_, currentMesh_);
  return 1;
}

int Space::SetMeshListCommand(CommandArgs args) {
  currentMesh_ = args.Get<std::int32_t>();
  return 1;
}

int Space::GetMeshListCommand(CommandArgs args) {
  // The list is in entry order, matching the index SetSpaceMeshList takes.
  for (const auto& entry : meshEntries_) NameList(args).push_back(entry->name);
  return 1;
}

int Space::CalculateSpaceBoxCommand(CommandArgs) {
  // If no mesh has parts, the box is left unchanged.
  CalculateSpaceBox();
  return 1;
}

}  // namespace tge

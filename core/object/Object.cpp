#include "core/object/Object.h"

#include <algorithm>
#include <utility>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ChildIndex.h"
#include "core/object/ChildWalk.h"
#include "core/object/LiveCallIndex.h"
#include "core/world/CommandScheduler.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectRecording.h"
#include "core/object/StackObjectRef.h"
#include "core/script/ScriptInterpreter.h"
#include "core/world/World.h"

namespace tge {

namespace {

// What an object's schedule links hold has grown: charged to the memory
// budget, and as bytes written to the script at work.
void ChargeScheduleGrowth(MemoryCharge& charge, std::size_t bytes) {
  ChargeBytesMoved(bytes);
  charge.Set(charge.Bytes() + bytes);
}

}  // namespace

int Object::liveObjects_ = 0;

bool ObjectPhysics::HasLiveHandles() const {
  if (body != nullptr || space != nullptr) return true;
  return std::any_of(geometries.begin(), geometries.end(),
                     [](const auto& geometry) { return geometry->HasLiveGeometry(); });
}

Object::Object() { ++liveObjects_; }

Object::Object(int classId) : classId_(classId) { ++liveObjects_; }

Object::~Object() {
  if (anchor_) anchor_->object = nullptr;
  StackObjectRef::Forget(*this);
  childIndex_.reset();
  for (auto& child : children_.TakeAll()) DestroyObjectTree(std::move(child));
  ReleasePhysics();
  for (const auto& link : LinkedScheduleLinks()) link->Unlink();
  LeaveGlobalAccess();
  --liveObjects_;
}

void Object::SetName(const std::string& name) {
  const bool listed = HasFlag(kFlagGlobalScriptAccess) && !HasFlag(kFlagDeleting);
  if (listed) LeaveGlobalAccess();
  TakeName(name);
  if (listed) JoinGlobalAccess();
}

World* Object::GetWorld() const { return world_ ? static_cast<World*>(world_->object) : nullptr; }

// A tree joining the World it is already in (a load, a move within it)
// takes no new share of the anchor.
void Object::SetWorld(World* world) {
  const ObjectAnchor* wanted = world != nullptr ? world->GetAnchor().get() : nullptr;
  if (world_.get() != wanted) world_ = world != nullptr ? world->GetAnchor() : nullptr;
}


const std::shared_ptr<ObjectAnchor>& Object::GetAnchor() const {
  if (!anchor_) anchor_ = std::make_shared<ObjectAnchor>(ObjectAnchor{const_cast<Object*>(this)});
  return anchor_;
}

void Object::Update() {}

void Object::PointerMoved(const Vector3&, const Vector3&) {}

void Object::InputPressed(int) {}

void Object::InputDown(const Vector3&, int) {}

void Object::InputUp(const Vector3&, int) {}

// A child's Draw may run a script that deletes this object or changes its
// children: a child that left draws no more under it.
void Object::Draw() {
  if (!GetActive()) return;
  ForEachChild(*this, [](Object& child) { child.Draw(); });
}

void Object::Precalculate() {
  if (!GetActive()) {
    startSkipped_ = !started_;
    return;
  }
  started_ = 1;
  if (!FireEventStillHere(kEventOnPrecalculate, nullptr)) return;
  // NetworkEnable asks for network registration, but no network manager
  // exists to register with.
  ForEachChild(*this, [](Object& child) {
    if (!child.IsStarted()) child.Precalculate();
  });
}

int Object::HandleContact(GeometryRecord*, GeometryRecord*, ContactParameters*, int) { return 0; }

namespace {

// The engine's hooks and the object's World to ask them about; both null
// unless the object is in a World and hooks are installed.
struct WorldHooks {
  ObjectHooks* hooks = nullptr;
  World* world = nullptr;
};

WorldHooks HooksForWorldOf(const Object& object) {
  ObjectHooks* hooks = GetObjectHooks();
  World* world = object.GetWorld();
  if (hooks == nullptr || world == nullptr) return {};
  return {hooks, world};
}

}  // namespace

float Object::GetFrameTime() const {
  const auto [hooks, world] = HooksForWorldOf(*this);
  return hooks ? hooks->GetFrameTime(*world) : 0.0f;
}

float Object::GetFrameRate() const {
  const auto [hooks, world] = HooksForWorldOf(*this);
  return hooks ? hooks->GetFrameRate(*world) : 0.0f;
}

float Object::GetWorldTime() const {
  const auto [hooks, world] = HooksForWorldOf(*this);
  return hooks ? hooks->GetWorldTime(*world) : 0.0f;
}

void Object::EnableUpdate() {
  if (HasFlag(kFlagUpdateRegistered)) return;
  const auto [hooks, world] = HooksForWorldOf(*this);
  if (hooks == nullptr) return;
  hooks->AddUpdateObject(*world, *this);
  SetFlag(kFlagUpdateRegistered, true);
}

void Object::DisableUpdate() {
  if (!HasFlag(kFlagUpdateRegistered)) return;
  const auto [hooks, world] = HooksForWorldOf(*this);
  if (hooks == nullptr) return;
  hooks->RemoveUpdateObject(*world, *this);
  SetFlag(kFlagUpdateRegistered, false);
}

void Object::SwapScheduleLinks(std::size_t a, std::size_t b) {
  std::swap(scheduleLinks_[a], scheduleLinks_[b]);
  scheduleLinks_[a]->slot = static_cast<std::uint32_t>(a);
  scheduleLinks_[b]->slot = static_cast<std::uint32_t>(b);
}

std::size_t Object::ScheduleLinkRoomBytes() const { return scheduleLinks_.capacity() * sizeof(ScheduleLinkPtr); }

// The first kept link, or a new one from the pool when none is kept, moved
// to the end of the live ones. A new link is an item made, charged with its
// bytes and what the object's list of links grew by.
ScheduleLink& Object::TakeKeptScheduleLink() {
  if (linkedScheduleLinks_ == scheduleLinks_.size()) {
    const std::size_t room = ScheduleLinkRoomBytes();
    scheduleLinks_.emplace_back(ScheduleLinkPool::Take());
    ChargeScheduleGrowth(scheduleBytes_, scheduleLinks_.back()->HeldBytes() + ScheduleLinkRoomBytes() - room);
    ChargeScriptWork(kWorkPerItemAdded);
  }
  SwapScheduleLinks(liveScheduleLinks_, linkedScheduleLinks_++);
  return *scheduleLinks_[liveScheduleLinks_++];
}

// What the link's call keeps grows to the most any call it carried held:
// the growth is charged as it comes.
ScheduleLink* Object::AddScheduleLink(ScheduleLink& after, int payloadBytes, int groupBits, const std::string* text) {
  const std::size_t argumentSize = static_cast<std::size_t>(std::max(payloadBytes - kScheduledCallHeaderBytes, 0));
  ScheduleLink& link = TakeKeptScheduleLink();
  const std::size_t held = link.HeldBytes();
  link.group = groupBits;
  link.owner = this;
  link.dead = false;
  link.lineage = 0;
  link.hasCall = payloadBytes > 0;
  if (link.hasCall) link.call.Reset(argumentSize);
  if (text != nullptr) link.call.SetText(*text);
  ChargeScheduleGrowth(scheduleBytes_, link.HeldBytes() - held);
  link.InsertAfter(after);
  return &link;
}

void Object::IndexScheduleCall(ScheduleLink& link) {
  if (!liveCalls_ || link.sameBefore != nullptr || !link.hasCall) return;
  ScheduleLink*& first = liveCalls_->first[link.call.commandId];
  link.nextSame = first;
  if (first != nullptr) first->sameBefore = &link.nextSame;
  first = &link;
  link.sameBefore = &first;
}

// An emptied chain keeps its entry, so that calls which come and go
// allocate nothing, and the entry's place stays where its first link
// points.
void Object::UnindexScheduleCall(ScheduleLink& link) {
  if (link.sameBefore == nullptr) return;
  *link.sameBefore = link.nextSame;
  if (link.nextSame != nullptr) link.nextSame->sameBefore = link.sameBefore;
  link.sameBefore = nullptr;
  link.nextSame = nullptr;
}

ScheduleLink* Object::FirstLiveCall(int commandId) {
  if (!liveCalls_) {
    liveCalls_ = std::make_unique<LiveCallIndex>();
    for (std::size_t i = 0; i < liveScheduleLinks_; ++i) IndexScheduleCall(*scheduleLinks_[i]);
  }
  const auto found = liveCalls_->first.find(commandId);
  return found != liveCalls_->first.end() ? found->second : nullptr;
}

// A live link a walk stands on moves to the first place of the dead ones;
// any other goes back at once.
void Object::KillScheduleLink(ScheduleLink& link) {
  link.dead = true;
  UnindexScheduleCall(link);
  if (link.slot >= liveScheduleLinks_ || scheduleLinks_[link.slot].get() != &link) return;
  if (ScheduleWalk::StandsOn(link)) SwapScheduleLinks(link.slot, --liveScheduleLinks_);
  else RemoveScheduleLink(&link);
}

// The removed link leaves the live ones as a killed one does, then the last
// linked one takes its place and it is kept behind them; spares beyond as
// many as are linked (and a few) go back to the pool, and the list of links
// shrinks once it is a quarter full.
void Object::RemoveScheduleLink(ScheduleLink* link) {
  if (link == nullptr || link->slot >= linkedScheduleLinks_ || scheduleLinks_[link->slot].get() != link) return;
  ScheduleWalk::PassOver(*link);
  link->Unlink();
  UnindexScheduleCall(*link);
  if (link->slot < liveScheduleLinks_) SwapScheduleLinks(link->slot, --liveScheduleLinks_);
  SwapScheduleLinks(link->slot, --linkedScheduleLinks_);
  if (scheduleLinks_.size() - linkedScheduleLinks_ > std::max(linkedScheduleLinks_, kKeptScheduleLinks)) {
    const std::size_t links = scheduleBytes_.Bytes() - ScheduleLinkRoomBytes() - scheduleLinks_.back()->HeldBytes();
    scheduleLinks_.pop_back();
    if (scheduleLinks_.size() <= scheduleLinks_.capacity() / 4) scheduleLinks_.shrink_to_fit();
    scheduleBytes_.Set(links + ScheduleLinkRoomBytes());
  }
}

ScheduleLink* Object::GetScheduleLink(int index) const {
  if (index < 0 || index >= GetScheduleLinkCount()) return nullptr;
  return scheduleLinks_[static_cast<std::size_t>(index)].get();
}

std::span<const ScheduleLinkPtr> Object::LinkedScheduleLinks() const {
  return {scheduleLinks_.data(), linkedScheduleLinks_};
}

void Object::Start() { ExecuteCommand(kCommandActionStart, nullptr); }
void Object::Stop() { ExecuteCommand(kCommandActionStop, nullptr); }
void Object::Kill() { ExecuteCommand(kCommandActionKill, nullptr); }

void Object::SetPool(Object* pool) { pool_ = pool != nullptr ? pool->GetAnchor() : nullptr; }

bool Object::Delete(bool deferred) {
  if (HasFlag(kFlagDeleting)) return false;
  if (Object* pool = GetPool(); pool != nullptr && pool != this) {
    SetFlag(kFlagKilled, false);
    pool->ExecuteCommand(kCommandPoolTakeBack, this);
    return true;
  }
  ObjectHooks* hooks = GetObjectHooks();
  if (hooks == nullptr) return false;
  ExecuteCommand(kCommandReleasePhysics, nullptr);
  ExecuteCommand(kCommandStopPhysics, nullptr);
  DisableUpdate();
  LeaveGlobalAccess();
  SetFlag(kFlagDeleting, true);
  hooks->DeleteObject(*this, deferred);
  return true;
}

void Object::Retire() {
  LeaveGlobalAccess();
  if (!anchor_) anchor_ = std::make_shared<ObjectAnchor>();
  anchor_->object = nullptr;
  StackObjectRef::Forget(*this);
  world_.reset();
  space_ = nullptr;
  SetFlag(kFlagDeleting, true);
  SetFlag(kFlagUpdateRegistered, false);
  // A World's walk may be standing on one of these links: they are only
  // marked, and the walk frees them. Killing moves a
  // link behind the live ones, so the walk goes from the last.
  for (std::size_t i = liveScheduleLinks_; i-- > 0;) {
    ScheduleLink& link = *scheduleLinks_[i];
    if (link.hasCall || (link.group & kScheduleUpdate) != 0) KillScheduleLink(link);
  }
}

void Object::LeaveGlobalAccess() {
  ObjectHooks* hooks = GetObjectHooks();
  if (HasFlag(kFlagGlobalScriptAccess) && hooks != nullptr) hooks->RemoveGlobalAccessObject(*this);
}

void Object::JoinGlobalAccess() {
  ObjectHooks* hooks = GetObjectHooks();
  if (HasFlag(kFlagGlobalScriptAccess) && !HasFlag(kFlagDeleting) && hooks != nullptr) {
    hooks->AddGlobalAccessObject(*this);
  }
}

void Object::ReleasePhysics() {
  ObjectHooks* hooks = GetObjectHooks();
  if (physics_ && hooks != nullptr) hooks->DestroyObjectPhysics(*this);
}

void Object::SetUseAction(bool on) {
  SetFlag(kFlagUseAction, on);
  if (!on) action_.reset();
  else if (!action_) action_ = std::make_unique<ActionRecord>();
}

void Object::SetUseScript(bool on) {
  SetFlag(kFlagUseScript, on);
  if (!on) scripts_.reset();
  else if (!scripts_) scripts_ = std::make_unique<ScriptRecords>();
}

void DestroyObjectTree(std::unique_ptr<Object> object) {
  if (!object) return;
  DestroyChildren(*object);
  object.reset();
}

void DestroyChildren(Object& parent) {
  while (parent.GetChildCount() > 0) {
    for (std::unique_ptr<Object>& child : parent.DetachChildren()) DestroyObjectTree(std::move(child));
  }
}

}  // namespace tge

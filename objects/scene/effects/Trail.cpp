// Trail's command table, sampling, ribbon and file record.
#include "objects/scene/effects/Trail.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/scene/ColourVertex.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"

namespace tge {
namespace {

// The primitive type QueueRibbon hands to the render queue for the ribbon's vertices.
constexpr std::uint32_t kTriangleStrip = 5;
// These are the values axis_ takes. SideDirection tests only kAcrossX and kAcrossY, so kAlongPath,
// and any other value the setter stores unchecked, leaves the side along the path step itself.
enum TrailAxis : std::uint32_t { kAcrossX = 0, kAlongPath = 1, kAcrossY = 2 };

// Component by component, a + b * scale. QueueRibbon uses it to step a sample's colour by its
// colourChange times the frame time.
Color Added(const Color& a, const Color& b, float scale) {
  return {a.r + b.r * scale, a.g + b.g * scale, a.b + b.b * scale, a.a + b.a * scale};
}

// Per second over the lifetime; nothing changes without one.
float ChangePerSecond(float from, float to, float lifetime) { return lifetime > 0 ? (to - from) / lifetime : 0.0f; }

}  // namespace

// clang-format off
constexpr CommandEntry<Trail> Trail::kCommands[] = {
    {kSetTrailAxis, "TrailAxis", P, 0, {kValueDword}, FieldSetter<&Trail::axis_>, FieldGetter<&Trail::axis_>},
    {kSetTrailMaxSamples, "TrailMaxSamples", P, 0, {kValueDword}, Member<&Trail::SetMaxSamplesCommand>, FieldGetter<&Trail::maxSamples_>},
    {kSetTrailMinSampleDistance, "TrailMinSampleDistance", P, 0, {kValueFloat}, FieldSetter<&Trail::minSampleDistance_>, FieldGetter<&Trail::minSampleDistance_>},
    {kSetTrailStartSize, "TrailStartSize", P, 0, {kValueFloat}, FieldSetter<&Trail::startSize_>, FieldGetter<&Trail::startSize_>},
    {kSetTrailEndSize, "TrailEndSize", P, 0, {kValueFloat}, FieldSetter<&Trail::endSize_>, FieldGetter<&Trail::endSize_>},
    {kSetTrailStartColor, "TrailStartColor", P, 0, {kValueColor}, FieldSetter<&Trail::startColour_>, FieldGetter<&Trail::startColour_>},
    {kSetTrailEndColor, "TrailEndColor", P, 0, {kValueColor}, FieldSetter<&Trail::endColour_>, FieldGetter<&Trail::endColour_>},
    {kSetTrailMaterial, "TrailMaterial", P, 0, {kValueString}, Member<&Trail::SetMaterialCommand>, Member<&Trail::GetMaterialCommand>},
};

// Only this table is registered; kHiddenCommands is answered through ExecuteCommand but left out
// of it.
std::span<const CommandEntry<Trail>> Trail::Commands() { return kCommands; }

// The lifetime: answered but never registered.
constexpr CommandEntry<Trail> Trail::kHiddenCommands[] = {
    {kSetTrailLifetime, "", P, 0, {kValueFloat}, FieldSetter<&Trail::lifetime_>, FieldGetter<&Trail::lifetime_>},
};

// ExecuteCommand's handler table takes this span together with kCommands, which is how the
// lifetime setter and getter still work.
std::span<const CommandEntry<Trail>> Trail::HiddenCommands() { return kHiddenCommands; }
// clang-format on

Trail::Trail() : Object(kClassTrail) {}

// Releases the sample pool through FreeStorage.
Trail::~Trail() { FreeStorage(); }

// The handler table runs first; ids it does not answer fall to the two cases below and then always
// to Object::ExecuteCommand.
int Trail::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Trail> handlers(kClassTrail, {kCommands, kHiddenCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandCollectResources && args != nullptr) {
    material_.Collect(*static_cast<ResourceSet*>(args));
  } else if (id == kCommandActionStartStep) {
    // At the start of an action every pool sample goes back to the free list, so no ribbon from
    // the last action is kept.
    ResetLists();
    // The first sample then waits until the object has moved minSampleDistance_ from where the
    // action started.
    lastSamplePosition_ = GetPositionWS();
  }
  return Object::ExecuteCommand(id, args);
}

std::vector<const TrailSample*> Trail::GetLiveSamples() const {
  std::vector<const TrailSample*> out;
  // Follows next links from the head of the live list until it reaches -1, so samples come out
  // newest first.
  for (std::int32_t i = run_.live; i >= 0; i = run_.samples[static_cast<std::size_t>(i)].next) {
    out.push_back(&run_.samples[static_cast<std::size_t>(i)]);
  }
  return out;
}

int Trail::SetMaxSamplesCommand(CommandArgs args) {
  // The requested count is clamped into range, so 0 becomes 1 and 10000 becomes 5999.
  maxSamples_ = std::clamp(args.Get<std::int32_t>(), kMinSamples, kMaxSamples);
  // The pool is dropped so it regrows under the new limit; any live samples are lost.
  FreeStorage();
  return 1;
}

int Trail::SetMaterialCommand(CommandArgs args) {
  material_.SetName(args.AsString());
  return 1;
}

int Trail::GetMaterialCommand(CommandArgs args) {
  args.AsString() = material_.GetName();
  return 1;
}

// Assigning an empty vector releases the pool. Both lists are set to -1 so no index can point into
// the empty pool.
void Trail::FreeStorage() {
  run_.samples = {};
  run_.live = run_.free = -1;
}

// Keeps the pool's size and relinks it as the chain 0, 1, …, size-1, then -1.
void Trail::ResetLists() {
  run_.live = -1;
  // An empty pool leaves the free list empty too; TakeFreeSample then grows the pool.
  run_.free = run_.samples.empty() ? -1 : 0;
  for (std::size_t i = 0; i < run_.samples.size(); ++i) {
    run_.samples[i].next = i + 1 < run_.samples.size() ? static_cast<std::int32_t>(i + 1) : -1;
  }
}

Vector3 Trail::SideDirection(const Vector3& d) const {
  Vector3 side = d;
  // For axis 0 the side is perpendicular to both the step and the world x axis. A step along z,
  // for example, gives a vertical side.
  if (axis_ == kAcrossX) Vector3Cross(side, d, {1, 0, 0});
  if (axis_ == kAcrossY) Vector3Cross(side, d, {0, 1, 0});
  // The side is normalised here, and QueueRibbon scales it by each sample's half width.
  return Vector3Normalize(side, side);
}

// From the free list, else the oldest live sample.
// Twice the samples, kFirstSamples at least, never past the most, once
// every sample lives: the new ones are the free list in order, as the rest
// of a whole pool would have been.
bool Trail::GrowSamples() {
  const std::size_t have = run_.samples.size();
  // Once the pool holds maxSamples_ it stays that size, and TakeFreeSample recycles the oldest
  // live sample.
  if (have >= static_cast<std::size_t>(maxSamples_)) return false;
  // Worked sizes: from 0 with the default limit of 40, max(0, 64) = 64 is capped to 40. With a
  // limit of 200 the pool goes 64, then 128, then 200.
  const std::size_t size = std::min(std::max(have * 2, kFirstSamples), static_cast<std::size_t>(maxSamples_));
  run_.samples.resize(size);
  // Only the new tail is chained; the older samples keep their links on the live list.
  for (std::size_t i = have; i < size; ++i) run_.samples[i].next = i + 1 < size ? static_cast<std::int32_t>(i + 1) : -1;
  // Overwriting free loses nothing because TakeFreeSample grows the pool only when the free list
  // is empty.
  run_.free = static_cast<std::int32_t>(have);
  return true;
}

std::int32_t Trail::TakeFreeSample() {
  // Because of the ||, the pool grows only when the free list is empty.
  if (run_.free >= 0 || GrowSamples()) {
    const std::int32_t taken = run_.free;
    run_.free = run_.samples[static_cast<std::size_t>(taken)].next;
    return taken;
  }
  // Every pool sample is on exactly one of the two lists. A full pool with no free sample
  // therefore has at least one live sample, and the walk can start at live.
  std::int32_t previous = -1;
  std::int32_t oldest = run_.live;
  while (run_.samples[static_cast<std::size_t>(oldest)].next >= 0) {
    previous = oldest;
    oldest = run_.samples[static_cast<std::size_t>(oldest)].next;
  }
  // A single live sample has no predecessor, so taking it leaves the live list empty.
  if (previous < 0) {
    run_.live = -1;
  } else {
    run_.samples[static_cast<std::size_t>(previous)].next = -1;
  }
  return oldest;
}

void Trail::TakeSample(const Vector3& position) {
  Vector3 moved;
  Vector3Subtract(moved, position, lastSamplePosition_);
  // lastSamplePosition_ moves only when a sample is taken, so small steps add up. With the default
  // 0.25 and 0.1 per frame, a sample is taken on every third frame, at 0.3.
  if (Vector3Length(moved) < minSampleDistance_) return;
  const std::int32_t index = TakeFreeSample();
  TrailSample& sample = run_.samples[static_cast<std::size_t>(index)];
  sample.position = position;
  sample.age = 0;
  sample.colour = startColour_;
  // The colour rates are fixed when the sample is taken, so changing the colours or lifetime later
  // does not affect samples already live.
  sample.colourChange = {ChangePerSecond(startColour_.r, endColour_.r, lifetime_),
                         ChangePerSecond(startColour_.g, endColour_.g, lifetime_),
                         ChangePerSecond(startColour_.b, endColour_.b, lifetime_),
                         ChangePerSecond(startColour_.a, endColour_.a, lifetime_)};
  // The default size of 0.1 gives a half width of 0.05 on each side of the path.
  sample.halfWidth = startSize_ * 0.5f;
  sample.halfWidthChange = ChangePerSecond(startSize_ * 0.5f, endSize_ * 0.5f, lifetime_);
  // The new sample becomes the head of the live list, which keeps the list ordered newest first.
  sample.next = run_.live;
  // The sample that was newest now gets its side from the step towards the new one. The new head's
  // own direction is left unset, because QueueRibbon works out the head's side from the object's
  // current position.
  if (run_.live >= 0) {
    TrailSample& newest = run_.samples[static_cast<std::size_t>(run_.live)];
    Vector3 d;
    Vector3Subtract(d, position, newest.position);
    newest.direction = SideDirection(d);
  }
  run_.live = index;
  lastSamplePosition_ = position;
}

void Trail::DropFrom(std::int32_t previous, std::int32_t sample) {
  // previous < 0 means sample is the head, so the whole live list is emptied.
  if (previous < 0) {
    run_.live = -1;
  } else {
    run_.samples[static_cast<std::size_t>(previous)].next = -1;
  }
  // Each sample from sample onwards is pushed onto the free list in turn, until the chain's -1
  // end.
  while (sample >= 0) {
    const std::int32_t older = run_.samples[static_cast<std::size_t>(sample)].next;
    run_.samples[static_cast<std::size_t>(sample)].next = run_.free;
    run_.free = sample;
    sample = older;
  }
}

void Trail::Draw() {
  // An inactive trail returns before Object::Draw as well.
  if (!GetActive()) return;
  if (HasFlag(kFlagActionStarted)) {
    // Samples are taken, and the ribbon drawn, only while an action runs and the material can be
    // acquired. Aging happens in QueueRibbon, so samples age only on those frames.
    if (material_.Acquire() != nullptr) {
      const Vector3 position = GetPositionWS();
      TakeSample(position);
      QueueRibbon(GetFrameTime(), GetActionValue(), position);
    }
  }
  Object::Draw();
}

// The ribbon starts at the object itself and ends fully transparent at the
// oldest sample drawn. Its vertices are written straight into room the
// render queue hands out for the frame.
void Trail::QueueRibbon(float dt, float action, const Vector3& position) {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return;
  RenderQueue& queue = services->GetRenderQueue();
  // The room holds two vertices for every pool sample plus the head pair. Because it is sized by
  // the pool rather than the live count, every live sample fits; a pool of 40 gives room for 82.
  const VertexRoom room = queue.TakeVertexRoom((run_.samples.size() * 2 + 2) * sizeof(ColourVertex));
  auto* vertices = reinterpret_cast<ColourVertex*>(room.Data());
  // The head pair is black, with its alpha set to the action value.
  const std::uint32_t head = ColorToDword({0, 0, 0, action});
  // Both head vertices sit at the object's position, so the ribbon starts with zero width. They
  // get v = 1 and v = 0, like the low and high sides below.
  vertices[0] = {position.x, position.y, position.z, head, 0, 1};
  vertices[1] = {position.x, position.y, position.z, head, 0, 0};
  std::size_t written = 0;
  std::int32_t previous = -1;
  for (std::int32_t index = run_.live; index >= 0;
       previous = index, index = run_.samples[static_cast<std::size_t>(index)].next) {
    TrailSample& sample = run_.samples[static_cast<std::size_t>(index)];
    // All live samples age by the same dt, and older ones were taken earlier, so ages never
    // decrease along the newest-first list.
    sample.age += dt;
    if (sample.age > lifetime_) {
      // Since ages only rise along the list, the first expired sample and all older ones can be
      // dropped together before the loop stops.
      DropFrom(previous, index);
      break;
    }
    sample.colour = Added(sample.colour, sample.colourChange, dt);
    sample.halfWidth += dt * sample.halfWidthChange;
    Vector3 side = sample.direction;
    // The head has no stored direction, so its side comes from the step from it to the current
    // position.
    if (index == run_.live) {
      Vector3 d;
      Vector3Subtract(d, position, sample.position);
      side = SideDirection(d);
    }
    Color colour = sample.colour;
    colour.a *= action;
    const std::uint32_t packed = ColorToDword(colour);
    // u counts the samples written so far: 0 for the newest, 1 for the next, and so on. The head
    // pair also has u = 0.
    const float u = static_cast<float>(written);
    Vector3 low, high;
    Vector3AddScaled(low, sample.position, side, -sample.halfWidth);
    Vector3AddScaled(high, sample.position, side, sample.halfWidth);
    // Each sample's pair starts two vertices in, after the head pair.
    ColourVertex* out = &vertices[2 + written * 2];
    out[0] = {low.x, low.y, low.z, packed, u, 1};
    out[1] = {high.x, high.y, high.z, packed, u, 0};
    ++written;
  }
  // With no live samples nothing is queued, and the room goes unused.
  if (written == 0) return;
  // The last pair written sits at written*2 and written*2 + 1; with 3 samples that is vertices 6
  // and 7. Their colour is set to 0 so the ribbon ends transparent.
  vertices[written * 2].colour = vertices[written * 2 + 1].colour = 0;
  // written*2 + 2 vertices are written. As a strip, that is written*2 triangles, which is the
  // count passed here.
  queue.QueuePrimitives(room, {.format = kColourVertexFormat,
                               .type = kTriangleStrip,
                               .count = static_cast<std::uint32_t>(written * 2),
                               .material = material_.Get()});
}

bool Trail::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Records older than version 1 carry only the base object's part.
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(axis_);
  // The count passes through a local. On read it is clamped like the setter's value, and the pool
  // is dropped so it regrows under the new limit.
  std::int32_t samples = maxSamples_;
  stream.Serialize(samples);
  if (!stream.IsWriting()) {
    maxSamples_ = std::clamp(samples, kMinSamples, kMaxSamples);
    FreeStorage();
  }
  // The order of these four floats is part of the file record.
  for (float* value : {&minSampleDistance_, &lifetime_, &startSize_, &endSize_}) stream.Serialize(*value);
  stream.Serialize(startColour_);
  stream.Serialize(endColour_);
  material_.Serialize(stream);
  return !stream.Failed();
}

}  // namespace tge

// ParticleSystem's drawing: the camera-facing quads it queues after each
// update, four particles at a time, and the walk along the parent's
// subtree.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/registry/ClassIds.h"
#include "core/math/Matrix4.h"
#include "core/math/Random.h"
#include "objects/scene/effects/ParticleSystem.h"
#include "services/EngineServices.h"
#include "services/render/Visibility.h"

namespace tge {
namespace {

constexpr float kNodeStepsPerSecond = 8.0f;
constexpr float kNodeTowardsViewer = 0.3f;
constexpr std::uint32_t kTriangleList = 4;
constexpr std::size_t kVerticesPerQuad = 6;
constexpr std::size_t kQuadBytes = kVerticesPerQuad * sizeof(ColourVertex);

// The smallest sphere holding the sphere and the point.
Sphere GrownToHold(const Sphere& sphere, const Vector3& point) {
  Vector3 offset;
  Vector3Subtract(offset, point, sphere.centre);
  const float distance = Vector3Length(offset);
  if (distance <= sphere.radius) return sphere;
  const float radius = (distance + sphere.radius) * 0.5f;
  Sphere grown{{}, radius};
  Vector3AddScaled(grown.centre, sphere.centre, offset, (radius - sphere.radius) / distance);
  return grown;
}

// Lane-wise std::clamp(alpha, 0, 1) x 255 as a byte. For a negative alpha
// the inner min is alpha itself, so the max gives the clamp's 0.
UInt4 AlphaBytes(Float4 alpha) {
  const Float4 clamped = MaxLanes(SplatFloat(0.0f), MinLanes(alpha, SplatFloat(1.0f)));
  return reinterpret_cast<UInt4>(__builtin_convertvector(clamped * 255.0f, Int4));
}

// A child of node that is no particle system, picked at random; null when
// there is none.
Object* PickNode(const Object& node) {
  int count = 0;
  for (int i = 0; i < node.GetChildCount(); ++i) count += node.GetChild(i)->GetClassId() != kClassParticleSystem;
  if (count == 0) return nullptr;
  int pick = Rand() % count;
  for (int i = 0; i < node.GetChildCount(); ++i) {
    Object* child = node.GetChild(i);
    if (child->GetClassId() != kClassParticleSystem && pick-- == 0) return child;
  }
  return nullptr;
}

// The camera-facing quads of a frame, written in pool order into room the
// render queue handed out: two triangles, six vertices, a live particle.
// The corners are worked out for the four records of a block at once.
class ParticleQuads {
 public:
  // With curves, some source of the pool's particles reads its size and
  // fade curves.
  ParticleQuads(std::byte* out, const Matrix4& toView, float cellSpan, float alphaScale, bool curves,
                RotationCache& rotation)
      : out_(out),
        cellSpan_(SplatFloat(cellSpan)),
        alphaFactor_(static_cast<std::uint16_t>(alphaScale)),
        curves_(curves),
        rotation_(rotation) {
    for (std::size_t i = 0; i < toView_.size(); ++i) toView_[i] = SplatFloat(toView.m[i / 3 * 4 + i % 3]);
  }

  // The quads of the taken records (bits of taken) of a block, the
  // records from first.
  void WriteBlock(const ParticleBlock& block, const ParticleRecord* first, unsigned taken);
  std::size_t GetCount() const { return written_; }

 private:
  // The size and alpha factors of the lanes whose source reads its curves.
  void ApplyCurves(const ParticleBlock& block, const ParticleRecord* first, unsigned taken, Float4& size,
                   Float4& alpha) const;
  void Turn(Float4 angles, unsigned taken, Float4& sine, Float4& cosine);
  void Emit(Float4 a, Float4 b, Float4 c, Float4 d, const ParticleRecord& particle);

  std::byte* out_;
  // The view matrix's first three columns, row by row, each element in
  // every lane.
  std::array<Float4, 12> toView_;
  Float4 cellSpan_;
  std::uint16_t alphaFactor_;
  bool curves_;
  RotationCache& rotation_;
  std::size_t written_ = 0;
};

void ParticleQuads::WriteBlock(const ParticleBlock& block, const ParticleRecord* first, unsigned taken) {
  const std::array<Float4, 12>& m = toView_;
  const Float4 cx = block.x * m[0] + block.y * m[3] + block.z * m[6] + m[9];
  const Float4 cy = block.x * m[1] + block.y * m[4] + block.z * m[7] + m[10];
  const Float4 cz = block.x * m[2] + block.y * m[5] + block.z * m[8] + m[11];
  Float4 size = block.ramp[kRampSize];
  Float4 alpha = block.ramp[kRampAlpha];
  if (curves_) ApplyCurves(block, first, taken, size, alpha);
  Float4 sine, cosine;
  Turn(block.rotation, taken, sine, cosine);
  const Float4 sn = sine * size;
  const Float4 cs = cosine * size;
  // Both factors are bytes: the product fits the lower word.
  const UInt4 scaled = MultiplyWords(AlphaBytes(alpha), alphaFactor_).lower >> 8;
  const Float4 colours = reinterpret_cast<Float4>(block.colour | scaled << 24);
  // Corners A to D as x, y, z and colour, then turned into one row a lane.
  std::array<Float4, 4> a{cx - cs, cy - sn, cz, colours}, b{cx - sn, cy + cs, cz, colours};
  std::array<Float4, 4> c{cx + sn, cy - cs, cz, colours}, d{cx + cs, cy + sn, cz, colours};
  for (std::array<Float4, 4>* corner : {&a, &b, &c, &d}) {
    TransposeLanes((*corner)[0], (*corner)[1], (*corner)[2], (*corner)[3]);
  }
  for (std::size_t k = 0; k < kParticleLanes; ++k) {
    if ((taken >> k & 1u) != 0) Emit(a[k], b[k], c[k], d[k], first[k]);
  }
}

void ParticleQuads::ApplyCurves(const ParticleBlock& block, const ParticleRecord* first, unsigned taken,
                                Float4& size, Float4& alpha) const {
  for (std::size_t k = 0; k < kParticleLanes; ++k) {
    if ((taken >> k & 1u) == 0) continue;
    const ParticleSystem& source = *first[k].source;
    if ((source.GetParticleFlags() & kParticleUseTable) == 0) continue;
    size[k] *= ReadParticleCurve(source.GetSizeCurve(), block.sizeIndex[k]);
    alpha[k] *= ReadParticleCurve(source.GetFadeCurve(), block.fadeIndex[k]);
  }
}

void ParticleQuads::Turn(Float4 angles, unsigned taken, Float4& sine, Float4& cosine) {
  if (rotation_.Holds(angles, taken)) {
    sine = SplatFloat(rotation_.Sin());
    cosine = SplatFloat(rotation_.Cos());
    return;
  }
  sine = cosine = Float4{};
  for (std::size_t k = 0; k < kParticleLanes; ++k) {
    if ((taken >> k & 1u) == 0) continue;
    rotation_.Set(angles[k]);
    sine[k] = rotation_.Sin();
    cosine[k] = rotation_.Cos();
  }
}

// One quad from its corner rows: triangles A B C and C B D, each vertex
// followed by its texture coordinates.
void ParticleQuads::Emit(Float4 a, Float4 b, Float4 c, Float4 d, const ParticleRecord& particle) {
  std::byte* out = out_ + written_ * kQuadBytes;
  ++written_;
  const Float4* corners[kVerticesPerQuad] = {&a, &b, &c, &c, &b, &d};
  for (std::size_t i = 0; i < kVerticesPerQuad; ++i) {
    std::memcpy(out + i * sizeof(ColourVertex), corners[i], 4 * sizeof(float));
  }
  const Float4 row = LoadLanes(&particle);
  const Float4 near = __builtin_shufflevector(row, row, 2, 3, 2, 3);
  const Float4 far = near + cellSpan_;
  const Float4 nearU = __builtin_shufflevector(far, near, 4, 1, 2, 3);
  const Float4 nearV = __builtin_shufflevector(near, far, 4, 1, 2, 3);
  const Float4* cells[kVerticesPerQuad] = {&near, &nearV, &nearU, &nearU, &nearV, &far};
  for (std::size_t i = 0; i < kVerticesPerQuad; ++i) {
    std::memcpy(out + i * sizeof(ColourVertex) + 4 * sizeof(float), cells[i], 2 * sizeof(float));
  }
}

}  // namespace

void ParticleSystem::Draw() {
  EngineServices* services = GetEngineServices();
  if (!GetActive() || services == nullptr) return;
  ViewState& view = services->GetView();
  // Where the system stands until a node walk moves it.
  const Vector3 place = GetPositionWS();
  const Sphere bounds = GrownToHold({run_.boundsCentre, run_.boundsRadius}, place);
  if ((particleFlags_ & kParticleSphereCull) != 0 && view.TestSphereInFrustum(bounds, nullptr, false) == kSphereOutside) {
    Object::Draw();
    return;
  }
  material_.Acquire();
  float alphaScale = 255.0f;
  bool drawn = static_cast<bool>(material_);
  if ((particleFlags_ & kParticleDistanceFade) != 0) {
    Vector3 offset;
    Vector3Subtract(offset, place, view.GetCameraPosition());
    run_.cameraDistance = Vector3Length(offset);
    if (run_.cameraDistance > kFadeEnd) drawn = false;
    if (run_.cameraDistance > kFadeStart) alphaScale = std::trunc((kFadeEnd - run_.cameraDistance) * 0.25f * 255.0f);
    if (alphaScale <= 0) drawn = false;
  }
  if (drawn) {
    if ((particleFlags_ & kParticleNodeAnimated) != 0) MoveAlongNodes();
    const bool stillInWorld = (particleFlags_ & (kParticleNodeAnimated | kParticleLocalSpace)) == 0;
    if (!UpdateParticles(GetFrameTime(), stillInWorld ? place : EmitterPosition(), EmitterDirection())) return;
    QueueParticles(alphaScale);
  }
  Object::Draw();
}

TGE_LANE_LOOP void ParticleSystem::QueueParticles(float alphaScale) {
  EngineServices* services = GetEngineServices();
  if (services == nullptr || run_.pool.liveCount == 0) return;
  const Matrix4& view = services->GetView().GetViewMatrix();
  Matrix4 toView = view;
  if ((particleFlags_ & kParticleLocalSpace) != 0 && GetParent() != nullptr) {
    Matrix4Multiply(toView, GetParent()->GetWorldMatrix(), view);
  }
  // Every particle's source is held: the update let the others go.
  const bool curves = std::ranges::any_of(std::span(run_.heldSources.data(), run_.heldSourceCount),
                                          [](const ParticleSystem* source) {
                                            return (source->particleFlags_ & kParticleUseTable) != 0;
                                          });
  const float cellSpan = mapStyle_ == 1 ? 0.234375f : 0.984375f;
  RenderQueue& queue = services->GetRenderQueue();
  const VertexRoom room = queue.TakeVertexRoom(TakenRecordCount() * kQuadBytes);
  ParticleQuads quads(room.Data(), toView, cellSpan, alphaScale, curves, run_.rotation);
  const ParticleRecord* pool = run_.pool.records.data();
  const ParticleBlock* blocks = run_.pool.blocks.data();
  ForEachLiveBlock([&](std::size_t first, std::size_t, unsigned taken) {
    quads.WriteBlock(blocks[first / kParticleLanes], pool + first, taken);
  });
  const Matrix4& inverseView = services->GetView().GetInverseViewMatrix();
  for (std::size_t first = 0; first < quads.GetCount(); first += kBatchParticles) {
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(quads.GetCount() - first, kBatchParticles));
    queue.QueuePrimitives(room.From(first * kQuadBytes), {.format = kColourVertexFormat,
                                                          .type = kTriangleList,
                                                          .count = count * 2,
                                                          .material = material_.Get(),
                                                          .world = &inverseView});
  }
}

void ParticleSystem::StartNodeWalk() {
  Object* parent = GetParent();
  run_.nodeRoot.Set(parent);
  run_.previousNode.Set(parent);
  run_.targetNode.Set(parent);
  run_.nodeProgress = 0;
  if (parent == nullptr || parent->GetChildCount() == 0) return;
  run_.targetNode.Set(parent->GetChild(Rand() % parent->GetChildCount()));
  run_.flags |= kParticleNodeDescending;
}

// One edge every eighth of a second: from the parent down a random branch to
// a leaf, back up, and down again. A node that is gone restarts the walk.
void ParticleSystem::MoveAlongNodes() {
  if (!run_.nodeRoot || !run_.previousNode || !run_.targetNode) StartNodeWalk();
  Object* root = run_.nodeRoot.Get();
  if (root == nullptr) return;
  run_.nodeProgress += GetFrameTime() * kNodeStepsPerSecond;
  if (run_.nodeProgress > 1.0f) {
    Object* target = run_.targetNode.Get();
    run_.previousNode.Set(target);
    if (target == root) {
      if (Object* node = PickNode(*root)) run_.targetNode.Set(node);
      run_.flags |= kParticleNodeDescending;
    } else if ((run_.flags & kParticleNodeDescending) != 0 && target->GetChildCount() > 0) {
      run_.targetNode.Set(target->GetChild(Rand() % target->GetChildCount()));
    } else {
      run_.targetNode.Set(target->GetParent());
      run_.flags &= ~kParticleNodeDescending;
      if (!run_.targetNode) run_.targetNode.Set(root);
    }
    run_.nodeProgress = 0;
  }
  EngineServices* services = GetEngineServices();
  Vector3 place;
  Vector3Lerp(place, run_.previousNode->GetPositionWS(), run_.targetNode->GetPositionWS(), run_.nodeProgress);
  if (services != nullptr) {
    Vector3AddScaled(place, place, services->GetView().GetCameraForward(), -kNodeTowardsViewer);
  }
  SetPosition(place, true);
}

}  // namespace tge

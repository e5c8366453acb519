/*
 * Builds skinned figures out of boxes, with their animations, and registers them as resources.
 * LimbBoxes merges one box per limb into a single mesh. LimbSkin reads that mesh back in the same
 * limb order and gives each limb's vertices wholly to that limb's own bone, after a root bone.
 * AddBoxSkin writes and registers the mesh before the skin that points at it. LimbTracks turns a
 * LimbMotion into keyed tracks for the root and each limb, AddLimbAnimations writes one file per
 * motion, and DressBoxSkin scripts an object to play them.
 */
#include "tools/BoxSkinWriter.h"

#include <cmath>
#include <string>

#include "core/registry/ClassIds.h"
#include "core/math/Quaternion.h"
#include "platform/gfx/Meshes.h"
#include "services/ErrorMessage.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshFile.h"
#include "services/resources/MeshResource.h"
#include "services/resources/SkinMeshResource.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

namespace fs = std::filesystem;

// CreateBoxMesh's vertices are read as six floats each, position then normal; LimbBoxes and
// LimbSkin both stride by this count.
constexpr std::size_t kFloats = 6;  // position and normal per vertex

// Every limb's box in one part, in the figure's rest (bind) space.
gfx::MeshData LimbBoxes(std::span<const BoxLimb> limbs) {
  gfx::MeshData all;
  for (const BoxLimb& limb : limbs) {
    const gfx::MeshData box = gfx::CreateBoxMesh(limb.size.x, limb.size.y, limb.size.z);
    all.vertexFormat = box.vertexFormat;
    all.vertexSize = box.vertexSize;
    // Indices are 16-bit, so this box's indices are shifted by the vertices already gathered, and
    // the whole figure must stay within 65536 vertices.
    const auto first = static_cast<std::uint16_t>(all.vertexCount);
    for (std::uint32_t v = 0; v < box.vertexCount; ++v) {
      const float* from = box.vertices.data() + v * kFloats;
      // Only positions move, by the joint plus the box offset; a translation leaves normals as
      // they are, so they are copied unchanged.
      all.vertices.push_back(from[0] + limb.joint.x + limb.boxOffset.x);
      all.vertices.push_back(from[1] + limb.joint.y + limb.boxOffset.y);
      all.vertices.push_back(from[2] + limb.joint.z + limb.boxOffset.z);
      all.vertices.insert(all.vertices.end(), from + 3, from + 6);
    }
    for (std::uint16_t i : box.indices) all.indices.push_back(static_cast<std::uint16_t>(first + i));
    all.vertexCount += box.vertexCount;
  }
  return all;
}

// Each vertex follows its limb's bone alone; bone 0 is the root.
SkinMeshFile LimbSkin(const gfx::MeshData& boxes, std::span<const BoxLimb> limbs) {
  SkinMeshFile skin;
  skin.parts.resize(1);
  skin.bones.resize(limbs.size() + 1);
  skin.bones[0].name = "Root";
  for (std::size_t l = 0; l < limbs.size(); ++l) {
    SkinBone& bone = skin.bones[l + 1];
    bone.name = limbs[l].name;
    bone.boneId = limbs[l].boneId;
    bone.position = limbs[l].joint;
    // The bind matrix translates by minus the joint, taking a rest-space vertex into the bone's
    // joint-relative space; position keeps the joint itself.
    Matrix4Translation(bone.bind, -limbs[l].joint.x, -limbs[l].joint.y, -limbs[l].joint.z);
  }
  // Relies on every limb's box having the same vertex count and on the boxes coming in limb order,
  // as LimbBoxes builds them. Say each box had 24 vertices and there were three limbs: vertex 30
  // gets bone 30 / 24 + 1 = 2, the second limb's bone.
  const std::uint32_t perBox = boxes.vertexCount / static_cast<std::uint32_t>(limbs.size());
  for (std::uint32_t v = 0; v < boxes.vertexCount; ++v) {
    SkinVertex vertex;
    const float* from = boxes.vertices.data() + v * kFloats;
    vertex.position = {from[0], from[1], from[2]};
    vertex.normal = {from[3], from[4], from[5]};
    vertex.bones[0] = static_cast<std::uint8_t>(v / perBox + 1);
    skin.parts[0].vertices.push_back(vertex);
  }
  return skin;
}

Quaternion Swing(float angle) {
  Quaternion q;
  return QuaternionFromAxisAngle(q, {1, 0, 0}, angle);
}

}  // namespace

bool AddBoxSkin(ResourceDatabase& resources, const fs::path& dataFolder, const BoxSkinDescription& description,
                std::span<const BoxLimb> limbs) {
  const gfx::MeshData boxes = LimbBoxes(limbs);
  const std::string meshFile = std::string(description.meshName) + ".msh";
  if (!WriteDataFile(dataFolder / meshFile, EncodeMeshFile({&boxes, 1}))) return false;
  auto& mesh = RegisterResource<MeshResource>(resources, description.meshName, meshFile);
  MeshPart& part = mesh.parts.emplace_back();
  part.name = "Limbs";
  part.material = description.material;
  part.radius = description.radius;
  part.box = description.box;
  const std::string skinFile = std::string(description.skinName) + ".skn";
  SkinMeshFile skin = LimbSkin(boxes, limbs);
  // The message for this write is formatted here; the mesh file and resource from above stay in
  // place when it fails.
  if (!WriteSkinMeshFile((dataFolder / skinFile).string(), skin)) {
    FormatErrorMessage("Cannot write %s", skinFile.c_str());
    return false;
  }
  RegisterResource<SkinMeshResource>(resources, description.skinName, skinFile).mesh = &mesh;
  return true;
}

std::vector<AnimationTrack> LimbTracks(std::span<const BoxLimb> limbs, const LimbMotion& motion) {
  const float length = motion.length;
  const Vector3& travel = motion.travel;
  std::vector<AnimationTrack> tracks;
  AnimationTrack& root = tracks.emplace_back();
  root.name = "Root";
  root.boneId = 0;
  // Travel is linear, and bob is added to y at the midpoint only. With length 1, travel (0, 0, 2)
  // and bob 0.1, the keys are (0, 0, 0), then (0, 0.1, 1) at 0.5, then (0, 0, 2).
  root.positionKeys = {{0, {0, 0, 0}},
                       {length / 2, {travel.x / 2, motion.bob + travel.y / 2, travel.z / 2}},
                       {length, travel}};
  // With rear 0, the root gets no rotation keys at all.
  if (motion.rear != 0) root.rotationKeys = {{0, Swing(0)}, {length / 2, Swing(-motion.rear)}, {length, Swing(0)}};
  for (const BoxLimb& limb : limbs) {
    AnimationTrack& track = tracks.emplace_back();
    track.name = limb.name;
    track.boneId = static_cast<std::int32_t>(limb.boneId);
    // Limbs only turn: both position keys hold the joint.
    track.positionKeys = {{0, limb.joint}, {length, limb.joint}};
    const float rest = motion.seated ? limb.seat : 0.0f;
    const float angle = limb.swing * motion.amount;
    if (motion.gathered) {
      // A swing about x that turns a hanging limb's end forward is negative.
      const float fold = (limb.joint.z > 0 ? -1.0f : 1.0f) * std::fabs(angle);
      // Limbs whose joint z is above 0 fold by -|angle| and the others by +|angle|, all at the
      // midpoint, returning to rest by the end.
      track.rotationKeys = {{0, Swing(rest)}, {length / 2, Swing(rest + fold)}, {length, Swing(rest)}};
    } else {
      // Swings from rest + angle through rest - angle and back, so the last key equals the first.
      // For example, swing 0.5 with amount 0.4 gives +0.2, -0.2, +0.2 radians about rest.
      track.rotationKeys = {{0, Swing(rest + angle)}, {length / 2, Swing(rest - angle)}, {length, Swing(rest + angle)}};
    }
  }
  return tracks;
}

bool AddLimbAnimations(ResourceDatabase& resources, const fs::path& dataFolder, std::span<const BoxLimb> limbs,
                       const std::string& prefix, std::span<const NamedLimbMotion> motions) {
  for (const NamedLimbMotion& named : motions) {
    const std::string name = prefix + named.name;
    const std::string fileName = name + ".kfa";
    // Stops at the first file that cannot be written; animations before it stay written and
    // registered.
    if (!WriteDataFile(dataFolder / fileName, EncodeAnimationFile(LimbTracks(limbs, named.motion)))) return false;
    RegisterResource<AnimationResource>(resources, name, fileName).length = named.motion.length;
  }
  return true;
}

void DressBoxSkin(Object& skin, const char* skinName, std::span<const BoxLimb> limbs,
                  std::span<const char* const> animations) {
  std::string setUp = std::string("this.SetSkinMesh(") + skinName + "); this.SetSkinMeshAnimate(1);";
  for (const char* animation : animations) setUp += std::string(" this.AddSkinMeshAnimation(") + animation + ");";
  RunScript(skin, setUp);
  for (const BoxLimb& limb : limbs) {
    const Vector3& at = limb.joint;
    // std::to_string prints six decimals, so a joint (0, 1.5, -0.25) becomes
    // this.SetPosition(0.000000, 1.500000, -0.250000);. Each Bone child takes its limb's name, the
    // same name its bone and animation track carry.
    AddPlaced(skin, kClassBone, limb.name,
              "this.SetPosition(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + ");");
  }
}

}  // namespace tge

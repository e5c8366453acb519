// MotionLayers (class 14): moves its own local transform procedurally, so
// its children sway, bob or drift with it. A constant linear and angular
// velocity is summed with any number of layers, each adding sine waves and
// smooth value noise (ValueNoise1D) to the position, the rotation angles and
// the scale. Its commands carry no type prefix.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/registry/CommandTable.h"
#include "core/object/ChargedList.h"
#include "core/object/Object.h"

namespace tge {

// The groups of a layer, in their stored order; each holds x, y and z.
enum MotionGroup : int {
  kRotSinOffs, kRotSinMul, kRotSinFreq, kRotRndMul, kRotRndFreq,
  kPosSinOffs, kPosSinMul, kPosSinFreq, kPosRndMul, kPosRndFreq,
  kScaleSinOffs, kScaleSinMul, kScaleSinFreq, kScaleRndMul, kScaleRndFreq,
  kMotionGroupCount
};

// Bits of a layer's flags: which of its terms count.
inline constexpr std::uint32_t kLayerPosSin = 0x1;
inline constexpr std::uint32_t kLayerPosNoise = 0x2;
inline constexpr std::uint32_t kLayerRotSin = 0x4;
inline constexpr std::uint32_t kLayerRotNoise = 0x8;
inline constexpr std::uint32_t kLayerScaleSin = 0x10;
inline constexpr std::uint32_t kLayerScaleNoise = 0x20;
inline constexpr std::uint32_t kLayerAllTerms = 0x3f;
inline constexpr std::uint32_t kLayerScaleTerms = kLayerScaleSin | kLayerScaleNoise;

struct MotionLayer {
  std::array<Vector3, kMotionGroupCount> groups{};
  std::uint32_t flags = kLayerAllTerms;
};

class MotionLayers : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetRotSinOffs = 3500,
    kGetRotSinOffs = 3501,
    kSetRotSinMul = 3502,
    kGetRotSinMul = 3503,
    kSetRotSinFreq = 3504,
    kGetRotSinFreq = 3505,
    kSetRotRndMul = 3506,
    kGetRotRndMul = 3507,
    kSetRotRndFreq = 3508,
    kGetRotRndFreq = 3509,
    kSetPosSinOffs = 3510,
    kGetPosSinOffs = 3511,
    kSetPosSinMul = 3512,
    kGetPosSinMul = 3513,
    kSetPosSinFreq = 3514,
    kGetPosSinFreq = 3515,
    kSetPosRndMul = 3516,
    kGetPosRndMul = 3517,
    kSetPosRndFreq = 3518,
    kGetPosRndFreq = 3519,
    kAddLayer = 3520,
    kDeleteLayer = 3521,
    kGetLayerList = 3522,
    kSetLayerList = 3523,
    kSetPosVelocity = 3524,
    kGetPosVelocity = 3525,
    kSetRotVelocity = 3526,
    kGetRotVelocity = 3527,
  };

  static std::span<const CommandEntry<MotionLayers>> Commands();
  static const CommandEntry<MotionLayers> kCommands[];

  // Every frame sums every layer: a MotionLayers holds at most this many.
  static constexpr std::size_t kMaxLayers = 1024;

  MotionLayers();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;

  // Advances the motion time by the frame and places the object.
  void UpdateMotion();

  const std::vector<MotionLayer>& GetLayers() const { return layers_.Items(); }
  float GetMotionTime() const { return time_; }

 protected:
  friend class ObjectFactory;
  MotionLayers(const MotionLayers&) = default;

 private:
  template <int Group>
  int SetGroupCommand(CommandArgs args);
  template <int Group>
  int GetGroupCommand(CommandArgs args);
  int AddLayerCommand(CommandArgs args);
  int DeleteLayerCommand(CommandArgs args);
  int GetLayerListCommand(CommandArgs args);
  int SetLayerListCommand(CommandArgs args);
  template <Vector3 MotionLayers::*Field>
  int SetVelocityCommand(CommandArgs args);
  template <Vector3 MotionLayers::*Field>
  int GetVelocityCommand(CommandArgs args);

  const MotionLayer* SelectedLayer() const;

  ChargedList<MotionLayer> layers_;
  Vector3 positionVelocity_;
  Vector3 rotationVelocity_;
  float time_ = 0;
  std::uint32_t storedWord_ = 0;
  std::int32_t selected_ = -1;
};

// Hands the type's reference text (MotionLayersDocs.cpp) to the registry.
void DescribeMotionLayers();

}  // namespace tge

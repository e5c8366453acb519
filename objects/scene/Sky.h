// Sky (class 55): a sky box of six textured sides with a vertical colour
// gradient, and up to four flat cloud layers whose textures scroll. Locked
// to the camera it follows the viewer horizontally, so the box always
// surrounds it.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/math/Color.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class ResourceSet;

inline constexpr std::uint32_t kSkyLockedToCamera = 0x1;

struct SkyVertex {
  float x, y, z;
  std::uint32_t colour;
  float u, v;
};
static_assert(sizeof(SkyVertex) == 24);

struct SkySide {
  ResourceRef material;
  std::string name;
  std::array<SkyVertex, 4> vertices{};
};

struct SkyCloudLayerRecord {
  ResourceRef material;
  std::string name;
  std::array<SkyVertex, 15> vertices{};
  float deltaU = 0, deltaV = 0;
  float scaleU = 1.0f, scaleV = 1.0f;
  float height = 0;
  Color colour{1, 1, 1, 1};
};

class Sky : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetSkyLockedToCamera = 13750,
    kGetSkyLockedToCamera = 13751,
    kSetSkyHeight = 13752,
    kGetSkyHeight = 13753,
    kSetSkyDimension = 13754,
    kGetSkyDimension = 13755,
    kSetSkyCurrentData = 13756,
    kGetSkyCurrentData = 13757,
    kSetSkyMaterial = 13758,
    kGetSkyMaterial = 13759,
    kSetSkyTopColor = 13760,
    kGetSkyTopColor = 13761,
    kSetSkyBottomColor = 13762,
    kGetSkyBottomColor = 13763,
    kClearSkySide = 13764,
    kSetSkyCloudLayer = 13765,
    kGetSkyCloudLayer = 13766,
    kSetSkyCloudMaterial = 13767,
    kGetSkyCloudMaterial = 13768,
    kSetSkyCloudHeight = 13769,
    kGetSkyCloudHeight = 13770,
    kSetSkyCloudDeltaU = 13771,
    kGetSkyCloudDeltaU = 13772,
    kSetSkyCloudDeltaV = 13773,
    kGetSkyCloudDeltaV = 13774,
    kSetSkyCloudScaleU = 13775,
    kGetSkyCloudScaleU = 13776,
    kSetSkyCloudScaleV = 13777,
    kGetSkyCloudScaleV = 13778,
    kSetSkyCloudColor = 13779,
    kGetSkyCloudColor = 13780,
    kClearSkyCloudLayer = 13781,
  };

  static constexpr int kSides = 6;
  static constexpr int kCloudLayers = 4;
  static constexpr std::uint32_t kVertexFormat = 0x142;  // position, colour, one texture-coordinate set

  static std::span<const CommandEntry<Sky>> Commands();
  static const CommandEntry<Sky> kCommands[];

  Sky();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override {}
  void Draw() override;
  void Precalculate() override;

  const SkySide& GetSide(int index) const { return sides_[std::size_t(index)]; }
  const SkyCloudLayerRecord& GetCloudLayer(int index) const { return layers_[std::size_t(index)]; }

 protected:
  friend class ObjectFactory;
  Sky(const Sky&) = default;

 private:
  template <auto Field>
  int SetBoxField(CommandArgs args);
  template <auto Field>
  int SetColourField(CommandArgs args);
  template <auto Field>
  int SetLayerField(CommandArgs args);
  template <auto Field>
  int GetLayerField(CommandArgs args);
  int SetLockedCommand(CommandArgs args);
  int GetLockedCommand(CommandArgs args);
  int SetMaterialCommand(CommandArgs args);
  int GetMaterialCommand(CommandArgs args);
  int ClearSideCommand(CommandArgs args);
  int SetCloudMaterialCommand(CommandArgs args);
  int GetCloudMaterialCommand(CommandArgs args);
  int SetCloudHeightCommand(CommandArgs args);
  template <auto Field>
  int SetCloudScaleCommand(CommandArgs args);
  int SetCloudColourCommand(CommandArgs args);
  int ClearCloudLayerCommand(CommandArgs args);
  void CollectResources(ResourceSet& set);

  SkySide* SelectedSide();
  SkyCloudLayerRecord* SelectedLayer();
  // Fills the empty sides 1 to 5 with the materials named after side 0's.
  void FillSidesFromFirst(const std::string& first);
  // Keeps its height and stands under the camera.
  void FollowCamera(const Vector3& camera);
  void BuildSides();
  void ColourSides();
  void BuildLayer(SkyCloudLayerRecord& layer) const;
  void ColourLayer(SkyCloudLayerRecord& layer) const;

  float height_ = 500.0f;
  float dimension_ = 1000.0f;
  std::array<SkySide, kSides> sides_;
  std::int32_t currentSide_ = -1;
  Color topColour_{1, 1, 1, 1};
  Color bottomColour_{1, 1, 1, 1};
  std::array<SkyCloudLayerRecord, kCloudLayers> layers_;
  std::int32_t currentLayer_ = -1;
  std::uint32_t flags_ = 0;
};

// Hands the type's reference text (SkyDocs.cpp) to the registry.
void DescribeSky();

}  // namespace tge

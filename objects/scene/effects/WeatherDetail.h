// WeatherDetail (class 31): weather and small ground detail around the
// camera, on the surfaces a Collector gathered (its first Collector child,
// else the global collector). Each part has a switch in the flag word: rain
// streaks falling in a box ahead of the viewer with splashes on upward
// surfaces (outdoors only), up to four swaying detail layers, and ground
// detail meshes with decals placed on newly reached ground whenever the
// collector collects again.
//
// The parts' state and the instance colours live in one block, allocated by
// Precalculate, or when a part is switched on later, at its first draw. The
// drops and splashes keep only their corners: their vertices are written
// each frame straight into room the render queue hands out.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/math/Matrix4.h"
#include "objects/scene/ColourVertex.h"
#include "platform/gfx/Types.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class Collector;

inline constexpr std::uint32_t kWeatherAux = 0x1;
inline constexpr std::uint32_t kWeatherLayers = 0x2;
inline constexpr std::uint32_t kWeatherRain = 0x4;
inline constexpr std::uint32_t kWeatherGroundDetail = 0x8;
inline constexpr std::uint32_t kWeatherDecals = 0x10;
inline constexpr std::uint32_t kWeatherUseAllDetails = 0x20;

struct DetailInstance {
  Resource* mesh = nullptr;
  Matrix4 world;
  Vector3 centre;
  std::int32_t next = -1;
};

struct DetailLayer {
  std::string name;
  ResourceRef material;
  float value[4] = {0, 0, 0, 0};
  std::uint32_t words[2] = {0, 0};
  // Sway phases and the offsets they give the blade tops.
  float phase[2] = {0, 0};
  Vector3 sway;
};

// A rain streak: its top corner, then the two lower ones.
struct RainDrop {
  Vector3 corners[3];
};

// A splash's corners (the point hit, then the two raised ones) and the life
// it has left; below 0 it is gone.
struct RainSplash {
  Vector3 corners[3];
  float life = -1.0f;
};

struct WeatherBuffers {
  std::vector<RainDrop> drops;
  std::vector<RainSplash> splashes;
  std::array<std::vector<ColourVertex>, 4> layers;
  std::array<std::uint32_t, 4> layerCounts{};
  std::vector<DetailInstance> instances;
  std::vector<gfx::Material> colours;
  std::vector<ColourVertex> decals;
  std::uint32_t decalCount = 0;
};

class WeatherDetail : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetUseAllDetails = 7750,
    kGetUseAllDetails = 7751,
    kSetWeatherRain = 7752,
    kGetWeatherRain = 7753,
    kSetWeatherNameB = 7754,
    kGetWeatherNameB = 7755,
    kSetWeatherNameC = 7756,
    kGetWeatherNameC = 7757,
    kSetWeatherGroundDetail = 7758,
    kGetWeatherGroundDetail = 7759,
    kSetWeatherDecals = 7760,
    kGetWeatherDecals = 7761,
    kSetWeatherLayers = 7762,
    kGetWeatherLayers = 7763,
    kSetWeatherLayerIndex = 7764,
    kGetWeatherLayerIndex = 7765,
    kSetWeatherLayerName = 7766,
    kGetWeatherLayerName = 7767,
    kSetWeatherLayerValue = 7768,
    kGetWeatherLayerValue = 7769,
    kSetWeatherLayerFirstWord = 7770,
    kGetWeatherLayerFirstWord = 7771,
    kSetWeatherLayerSecondWord = 7772,
    kGetWeatherLayerSecondWord = 7773,
  };

  static constexpr std::uint32_t kDropCount = 1000;
  static constexpr std::uint32_t kSplashCount = 1000;
  static constexpr std::uint32_t kInstanceCount = 3600;
  static constexpr std::uint32_t kDecalCapacity = 2000;
  static constexpr std::uint32_t kLayerCount = 4;
  // Larger counts from a file are refused: they size the arrays.
  static constexpr std::uint32_t kMaxLayerVertices = 65536;
  // A layer's vertices start with room for this many and grow with the
  // blades built, up to the layer vertex count.
  static constexpr std::uint32_t kFirstLayerVertices = 192;

  static std::span<const CommandEntry<WeatherDetail>> Commands();
  static const CommandEntry<WeatherDetail> kCommands[];
  static std::span<const CommandEntry<WeatherDetail>> HiddenCommands();
  static const CommandEntry<WeatherDetail> kHiddenCommands[];

  WeatherDetail();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;

  std::uint32_t GetWeatherFlags() const { return flags_; }
  Collector* GetCollector() const;
  const WeatherBuffers& GetBuffers() const { return *run_.buffers; }
  // Instances on the used list.
  std::uint32_t GetPlacedCount() const;
  std::size_t GetDetailMeshCount() const { return detailMeshes_.size(); }

 protected:
  friend class ObjectFactory;
  WeatherDetail(const WeatherDetail&) = default;

 private:
  template <std::string WeatherDetail::*Field>
  int SetTextCommand(CommandArgs args);
  template <std::string WeatherDetail::*Field>
  int GetTextCommand(CommandArgs args);
  int SetLayerIndexCommand(CommandArgs args);
  int GetLayerIndexCommand(CommandArgs args);
  int SetLayerNameCommand(CommandArgs args);
  int GetLayerNameCommand(CommandArgs args);
  int SetLayerValueCommand(CommandArgs args);
  int GetLayerValueCommand(CommandArgs args);
  template <int Word>
  int SetLayerWordCommand(CommandArgs args);
  template <int Word>
  int GetLayerWordCommand(CommandArgs args);

  void CollectResources(void* set);
  ResourceRef AcquireMaterial(const std::string& name) const;
  // The buffers of each switched-on part that has none yet.
  void PrepareRain();
  void PrepareLayers();
  void PrepareGroundDetail();

  void DrawRain(const Collector& collector);
  // Each moves its drops or splashes on and writes their vertices to out.
  void FallDrops(const Vector3& centre, const Vector3& right, float dt, ColourVertex* out);
  void UpdateSplashes(const Collector& collector, const Vector3& right, float dt, ColourVertex* out);
  void DrawLayers(const Collector& collector);
  void BuildLayers(const Collector& collector);
  void DrawGroundDetail(const Collector& collector);
  void PlaceDecals(const Collector& collector);
  void PlaceInstances(const Collector& collector);

  ObjectRef<Collector> collector_;
  bool collectorChanged_ = false;
  std::uint32_t auxCount_ = 0;
  std::string auxName_;
  std::uint32_t dropCount_ = 0;
  std::string nameB_;
  ResourceRef rainMaterial_;
  std::uint32_t splashCount_ = 0;
  std::string nameC_;
  ResourceRef splashMaterial_;
  std::array<DetailLayer, kLayerCount> layers_;
  std::uint32_t layerVertexCount_ = 1500;
  std::uint32_t currentLayer_ = 0;
  float layerTimer_ = 0;
  std::vector<ResourceRef> detailMeshes_;
  ResourceRef decalMaterial_;
  std::uint32_t flags_ = 0;

  // What the detail holds while it runs: its drops' and splashes' buffers and
  // lists, the frame it last stepped in, whether it has started. A copy starts
  // with empty buffers of its own.
  struct Runtime {
    std::int64_t stamp = -1;
    std::int32_t used = -1;
    std::int32_t free = -1;
    bool precalculated = false;
    std::shared_ptr<WeatherBuffers> buffers = std::make_shared<WeatherBuffers>();
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (WeatherDetailDocs.cpp) to the registry.
void DescribeWeatherDetail();

}  // namespace tge

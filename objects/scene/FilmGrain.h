// FilmGrain (class 11): an old-film look over the whole screen. A grain
// texture covers the screen on a quad whose texture window jumps fifteen
// times a second; with each jump six specks are drawn anew from the detail
// materials; now and then a wobbling vertical scratch from the line
// materials runs down the screen for one to three seconds. Its strength
// follows the Action value. A screen without size shows none of it.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/registry/CommandTable.h"
#include "core/object/ChargedList.h"
#include "core/object/Object.h"
#include "core/math/Color.h"
#include "services/RenderCommand.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class ResourceSet;

struct FilmGrainEntry {
  std::string name;
  ResourceRef material;
  float width = 32.0f;
  float height = 32.0f;
};
inline std::size_t StorageBytes(const FilmGrainEntry& entry) { return entry.name.capacity(); }

struct FilmGrainSpeck {
  ResourceRef material;
  Vector3 position;
  float width = 0, height = 0;
  Color colour;
};

class FilmGrain : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetFilmGrainMaterial = 2750,
    kGetFilmGrainMaterial = 2751,
    kAddFilmGrainLineMaterial = 2752,
    kSetFilmGrainLineMaterialList = 2753,
    kGetFilmGrainLineMaterialList = 2754,
    kDeleteFilmGrainLineMaterial = 2755,
    kAddFilmGrainDetailMaterial = 2756,
    kSetFilmGrainDetailMaterialList = 2757,
    kGetFilmGrainDetailMaterialList = 2758,
    kDeleteFilmGrainDetailMaterial = 2759,
    kSetFilmGrainDetailWidth = 2760,
    kGetFilmGrainDetailWidth = 2761,
    kSetFilmGrainDetailHeight = 2762,
    kGetFilmGrainDetailHeight = 2763,
  };

  static constexpr int kSpecks = 6;
  // Seconds between grain jumps.
  static constexpr float kGrainInterval = 0.06666667f;

  static std::span<const CommandEntry<FilmGrain>> Commands();
  static const CommandEntry<FilmGrain> kCommands[];

  // Each draw makes sure every material is acquired: a film grain holds at
  // most this many lines and as many specks.
  static constexpr std::size_t kMaxEntries = 4096;

  FilmGrain();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override {}
  void Draw() override;
  void Precalculate() override;

  const std::vector<FilmGrainEntry>& GetLines() const { return lines_.Items(); }
  const std::vector<FilmGrainEntry>& GetDetails() const { return details_.Items(); }
  const std::array<ScreenVertex, 4>& GetGrainQuad() const { return quad_; }
  const std::vector<FilmGrainSpeck>& GetSpecks() const { return specks_; }
  bool IsScratchShowing() const { return scratchTime_ > 0; }

 protected:
  friend class ObjectFactory;
  FilmGrain(const FilmGrain&) = default;

 private:
  using List = ChargedList<FilmGrainEntry> FilmGrain::*;
  using Index = std::int32_t FilmGrain::*;

  int SetMaterialCommand(CommandArgs args);
  int GetMaterialCommand(CommandArgs args);
  template <List Entries, Index Current>
  int AddEntryCommand(CommandArgs args);
  template <Index Current>
  int SetCurrentCommand(CommandArgs args);
  template <List Entries>
  int GetNamesCommand(CommandArgs args);
  template <List Entries, Index Current>
  int DeleteEntryCommand(CommandArgs args);
  template <auto Field>
  int SetDetailField(CommandArgs args);
  template <auto Field>
  int GetDetailField(CommandArgs args);
  const FilmGrainEntry* SelectedDetail() const;

  // The grain material and those of the lines and specks, acquired when
  // first drawn or by a load pass.
  void AcquireMaterials();
  void CollectResources(ResourceSet& set);
  bool SerializeEntries(SerializeStream& stream, ChargedList<FilmGrainEntry>& entries);
  // Moves the grain's texture window and draws the specks anew.
  void JumpGrain();
  void MakeSpecks(float strength);
  void DrawGrain(float strength, float dt);
  void DrawScratch(float strength, float dt);

  std::string materialName_;
  ResourceRef material_;
  ChargedList<FilmGrainEntry> lines_;
  std::int32_t currentLine_ = 0;
  ChargedList<FilmGrainEntry> details_;
  std::int32_t currentDetail_ = 0;
  float grainTimer_ = 0;
  std::array<ScreenVertex, 4> quad_{};
  std::vector<FilmGrainSpeck> specks_;
  float scratchGap_ = 0;
  float scratchTime_ = 0;
  Color scratchColour_;
  float scratchX_ = 0;
  std::uint32_t scratchIndex_ = 0;
  std::uint32_t screenWidth_ = 0, screenHeight_ = 0;
  float grainTextureWidth_ = 0;
  std::uint32_t spare_ = 0;
};

// Hands the type's reference text (FilmGrainDocs.cpp) to the registry.
void DescribeFilmGrain();

}  // namespace tge

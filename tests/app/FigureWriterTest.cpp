// The character helpers a game's writer links: the figure dressed on each
// character type plays, by the names that type asks for, an idle, a walk
// and a run whose files are written and registered; the horse and its
// rider play what the Horse type asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "objects/gameplay/characters/AIPlayer.h"
#include "objects/gameplay/characters/PlayerTP.h"
#include "objects/scene/animation/SkinMesh.h"
#include "tests/support/TempFolder.h"
#include "tools/FigureWriter.h"
#include "tools/HorseWriter.h"
#include "tools/SceneWriter.h"

namespace tge::test {
namespace {

// A character type, the getters of the names it plays (none: it plays
// fixed names) and the names it must find on its skin.
struct DressedCase {
  int classId;
  std::vector<std::uint32_t> nameGetters;
  std::vector<std::string> plays;
};

std::string NameOn(Object& character, std::uint32_t getter) {
  std::string name;
  character.ExecuteCommand(getter, &name);
  return name;
}

TEST(FigureWriterTest, EachCharacterTypeFindsItsIdleWalkAndRunOnTheFigure) {
  const DressedCase cases[] = {
      {kClassPlayerTP,
       {PlayerTP::kGetPlayerTPIdleAnimation, PlayerTP::kGetPlayerTPWalkAnimation, PlayerTP::kGetPlayerTPRunAnimation},
       {"Stand", "Stride", "Sprint"}},
      {kClassAIPlayer,
       {AIPlayer::kGetAIPlayerIdleAnimation, AIPlayer::kGetAIPlayerWalkAnimation, AIPlayer::kGetAIPlayerRunAnimation},
       {"Stand", "Stride", "Sprint"}},
      {kClassAIPlayerFPS, {}, {"N_Neutral", "N_Forward", "R_Forward"}},
  };
  ::tge::testing::TempFolder folder;
  SceneDescription scene;
  scene.addResources = [](ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
    return AddFigureResources(resources, dataFolder) && AddHorseResources(resources, dataFolder);
  };
  scene.buildObjects = [&cases, &folder](Object& root) {
    for (const DressedCase& c : cases) {
      SCOPED_TRACE(c.classId);
      Object& character = *CreateObject(c.classId, nullptr, root, ("Character" + std::to_string(c.classId)).c_str());
      character.ExecuteCommand(kCommandInitializeNewObject, nullptr);
      const auto& skin = static_cast<const SkinMesh&>(DressCharacter(character));
      for (std::size_t gait = 0; gait < c.plays.size(); ++gait) {
        if (!c.nameGetters.empty()) {
          EXPECT_EQ(NameOn(character, c.nameGetters[gait]), c.plays[gait]);
        }
        EXPECT_NE(skin.HasAnimation(c.plays[gait]), 0) << c.plays[gait];
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Data" / (c.plays[gait] + ".kfa")));
      }
    }
    Object& rider = *CreateObject(kClassPlayerTP, nullptr, root, "Rider");
    rider.ExecuteCommand(kCommandInitializeNewObject, nullptr);
    EXPECT_NE(static_cast<const SkinMesh&>(DressCharacter(rider, RiderAnimations())).HasAnimation("HorseGallop"), 0);
    Object& horse = *CreateObject(kClassHorse, nullptr, root, "Horse");
    horse.ExecuteCommand(kCommandInitializeNewObject, nullptr);
    auto& horseSkin = static_cast<SkinMesh&>(*horse.FindChildByClass(kClassSkinMesh));
    DressHorseSkin(horseSkin);
    // Its names carry the prefix the horse's skin mesh skips once linked.
    for (const char* plays : {"Horse_NoRider_Idle", "Horse_Walk", "Horse_Gallop", "Horse_Jump"}) {
      EXPECT_NE(horseSkin.HasAnimation(plays), 0) << plays;
    }
  };
  std::string error;
  ASSERT_TRUE(WriteSceneFiles(folder.Path() / "Data", scene, error)) << error;
}

}  // namespace
}  // namespace tge::test

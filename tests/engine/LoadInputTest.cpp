// Keys across the loads a game makes: a File's load and reload and the
// engine's Open each drop the input that waited, and a key held through
// one counts as up, with no release, until it is pressed again; the window
// system's repeats of the held key are no presses.
#include <SDL.h>

#include <string>

#include "tests/engine/EngineFrameFixture.h"

namespace tge::test {
namespace {

constexpr int kActionOk = 46;       // Return
constexpr int kActionForward = 1;   // W
constexpr int kActionTurn = 2;      // mouse x

class LoadInputTest : public EngineFrameTest {
 protected:
  void SetUp() override {
    EngineFrameTest::SetUp();
    GetEngineServices()->SetEventPump(&Pump());
    engine->GetEngineWorld().SetActive(true);
    Object& scratch = Add(*engine, "Scratch");
    Add(scratch, "Crate");
    ASSERT_TRUE(engine->GetServices().SaveObjectFile(scratch, "level.sac"));
    engine->GetServices().DeleteObject(scratch, false);
    AddFile(*engine, "Level", "level.sac");
  }
  void TearDown() override {
    GetEngineServices()->SetEventPump(nullptr);
    EngineFrameTest::TearDown();
  }

  // Pressed, released and value of one action of player 0.
  static std::tuple<int, int, float> Read(int action) {
    const EngineServices& services = *GetEngineServices();
    return {services.IsInputActionPressed(0, action), services.IsInputActionReleased(0, action),
            services.GetInputActionValue(0, action)};
  }
};

using Edges = std::tuple<int, int, float>;

TEST_F(LoadInputTest, AKeyHeldThroughALoadIsUpUntilPressedAgainAndWhatWaitedIsDropped) {
  const struct {
    const char* path;
    const char* load;
  } loads[] = {
      {"a File's FileOpen", "/Level.FileOpen(level.sac);"},
      {"a File's reload", "/Level.FileLoad();"},
      {"the engine's Open", "this.ATessaryOpen(level.sac);"},
  };
  for (const auto& load : loads) {
    SCOPED_TRACE(load.path);
    platform::PushKey(SDL_SCANCODE_RETURN, true);
    Frame();
    ASSERT_EQ(Read(kActionOk), Edges(1, 0, 1.0f));
    // Pressed and moved while the load runs, not yet read.
    platform::PushKey(SDL_SCANCODE_W, true);
    platform::PushMotion(0, 0, 40, 0);
    RunScriptText(*engine, load.load, nullptr);
    for (int repeat = 0; repeat < 3; ++repeat) {
      platform::PushKey(SDL_SCANCODE_RETURN, true, true);
      Frame();
      EXPECT_EQ(Read(kActionOk), Edges(0, 0, 0.0f)) << "repeat " << repeat;
      EXPECT_EQ(Read(kActionForward), Edges(0, 0, 0.0f));
      EXPECT_EQ(GetEngineServices()->GetInputActionValue(0, kActionTurn), 0.0f);
    }
    platform::PushKey(SDL_SCANCODE_RETURN, false);
    Frame();
    EXPECT_EQ(Read(kActionOk), Edges(0, 0, 0.0f));
    platform::PushKey(SDL_SCANCODE_RETURN, true);
    Frame();
    EXPECT_EQ(Read(kActionOk), Edges(1, 0, 1.0f));
    platform::PushKey(SDL_SCANCODE_RETURN, false);
    platform::PushKey(SDL_SCANCODE_W, false);
    Frame();
    Frame();
  }
}

}  // namespace
}  // namespace tge::test

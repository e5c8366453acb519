// The mistakes a game's author makes in scripts, each said in one line on
// standard error with the object, the event and the statement, once however
// often the script runs, and counted as a failure (a tool that ran it ends
// with a non-zero status). The statements around them run as before.
#include <cstdlib>
#include <functional>
#include <string>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ObjectRecords.h"
#include "core/script/Data.h"
#include "core/script/ScriptFaults.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/scene/effects/Collector.h"
#include "objects/scene/effects/LEEmitter.h"
#include "objects/ui/widgets/Text.h"
#include "objects/scene/effects/ParticleSystem.h"
#include "services/EngineServices.h"
#include "services/sound/SoundResource.h"
#include "services/sound/SoundSystem.h"
#include "tests/engine/EngineTestFixture.h"

namespace tge::test {
namespace {

const std::string kPlace = "Script: /Game/Crate, Check: \"";

class ScriptMistakesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game = &Add(*engine, "Game");
    crate = &Add(*game, "Crate", kClassMesh);
    Add(*game, "Score", kClassData).ExecuteCommand(Data::kAddData, nullptr);
    Add(*game, "Label", kClassText);
  }

  // Runs text on the Mesh three times as its script "Check", each run from
  // a crate without children (so a CreateObject makes no second child of
  // one name); what standard error received.
  std::string RunThrice(const std::string& text) {
    crate->SetUseScript(true);
    crate->GetScripts()->clear();
    crate->GetScripts()->push_back({"Check", text});
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
      crate->DetachChildren();
      crate->RunScript("Check", nullptr);
    }
    return ::testing::internal::GetCapturedStderr();
  }

  Object* game = nullptr;
  Object* crate = nullptr;
};

TEST_F(ScriptMistakesTest, EachMistakeIsSaidOnceWithItsPlace) {
  const std::string longName(200, 'a');
  const std::string longPath = "this" + std::string(1100, '/');
  struct Case {
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {"this.DoorOpen();",
       "this.DoorOpen()\": the object's type does not answer the command, so it does nothing: Mesh does not answer "
       "DoorOpen, a command of Door\n"},
      {"if ( this.GetDoorLocked() ) { this.SetActive(1); }",
       "if ( this.GetDoorLocked() ) \": the getter's object does not answer it, so its value is 0: Mesh does not "
       "answer GetDoorLocked, a command of Door\n"},
      {"this.SetScaleX(\"big\");",
       "this.SetScaleX(\"big\")\": an argument does not read as its type: \"big\" is not a Float: 0 is taken\n"},
      {"this.SetPosition(2, 1.5x, 3);",
       "this.SetPosition(2, 1.5x, 3)\": an argument does not read as its type: \"1.5x\" is not a Float: 1.5 is "
       "taken\n"},
      {"this.SetActive(3000000000);",
       "this.SetActive(3000000000)\": an argument does not read as its type: \"3000000000\" is past the whole "
       "numbers a script holds (-2147483648 to 2147483647): 2147483647 is taken\n"},
      {"this.SetActive(-2147483649);",
       "this.SetActive(-2147483649)\": an argument does not read as its type: \"-2147483649\" is past the whole "
       "numbers a script holds (-2147483648 to 2147483647): -2147483648 is taken\n"},
      {"this.SetActive(true);",
       "this.SetActive(true)\": the getter in its first argument cannot be called: no '.' after the getter's path (a "
       "word where a number goes is read as a getter)\n"},
      {"this.SetPosition(2, 1);",
       "this.SetPosition(2, 1)\": a value is missing: SetPosition takes 3 values (Vector3), 2 given; the rest are 0\n"},
      {"this.CreateObject(FX_CLSID_SA_LIGTH, Lamp2);",
       "this.CreateObject(FX_CLSID_SA_LIGTH, Lamp2)\": no such class: no type is named \"FX_CLSID_SA_LIGTH\"; nothing "
       "is made\n"},
      {"this.CreateObject(FX_CLSID_SA_MESH," + longName + ");",
       "this.CreateObject(FX_CLSID_SA_MESH," + longName.substr(0, 125) +
           "...\": the statement passes a limit of the language and is cut: a text of 200 characters is cut to "
           "127\n"},
      {"this.SetScaleX(/Game/Score.GetDataFloat(/Game/Score.GetDataFloat(Float)));",
       "this.SetScaleX(/Game/Score.GetDataFloat(/Game/Score.GetDataFloat(Float)))\": the statement passes a limit of "
       "the language and is cut: a getter in a getter's argument is not called: the language reads one getter "
       "deep\n"},
      {"/Game/Label.SetTextText(this.GetDataUInt(Next));",
       "/Game/Label.SetTextText(this.GetDataUInt(Next))\": a getter is not called where a text goes: "
       "\"this.GetDataUInt(Next\" is sent as its words (a getter's value goes only where numbers go)\n"},
      {longPath + ".SetActive(0);",
       longPath.substr(0, 160) + "...\": the statement passes a limit of the language and is cut: its object path "
                                 "is longer than 1023 characters\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::size_t faults = ScriptFaultCount();
    EXPECT_EQ(RunThrice(c.text), kPlace + c.line);
    EXPECT_EQ(ScriptFaultCount(), faults + 1);
  }
}

// Sent all the same: the mistake changes nothing of what the language does.
TEST_F(ScriptMistakesTest, MistakenStatementsStillDoWhatTheyDid) {
  RunThrice("this.SetScaleX(\"big\"); this.SetPosition(2, 1); this.CreateObject(FX_CLSID_SA_LIGTH, Lamp2);");
  EXPECT_EQ(crate->GetScale().x, 0);
  EXPECT_EQ(crate->GetPosition().x, 2);
  EXPECT_EQ(crate->GetPosition().z, 0);
  EXPECT_EQ(crate->FindChildByName("Lamp2"), nullptr);
}

// A stored script named like an event its type never raises is said when
// the object is loaded, with the path it has then; a Timer's keys and names
// of one's own are not.
TEST_F(ScriptMistakesTest, ScriptNamedLikeAnEventTheTypeDoesNotRaiseIsSaidAtLoad) {
  Object& clock = Add(*game, "Clock", kClassTimer);
  clock.SetUseScript(true);
  for (const char* name : {"OnTimerEnded", "OnTimerEnd", "OnTriggerEnter", "Fall", "OnGetHit_Head"}) {
    clock.GetScripts()->push_back({name, "this.SetActive(0);"});
  }
  ASSERT_TRUE(engine->SaveObjectFile(*game, "game.sac", true, false));
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(engine->LoadObjectFile(*engine, "game.sac"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Script: /Game/Clock, OnTimerEnded: the script is stored under a name like an event's, but Timer raises "
            "no event of that name, so it runs only when run by name\n"
            "Script: /Game/Clock, OnTriggerEnter: the script is stored under a name like an event's, but Timer "
            "raises no event of that name (Trigger does), so it runs only when run by name\n");
}

// One mistake stored at two places of a file (two rooms, each with a Timer
// "Guard" and a particle system asking for too large a pool) is said at
// each, by the path it has once loaded: what is found while the records are
// read as well as what is found once they stand in the tree.
TEST_F(ScriptMistakesTest, OneMistakeAtTwoPlacesOfALoadedFileIsSaidAtEach) {
  constexpr std::uint32_t kMarkedPool = 54321;
  constexpr std::uint32_t kTooLargePool = 100000;
  Object& level = Add(*game, "Level");
  for (const char* room : {"Cellar", "Attic"}) {
    Object& guard = Add(Add(level, room), "Guard", kClassTimer);
    guard.SetUseScript(true);
    guard.GetScripts()->push_back({"OnTimerEnded", "this.SetActive(0);"});
    std::uint32_t pool = kMarkedPool;
    Add(*guard.GetParent(), "Sparks", kClassParticleSystem).ExecuteCommand(ParticleSystem::kSetMaxParticles, &pool);
  }
  ASSERT_TRUE(engine->SaveObjectFile(level, "level.sac", false, false));
  std::string bytes = folder.ReadFile("level.sac");
  const std::string marked(reinterpret_cast<const char*>(&kMarkedPool), sizeof kMarkedPool);
  const std::string tooLarge(reinterpret_cast<const char*>(&kTooLargePool), sizeof kTooLargePool);
  for (std::size_t at = bytes.find(marked); at != std::string::npos; at = bytes.find(marked, at)) {
    bytes.replace(at, marked.size(), tooLarge);
  }
  folder.WriteFile("level.sac", bytes);
  File& file = AddFile(*game, "Loader", "level.sac");
  ::testing::internal::CaptureStderr();
  file.ExecuteCommand(File::kFileLoad, nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  for (const char* room : {"Cellar", "Attic"}) {
    const std::string place = std::string("/Game/Loader/") + room;
    for (const std::string& line :
         {"ParticleSystem " + place + "/Sparks: a pool of 100000 particles is cut to 65536\n",
          "Script: " + place + "/Guard, OnTimerEnded: the script is stored under a name like an event's"}) {
      EXPECT_NE(said.find(line), std::string::npos) << line << " in:\n" << said;
    }
  }
  EXPECT_EQ(said.find('"'), std::string::npos) << said;
}

// A File raises OnFileLoaded through all it loads, and a horse raises the
// transport events on whatever rides it: a script of any type waiting for
// them is no mistake and runs, in a room of thousands as in one object. A
// name nothing raises, or only its own File, is still said.
TEST_F(ScriptMistakesTest, EventsRaisedOnEveryTypeAreNoMistake) {
  constexpr int kRoomObjects = 5000;
  Object& room = Add(*game, "Room");
  for (int i = 0; i < kRoomObjects; ++i) {
    Object& thing = Add(room, "Thing" + std::to_string(i));
    thing.SetUseScript(true);
    thing.GetScripts()->push_back({"OnFileLoaded", "this.SetScaleX(2);"});
  }
  Object& rider = Add(room, "Rider", kClassMesh);
  rider.SetUseScript(true);
  for (const char* name : {"OnPlayerTPEnableExitTransport", "OnFileLoadedd", "OnFileUnloaded"}) {
    rider.GetScripts()->push_back({name, "this.SetActive(1);"});
  }
  ASSERT_TRUE(engine->SaveObjectFile(room, "room.sac", false, false));
  File& file = AddFile(*game, "Loader", "room.sac");
  ::testing::internal::CaptureStderr();
  file.ExecuteCommand(File::kFileLoad, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Script: /Game/Loader/Rider, OnFileLoadedd: the script is stored under a name like an event's, but Mesh raises no "
            "event of that name, so it runs only when run by name\n"
            "Script: /Game/Loader/Rider, OnFileUnloaded: the script is stored under a name like an event's, but Mesh raises no "
            "event of that name (File does), so it runs only when run by name\n");
  ASSERT_EQ(file.GetChildCount(), kRoomObjects + 1);
  int ran = 0;
  for (int i = 0; i < kRoomObjects; ++i) ran += file.GetChild(i)->GetScale().x == 2 ? 1 : 0;
  EXPECT_EQ(ran, kRoomObjects);
}

TEST_F(ScriptMistakesTest, GoodScriptsSayNothing) {
  EXPECT_EQ(RunThrice("this.SetPosition(1, 2.5, -3e1 ); this.SetScaleX(2); this.SetActive(1);"
                      "this.CreateObject(FX_CLSID_SA_LIGHT, Lamp); this.SetScaleX(/Game/Score.GetDataFloat(Float));"
                      "if ( this.GetActive() ) { this.SetActive(1); } this.SetName(Crate);"),
            "");
}

// What the engine lets through in the objects a game makes, as their rules
// say (a value kept or held in range, a name nothing answers to): each is
// said in one line naming the object, the value and what is allowed, once
// however often it recurs, whatever value it comes with. The services run with sound on the null output,
// so that a sound's file is looked for.
class ObjectMistakesTest : public EngineTest {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 1);
    ASSERT_TRUE(CreateEngineServices());
    EngineServices& services = *GetEngineServices();
    services.SetDataFolder(folder.Path().string() + "/");
    services.SetSoundSystem(std::make_unique<SoundSystem>());
    StartupSettings startup;
    startup.soundEnabled = 1;
    ASSERT_EQ(services.Initialize(&startup), 1);
    EngineTest::SetUp();
    game = &Add(*engine, "Game");
    Add(*game, "Crate", kClassMesh);
  }

  void TearDown() override {
    EngineTest::TearDown();
    DestroyEngineServices();
  }

  // An object of the class under Game, set up by script.
  Object& Made(int classId, const std::string& name, const std::string& setUp = {}) {
    Object& object = Add(*game, name, classId);
    if (!setUp.empty()) RunScriptText(object, setUp, nullptr);
    return object;
  }

  Object* game = nullptr;
};

TEST_F(ObjectMistakesTest, EachMistakeIsSaidOnceNamingTheObjectTheValueAndWhatIsAllowed) {
  const auto script = [](const std::string& text) {
    return [text](Object& object) { RunScriptText(object, text, nullptr); };
  };
  const std::string engineWav = folder.Path().string() + "/Data\\engine.wav";
  struct Case {
    int classId;
    std::string name;
    std::string setUp;
    std::function<void(Object&)> act;
    std::string line;
  };
  const Case cases[] = {
      // A new wrong value at every frame: the first is said.
      {kClassVehicle, "Car", "",
       [throttle = 7](Object& car) mutable {
         RunScriptText(car, "this.SetVehicleMovement(" + std::to_string(throttle++) + ");", nullptr);
       },
       "Vehicle /Game/Car: SetVehicleMovement 7 is outside -1 to 1; it is kept as it is\n"},
      {kClassVehicle, "Van", "", script("this.SetVehicleInputDevice(300);"),
       "Vehicle /Game/Van: SetVehicleInputDevice 300 is outside 0 to 257; it is kept as it is\n"},
      {kClassSlider, "Volume", "this.SetSliderMax(2);", script("this.SetSliderPosition(7);"),
       "Slider /Game/Volume: SetSliderPosition 7 is outside SliderMin 0 to SliderMax 2; it is kept as 2\n"},
      // Every property is checked against the range of its reference line,
      // kept or brought within as the type has it.
      {kClassCamera, "Eye", "", script("this.SetCameraViewport(9);"),
       "Camera /Game/Eye: SetCameraViewport 9 is outside 0 to 3; it is kept as 3\n"},
      {kClassTrigger, "Zone", "this.InitializeNewObject();", script("this.SetTriggerRadius(-2);"),
       "Trigger /Game/Zone: SetTriggerRadius -2 is outside 0 and up; it is kept as 0\n"},
      {kClassAIPlayer, "Guard", "", script("this.SetAIPlayerSensorFar(-5);"),
       "AIPlayer /Game/Guard: SetAIPlayerSensorFar -5 is outside 0 and up; it is kept as it is\n"},
      {kClassAIPlayerFPS, "Sentry", "", script("this.SetAIPlayerFPSSensorNear(-1);"),
       "AIPlayerFPS /Game/Sentry: SetAIPlayerFPSSensorNear -1 is outside 0 and up; it is kept as it is\n"},
      // A bound the line gives by its upper end alone, a negative count
      // sent as a Dword, and a setter that refuses the value: one line each.
      {kClassLookAt, "Gaze", "", script("this.SetLookAtEventLimitX(2);"),
       "LookAt /Game/Gaze: SetLookAtEventLimitX 2 is outside at most LookAtLimitX 1.5708; it is kept as 1.5708\n"},
      {kClassTrail, "Ribbon", "", script("this.SetTrailMaxSamples(-1);"),
       "Trail /Game/Ribbon: SetTrailMaxSamples -1 is outside 1 to 5999; it is kept as 1\n"},
      {kClassLEEmitter, "Sparks", "", script("this.SetLEMaxParticles(100001);"),
       "LEEmitter /Game/Sparks: SetLEMaxParticles 100001 is outside 1 to 100000; it is kept as 100\n"},
      // A path argument that names no object: the command gets none.
      {kClassAIPlayer, "Walker", "", script("this.AIPlayerBeginTaskWalkTo(/Game/Nowhere);"),
       "Script: /Game/Walker, script text: \"this.AIPlayerBeginTaskWalkTo(/Game/Nowhere)\": an object path among its "
       "arguments names no object, so the command gets none: \"/Game/Nowhere\" names none\n"},
      // A command that does nothing on purpose says what to use instead.
      {kClassSaveGame, "Saves", "", script("this.SaveGameLoad();"),
       "SaveGame /Game/Saves: SaveGameLoad: Does nothing: loading a saved game is not built. Keep what must last "
       "from run to run in objects under a File of the game's own (FileSave writes them, FileLoad reads them "
       "back).\n"},
      // A handler that fails says why, with the statement that sent it.
      {kClassText, "Note", "", script("this.TextShowNextPage();"),
       "Script: /Game/Note, script text: \"this.TextShowNextPage()\": the command failed: Text /Game/Note: "
       "TextShowNextPage: it shows its last page already\n"},
      {kClassSound, "Speaker", "this.AddSound(Engine);", script("this.SoundPlay(Engine);"),
       "Sound \"Engine\": cannot open its file " + engineWav + ": no such file\n"},
      {kClassTrigger, "Gate", "", [](Object& gate) { gate.ExecuteCommand(kCommandCreatePhysics, nullptr); },
       "Trigger /Game/Gate: has no shape (no geometry), so nothing can touch it and it notices nothing; "
       "InitializeNewObject gives it a sphere\n"},
      {kClassTextDialog, "Talk", "this.SetTextDialogDialog(Tlak);",
       [](Object& talk) { talk.ExecuteCommand(kCommandActionStartStep, nullptr); },
       "TextDialog /Game/Talk: the text database has no entry \"Tlak\" (TextDialogDialog), so it plays nothing\n"},
      {kClassObject, "Shelf", "", script("this.CreateObject(FX_CLSID_SA_LIGHT,Lamp);"),
       "Object /Game/Shelf: CreateObject makes a second child named \"Lamp\", which a path never reaches (it "
       "finds the first)\n"},
      {kClassMesh, "Box", "", script("this.SetName(Crate);"),
       "Mesh /Game/Box: SetName(Crate) names it like another child of its parent, so a path finds only the first "
       "of them\n"},
      {kClassSprite, "Logo", "", script("this.SetSpriteMaterial(LogoMatt);"),
       "Resource: the library has no Material \"LogoMatt\", asked for by /Game/Logo\n"},
  };
  auto sound = std::make_unique<SoundResource>();
  sound->SetName("Engine");
  sound->SetFileName("engine.wav");
  GetEngineServices()->GetResources().RegisterResource(std::move(sound));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& object = Made(c.classId, c.name, c.setUp);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) c.act(object);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
  }
}

// A file holding two objects of one name under one parent is said when it
// is loaded, with how many repeat; a large level of distinct names is not.
TEST_F(ObjectMistakesTest, RepeatedNamesInALoadedFileAreSaidOnce) {
  Object& room = Add(*game, "Room");
  Object& shelf = Add(room, "Shelf");
  for (const char* name : {"Jar", "Jar", "Jar", "Cup"}) Add(shelf, name);
  for (int i = 0; i < 2000; ++i) Add(room, "Thing" + std::to_string(i));
  ASSERT_TRUE(engine->SaveObjectFile(room, "room.sac", true, false));
  File& file = AddFile(*game, "Loader", "room.sac");
  ::testing::internal::CaptureStderr();
  file.ExecuteCommand(File::kFileLoad, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Object file " + folder.Path().string() + "/room.sac: two objects are named \"Jar\" under "
            "/Game/Loader/Room/Shelf; a path finds only the first (2 objects of the file repeat a sibling's name)\n");
}

// A handler's answer reaches whoever sent the command: 0 where it failed,
// through every type's dispatch to the caller.
TEST_F(ObjectMistakesTest, FailingCommandsAnswerZero) {
  struct Case {
    int classId;
    std::uint32_t id;
    std::uint32_t value;
  };
  const Case cases[] = {
      {kClassText, Text::kTextShowNextPage, 0},
      {kClassCollector, Collector::kSetCollectorCapacity, 1u << 30},
      {kClassLEEmitter, LEEmitter::kSetLEMaxParticles, 1u << 30},
      {kClassObject, kCommandPlayObjectRecording, 0},
  };
  ::testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Object& object = Made(c.classId, "Failing" + std::to_string(c.id));
    std::uint32_t value = c.value;
    std::string text;
    void* block = c.id == kCommandPlayObjectRecording ? static_cast<void*>(&text) : &value;
    EXPECT_EQ(object.ExecuteCommand(c.id, c.id == Text::kTextShowNextPage ? nullptr : block), 0);
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  for (const char* why : {"its last page already", "capacity 1073741824 is above", "1073741824 particles is above",
                          "PlayObjectRecording(): Error Opening File"}) {
    EXPECT_NE(said.find(why), std::string::npos) << why << " in:\n" << said;
  }
}

// The same objects made rightly say nothing.
TEST_F(ObjectMistakesTest, RightValuesSayNothing) {
  ::testing::internal::CaptureStderr();
  Made(kClassCamera, "Eye", "this.SetCameraViewport(3); this.SetCameraViewport(0);");
  Made(kClassAIPlayer, "Guard", "this.SetAIPlayerSensorFar(5); this.SetAIPlayerSensorNear(0);"
                                "this.AIPlayerBeginTaskWalkTo(/Game/Eye);");
  Made(kClassSlider, "Knob", "this.SetSliderMin(-5); this.SetSliderPosition(-5);");
  Made(kClassVehicle, "Car", "this.SetVehicleMovement(-1); this.SetVehicleSteering(0.5); "
                             "this.SetVehicleInputDevice(257); this.SetVehicleInputDevice(12);");
  Made(kClassSlider, "Volume", "this.SetSliderMax(2); this.SetSliderPosition(2); this.SetSliderPosition(0);");
  Made(kClassObject, "Shelf", "this.CreateObject(FX_CLSID_SA_LIGHT,Lamp); this.CreateObject(FX_CLSID_SA_LIGHT,Lamp2);"
                              "this.SetName(Shelf);");
  Object& gate = Made(kClassTrigger, "Gate");
  gate.ExecuteCommand(kCommandInitializeNewObject, nullptr);
  gate.ExecuteCommand(kCommandCreatePhysics, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace tge::test

// MovieFMV and InfoText: the play command's end event, the text properties
// through commands and scripts, and their shared file record.
#include <gtest/gtest.h>

#include <cstring>

#include "core/files/SerializeStream.h"
#include "core/script/Data.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/ui/InfoText.h"
#include "objects/ui/MovieFMV.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

// Runs a getter command that writes its text into a string.
std::string GetText(Object& object, std::uint32_t id) {
  std::string text;
  object.ExecuteCommand(id, &text);
  return text;
}

class MovieInfoTextTest : public EngineTest {
 protected:
  // A movie whose OnMovieFMVEnd script adds 1 to the counter Ends of a
  // Data object beside it.
  MovieFMV& AddCountingMovie() {
    // The Data object gets one entry named Ends, which the end script increases.
    auto& counter = static_cast<Data&>(Add(*engine, "Counter", kClassData));
    RunScriptText(counter, "this.AddData(); this.SetDataName(Ends);", nullptr);
    auto& movie = static_cast<MovieFMV&>(Add(*engine, "Movie", kClassMovieFMV));
    movie.SetUseScript(true);
    movie.GetScripts()->push_back(
        {"OnMovieFMVEnd", "parent/Counter.AddDataFloat(Ends, 1);", MovieFMV::kOnMovieFMVEnd, 0});
    movie.SetActive(true);
    counter_ = &counter;
    return movie;
  }

  float Ends() const {
    float value = 0;
    // Reads the first four bytes of the first entry as a float. AddCountingMovie must run first so
    // that counter_ is set.
    std::memcpy(&value, counter_->GetEntries().at(0).value.data(), sizeof value);
    return value;
  }

  Data* counter_ = nullptr;
};

TEST_F(MovieInfoTextTest, PlayRaisesTheEndOnceWhateverItIsGiven) {
  MovieFMV& movie = AddCountingMovie();
  movie.ExecuteCommand(MovieFMV::kMovieFMVPlay, nullptr);
  // Play raises the end once even with a null argument and an empty name.
  EXPECT_EQ(Ends(), 1.0f) << "empty name, no argument";
  Send(movie, MovieFMV::kMovieFMVPlay, "Intro");
  EXPECT_EQ(Ends(), 2.0f);
  RunScriptText(movie, "this.SetMovieFMVName(Intro); this.MovieFMVPlay(Anything);", nullptr);
  EXPECT_EQ(Ends(), 3.0f);
  // The play argument does not replace the stored name.
  EXPECT_EQ(GetText(movie, MovieFMV::kGetMovieFMVName), "Intro");
}

TEST_F(MovieInfoTextTest, PlayOnAnInactiveMovieRunsNoEndScript) {
  MovieFMV& movie = AddCountingMovie();
  movie.SetActive(false);
  movie.ExecuteCommand(MovieFMV::kMovieFMVPlay, nullptr);
  EXPECT_EQ(Ends(), 0.0f);
}

TEST_F(MovieInfoTextTest, TextsSurviveSaveLoadAndSaveByteForByte) {
  Object& info = Add(*engine, "Hint", kClassInfoText);
  RunScriptText(info, "this.SetInfoText(Press any key);", nullptr);
  EXPECT_EQ(GetText(info, InfoText::kGetInfoText), "Press any key");
  Object& movie = Add(*engine, "Cut", kClassMovieFMV);
  Send(movie, MovieFMV::kSetMovieFMVName, "Ending");
  // Only the engine's two children are saved, so loading puts exactly those two under Holder, in
  // the same order.
  ASSERT_TRUE(engine->SaveObjectFile(*engine, "texts.sac", false, false));

  Object& holder = Add(*engine, "Holder");
  ASSERT_TRUE(engine->LoadObjectFile(holder, "texts.sac"));
  ASSERT_EQ(holder.GetChildCount(), 2);
  EXPECT_EQ(GetText(*holder.GetChild(0), InfoText::kGetInfoText), "Press any key");
  EXPECT_EQ(GetText(*holder.GetChild(1), MovieFMV::kGetMovieFMVName), "Ending");
  ASSERT_TRUE(engine->SaveObjectFile(holder, "again.sac", false, false));
  // Saving the loaded copies gives a file byte-for-byte equal to the first.
  EXPECT_EQ(folder.ReadFile("again.sac"), folder.ReadFile("texts.sac"));
}

TEST_F(MovieInfoTextTest, RecordsOlderThanVersionOneLoadAnEmptyText) {
  struct Case {
    int classId;
    std::uint32_t setText, getText;
  };
  const Case cases[] = {{kClassInfoText, InfoText::kSetInfoText, InfoText::kGetInfoText},
                        {kClassMovieFMV, MovieFMV::kSetMovieFMVName, MovieFMV::kGetMovieFMVName}};
  for (const auto& [classId, setText, getText] : cases) {
    Object& object = Add(*engine, "Old", classId);
    Send(object, setText, "Lost");
    // The 1024-byte buffer is cut down to the written length, so the reader sees only the record.
    std::vector<std::uint8_t> bytes(1024);
    SerializeStream out;
    ASSERT_TRUE(out.OpenMemoryBuffer(bytes.size(), "wb", bytes.data()));
    // Version 0 comes before the text was saved.
    out.SetVersion(0);
    ASSERT_TRUE(object.Serialize(out));
    bytes.resize(std::size_t(out.Tell()));

    std::unique_ptr<Object> loaded = CreateObject(classId, nullptr, nullptr);
    SerializeStream in;
    ASSERT_TRUE(in.OpenMemoryBuffer(bytes.size(), "rb", bytes.data()));
    in.SetVersion(0);
    ASSERT_TRUE(loaded->Serialize(in));
    // The reader must use up exactly the bytes that were written.
    EXPECT_EQ(in.Tell(), std::int64_t(bytes.size())) << classId;
    EXPECT_EQ(GetText(*loaded, getText), "") << classId;
  }
}

}  // namespace
}  // namespace tge::test

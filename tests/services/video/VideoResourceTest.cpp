// Video resources on the recording device: the texture they put into their
// material, the pictures the services' frame uploads into it by a clock the
// test steps, what Unload gives back, the files and materials refused, and
// the library record.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/TextureResource.h"
#include "services/video/VideoResource.h"
#include "tests/services/TestBytes.h"
#include "tests/services/render/RecordingRenderDevice.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestMovieFile.h"
#include "tests/support/WaitFor.h"

namespace tge {
namespace {

using test::kMovieBlue;
using test::kMovieRed;
using test::kMovieTolerance;

// The threads of the process. ThreadSanitizer starts a helper thread of its
// own with the first thread the program makes: one made and joined first
// has it counted before the test counts.
std::size_t ThreadCount() {
  // A thread is made and joined before the count, so that count and every later one already
  // include the sanitizer's helper.
  std::thread([] {}).join();
  // /proc/self/task holds one entry per thread of this process, so this count works on Linux only.
  return std::size_t(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                   std::filesystem::directory_iterator()));
}

// Each test gets fresh services on the recording device and a new data folder holding the test
// movie. It also gets a material "Screen" whose only texture entry is "Poster", and a video
// "Intro" that shows itself through that material.
class VideoResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device is placed in its slot before Initialize, which is told to enable it.
    services_.SetSubsystem(ServiceSlot::kRenderDevice,
                           std::make_unique<RenderDevice>(test::RecordingRenderDevice::MakeBackend({})));
    StartupSettings settings = test::RecordingRenderDevice::Windowed();
    settings.renderDeviceEnabled = 1;
    ASSERT_EQ(services_.Initialize(&settings), 1) << GetErrorMessage();
    services_.SetDataFolder(folder_.Folder());
    // The clock goes in before any Load, so playback time moves only when a test sets clock_.
    services_.GetVideoTextures().SetClock(clock_);
    ASSERT_FALSE(test::TestMoviePath().empty());
    std::filesystem::copy_file(test::TestMoviePath(), folder_.Path("Data/movie.mpg"));
    material_ = Register<MaterialResource>(kMaterialResource, "Screen");
    original_ = Register<TextureResource>(kTextureResource, "Poster");
    // This single entry is what a Load replaces with the video's texture and what Unload must
    // restore.
    material_->textures = {original_};
    video_ = Register<VideoResource>(kVideoResource, "Intro");
    video_->SetFileName("movie.mpg");
    video_->material = material_;
  }

  // The static_cast is unchecked, so the type id must match T. The returned pointer stays valid
  // because the database now owns the resource.
  template <class T>
  T* Register(int type, const std::string& name) {
    std::unique_ptr<Resource> resource = services_.GetResources().CreateResource(type);
    resource->SetName(name);
    auto* typed = static_cast<T*>(resource.get());
    services_.GetResources().RegisterResource(std::move(resource));
    return typed;
  }

  std::uint32_t TexturePixel(int x, int y) const {
    auto* texture = static_cast<TextureResource*>(video_->GetVideoTexture());
    const std::vector<std::uint8_t> image = texture->GetTexture()->ReadImage(0);
    // Four bytes per pixel, row by row. For example, pixel (1, 1) of the 64-wide texture starts at
    // byte (64 + 1) * 4 = 260.
    const std::size_t at = (std::size_t(y) * texture->width + std::size_t(x)) * 4;
    // The four bytes are packed with the first in the low 8 bits and the fourth in the high 8.
    return std::uint32_t(image[at]) | std::uint32_t(image[at + 1]) << 8 | std::uint32_t(image[at + 2]) << 16 |
           std::uint32_t(image[at + 3]) << 24;
  }

  // Runs frames until the texture's top rows show `top` and its bottom rows
  // `bottom`; false only when the player hangs.
  bool FramesUntil(std::uint32_t top, std::uint32_t bottom) {
    return test::WaitFor([&] {
      // Each try runs one whole frame, since the frame uploads the picture due by the clock;
      // EndFrame is called only when BeginFrame succeeds.
      if (services_.BeginFrame()) services_.EndFrame();
      // (1, 1) lies in the top rows and (62, 46) in the bottom rows of the 64 by 48 texture.
      return test::NearArgb(TexturePixel(1, 1), top, kMovieTolerance) &&
             test::NearArgb(TexturePixel(62, 46), bottom, kMovieTolerance);
    });
  }

  test::TempDataFolder folder_;
  EngineServices services_;
  std::shared_ptr<test::ManualClock> clock_ = std::make_shared<test::ManualClock>();
  MaterialResource* material_ = nullptr;
  TextureResource* original_ = nullptr;
  VideoResource* video_ = nullptr;
};

TEST_F(VideoResourceTest, PlaysIntoItsMaterialByTheClockAndGivesTheEntryBack) {
  // This is counted before Load, so the final comparison shows that Unload leaves no thread of the
  // player behind.
  const std::size_t threadsBefore = ThreadCount();
  ASSERT_EQ(video_->Load(), 1) << GetErrorMessage();
  // A second Load of a loaded video also succeeds.
  EXPECT_EQ(video_->Load(), 1);
  EXPECT_NEAR(video_->length, 1.0f, 0.04f);
  auto* texture = static_cast<TextureResource*>(video_->GetVideoTexture());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(material_->textures[0], texture);
  EXPECT_EQ(texture->width, 64);
  EXPECT_EQ(texture->height, 48);
  EXPECT_EQ(services_.GetVideoTextures().GetPlayingCount(), 1u);

  EXPECT_TRUE(FramesUntil(kMovieRed, kMovieBlue));
  // At 0.6 the movie is past its first half. At 1.05 it is past its length of about 1 s, and the
  // first-half picture coming back shows that playback starts over.
  clock_->Set(0.6);
  EXPECT_TRUE(FramesUntil(kMovieBlue, kMovieRed));
  clock_->Set(1.05);
  EXPECT_TRUE(FramesUntil(kMovieRed, kMovieBlue));

  EXPECT_EQ(video_->Unload(), 1);
  EXPECT_EQ(material_->textures[0], original_);
  EXPECT_EQ(video_->GetVideoTexture(), nullptr);
  EXPECT_FALSE(video_->IsPlaying());
  EXPECT_EQ(services_.GetVideoTextures().GetPlayingCount(), 0u);
  EXPECT_EQ(ThreadCount(), threadsBefore);
}

TEST_F(VideoResourceTest, ServicesShutdownStopsAPlayingVideo) {
  const std::size_t threadsBefore = ThreadCount();
  ASSERT_EQ(video_->Load(), 1) << GetErrorMessage();
  // Shutdown, with the video still loaded, must stop its thread as well.
  services_.Shutdown();
  EXPECT_EQ(ThreadCount(), threadsBefore);
}

TEST_F(VideoResourceTest, RefusedFilesAndMaterialsLeaveNothingPlaying) {
  // This is a well-formed sound file: readable, but not a movie.
  folder_.Write("Data/tone.wav", test::Bytes()
                                     .Raw("RIFF", 4).U32(40).Raw("WAVEfmt ", 8).U32(16).U16(1).U16(1)
                                     .U32(22050).U32(44100).U16(2).U16(16).Raw("data", 4).U32(4).U32(0)
                                     .data);
  std::vector<std::uint8_t> noise(4096);
  // The bytes are the same on every run: byte 0 is 13, byte 1 is (7919 + 13) % 251 = 151.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t((i * 7919 + 13) % 251);
  folder_.Write("Data/noise.mpg", noise);
  // Bare has no texture entries at all, unlike Screen.
  MaterialResource* bare = Register<MaterialResource>(kMaterialResource, "Bare");
  const std::string noEntry = "Video Intro: its material has no texture entry";
  struct Case {
    const char* name;
    const char* file;
    Resource* material;
    std::string message;
  };
  // The three bad files share one message. A missing material is reported with the same message as
  // a material without an entry.
  const Case cases[] = {{"missing file", "gone.mpg", material_, "Render File"},
                        {"wave file", "tone.wav", material_, "Render File"},
                        {"random bytes", "noise.mpg", material_, "Render File"},
                        {"no texture entry", "movie.mpg", bare, noEntry},
                        {"missing material", "movie.mpg", nullptr, noEntry}};
  for (const Case& c : cases) {
    video_->SetFileName(c.file);
    video_->material = c.material;
    // Clearing first means the message checked comes from this Load alone.
    ClearErrorMessage();
    EXPECT_EQ(video_->Load(), 0) << c.name;
    EXPECT_EQ(GetErrorMessage(), c.message) << c.name;
    EXPECT_FALSE(video_->IsPlaying()) << c.name;
    // A refused Load leaves both materials exactly as they were.
    EXPECT_EQ(material_->textures[0], original_) << c.name;
    EXPECT_TRUE(bare->textures.empty()) << c.name;
  }
  EXPECT_EQ(services_.GetVideoTextures().GetPlayingCount(), 0u);
}

TEST_F(VideoResourceTest, ASecondVideoCannotTakeTheEntryOfAPlayingOne) {
  ASSERT_EQ(video_->Load(), 1) << GetErrorMessage();
  auto* second = Register<VideoResource>(kVideoResource, "Again");
  second->SetFileName("movie.mpg");
  second->material = material_;
  // The material's entry already holds Intro's texture, so a second video is refused and Intro
  // keeps the entry.
  EXPECT_EQ(second->Load(), 0);
  EXPECT_STREQ(GetErrorMessage(), "Video Again: its material shows video Intro already");
  EXPECT_EQ(material_->textures[0], video_->GetVideoTexture());
  // Unload gives back the poster, not anything from the refused second video.
  video_->Unload();
  EXPECT_EQ(material_->textures[0], original_);
}

TEST(VideoResourceLibrary, RecordKeepsLengthAndMaterial) {
  test::TempDataFolder folder;
  const std::string path = folder.Folder() + "Data\\Library.sli";
  {
    // The writing services live in this block, so they are gone before the second set reads the
    // library.
    EngineServices services;
    ResourceDatabase& db = services.GetResources();
    std::unique_ptr<Resource> material = db.CreateResource(kMaterialResource);
    material->SetName("Screen");
    Resource* screen = material.get();
    db.RegisterResource(std::move(material));
    std::unique_ptr<Resource> video = db.CreateResource(kVideoResource);
    video->SetName("Intro");
    video->SetFileName("intro.mpg");
    // The length is set by hand and nothing is loaded, so intro.mpg need not exist.
    static_cast<VideoResource*>(video.get())->length = 12.5f;
    static_cast<VideoResource*>(video.get())->material = screen;
    db.RegisterResource(std::move(video));
    ASSERT_EQ(services.SerializeLibrary(path, 0), 1) << GetErrorMessage();
  }
  EngineServices services;
  // Passing 1 reads the library that passing 0 wrote above.
  ASSERT_EQ(services.SerializeLibrary(path, 1), 1) << GetErrorMessage();
  auto* video = ResourceCast<VideoResource>(services.GetResources().LookupResource("Intro", kVideoResource));
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->GetFileName(), "intro.mpg");
  EXPECT_FLOAT_EQ(video->length, 12.5f);
  // The material comes back as a link to the Screen resource the library recreated.
  EXPECT_EQ(video->material, services.GetResources().LookupResource("Screen", kMaterialResource));
}

}  // namespace
}  // namespace tge

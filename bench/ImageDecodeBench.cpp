// The worst a small image file costs each image decoder, and the texture
// path: files that claim far more pixels than their bytes hold, and the
// largest each decoder accepts from 64 KB. Each case runs once in a child
// process of its own, which reports its CPU time and its peak memory over
// what it held before the decoder ran (libpng's and libjpeg's own buffers
// included). Run from a Release build; a case a decoder accepts is marked.
// An argument runs only the cases whose names hold it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/TextureLoader.h"
#include "platform/image/Image.h"
#include "tests/platform/image/HostileImages.h"

namespace {

using namespace tge;
using image::test::BlankPng;
using image::test::EmptyProgressiveJpeg;
using image::test::EmptyRunLengthBmp;

constexpr std::size_t kSmallFile = 64 * 1024;

struct Case {
  std::string name;
  std::vector<std::uint8_t> file;
  bool texture = false;  // through the texture path of a device that takes 4096 x 4096
};

bool DecodeFile(const Case& c) {
  std::string error;
  if (!c.texture) {
    image::Image picture;
    return image::DecodeImage(c.file, picture, error);
  }
  gfx::RecordingDevice device;
  std::unique_ptr<gfx::Texture> texture;
  return gfx::LoadTextureFromMemory(device, c.file, gfx::TextureRequest{}, &texture, error) == gfx::Result::kOk;
}

// A progressive JPEG made exactly kSmallFile bytes long by its comment.
std::vector<std::uint8_t> SmallFileJpeg(std::uint16_t side, std::uint8_t components, int scans) {
  const std::size_t bare = EmptyProgressiveJpeg(side, side, components, scans).size();
  return EmptyProgressiveJpeg(side, side, components, scans, std::uint16_t(kSmallFile - bare - 4));
}

std::vector<Case> Cases() {
  return {
      {"JPEG 8192 x 8192 grey, 1 scan", EmptyProgressiveJpeg(8192, 8192, 1, 1)},
      {"JPEG 8192 x 8192 grey, 5,000 scans", EmptyProgressiveJpeg(8192, 8192, 1, 5000)},
      {"JPEG 8192 x 8192 three components, 1 scan", EmptyProgressiveJpeg(8192, 8192, 3, 1)},
      {"JPEG 2896 x 2896 grey, 100 scans, 64 KB", SmallFileJpeg(2896, 1, 100)},
      {"JPEG 2896 x 2896 grey, 6,000 scans, 64 KB", SmallFileJpeg(2896, 1, 6000)},
      {"JPEG 1672 x 1672 three components, 100 scans, 64 KB", SmallFileJpeg(1672, 3, 100)},
      {"BMP run-length 8192 x 8192, end at once", EmptyRunLengthBmp(8192, 8192)},
      {"BMP run-length 4096 x 2040, end at once, 64 KB", EmptyRunLengthBmp(4096, 2040, 0, 0, kSmallFile - 60)},
      {"PNG 16384 x 4096 at 1 bit", BlankPng(16384, 4096, 1)},
      {"PNG 16384 x 4096 at 1 bit, junk data", BlankPng(16384, 4096, 1, 0, 8192)},
      {"PNG 4096 x 4096 RGBA, blank", BlankPng(4096, 4096, 8, 6)},
      {"PNG 2800 x 2800 RGBA, nearly blank", BlankPng(2800, 2800, 8, 6, 0, 31500)},
      {"PNG 2048 x 2048 at 1 bit", BlankPng(2048, 2048, 1)},
      {"texture: BMP run-length 12036 x 4099", EmptyRunLengthBmp(12036, 4099, 255, 255), true},
      {"texture: JPEG 8192 x 8192 grey, 1 scan", EmptyProgressiveJpeg(8192, 8192, 1, 1), true},
  };
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Figures {
  bool accepted;
  double seconds;
  long peakKilobytes;
};

// Runs the case in a child; false when the child did not report.
bool Measure(const Case& c, Figures& figures) {
  int channel[2];
  if (pipe(channel) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const long peakBefore = PeakKilobytes();
    const double start = CpuSeconds();
    Figures measured{DecodeFile(c), 0, 0};
    measured.seconds = CpuSeconds() - start;
    measured.peakKilobytes = PeakKilobytes() - peakBefore;
    const bool written = write(channel[1], &measured, sizeof measured) == sizeof measured;
    _exit(written ? 0 : 1);
  }
  close(channel[1]);
  const bool read = child > 0 && ::read(channel[0], &figures, sizeof figures) == sizeof figures;
  close(channel[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  std::printf("%-52s %9s %9s %8s %10s\n", "case", "bytes", "result", "CPU s", "peak MB");
  for (const Case& c : Cases()) {
    if (c.name.find(only) == std::string::npos) continue;
    Figures figures{};
    if (!Measure(c, figures)) {
      std::printf("%-52s %9zu   did not report\n", c.name.c_str(), c.file.size());
      continue;
    }
    std::printf("%-52s %9zu %9s %8.3f %10.1f\n", c.name.c_str(), c.file.size(),
                figures.accepted ? "decoded" : "refused", figures.seconds, double(figures.peakKilobytes) / 1024.0);
    std::fflush(stdout);
  }
  return 0;
}

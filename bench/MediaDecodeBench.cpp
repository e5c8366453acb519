// The worst cases of the movie reader and the streamed WAVE header reader,
// each run in a child process of its own so that its CPU time and its peak
// memory are its own: movies whose pictures are far larger than their
// files, the largest picture a small file may hold played through, and
// WAVE files of 200 MB whose chunks before the data, or whose lack of a
// RIFF header, the header reader must not read.
//
//   MediaDecodeBench [FOLDER]   (the cases' files are written there; /tmp by default)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"
#include "core/files/SerializeStream.h"
#include "platform/video/MediaFile.h"
#include "services/sound/SoundStream.h"
#include "tests/support/SparseH264.h"

namespace {

using namespace tge;

struct Case {
  std::string name;
  std::string path;
  std::function<int(const std::string&)> run;  // what it decoded
};

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Opens the movie and decodes up to `limit` pictures; the count, or -1
// when refused.
int PlayMovie(const std::string& path, int limit) {
  std::string error;
  auto file = video::MediaFile::Open(path, true, error);
  if (!file) return -1;
  video::VideoFrame frame;
  int pictures = 0;
  while (pictures < limit && file->NextFrame(frame)) ++pictures;
  return pictures;
}

int ReadWaveHeader(const std::string& path) {
  SerializeStream file;
  file.SetFileSystem(GetDiskFileSystem());
  audio::WaveFile wave;
  return file.Open(path, "rb") && SoundStream::ReadHeader(file, path, wave) ? 1 : -1;
}

// A WAVE file whose data follows a `junkBytes` chunk, the chunk's bytes a
// hole in the file.
void WriteLongWave(const std::string& path, std::uint32_t junkBytes, bool riff) {
  std::vector<std::uint8_t> head = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'J', 'U', 'N', 'K'};
  if (!riff) head[0] = 'X';
  for (int i = 0; i < 4; ++i) head.push_back(std::uint8_t(junkBytes >> (8 * i)));
  WriteBytes(path, head);
  std::filesystem::resize_file(path, head.size() + junkBytes);
  const std::uint8_t tail[] = {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0,
                               1, 0, 8, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0, 0x80, 0x80, 0x80, 0x80};
  std::ofstream(path, std::ios::binary | std::ios::app).write(reinterpret_cast<const char*>(tail), sizeof tail);
}

std::vector<Case> Cases(const std::filesystem::path& folder) {
  std::vector<Case> cases;
  auto movie = [&](const std::string& name, int width, int height, int pictures, int played) {
    const std::string path = (folder / (std::to_string(cases.size()) + ".h264")).string();
    WriteBytes(path, tools::SparseH264(width, height, pictures));
    cases.push_back({name, path, [played](const std::string& at) { return PlayMovie(at, played); }});
  };
  constexpr int kAll = 1 << 30;
  movie("h264 16384x8192, 9 pictures", 16384, 8192, 9, kAll);
  movie("h264 8192x8192, 9 pictures", 8192, 8192, 9, kAll);
  movie("h264 16384x16000, 9 pictures", 16384, 16000, 9, kAll);
  movie("h264 1920x1088, 9 pictures", 1920, 1088, 9, kAll);
  // As many pictures as 64 KB holds: the first, then all of them.
  movie("h264 1920x1088 in 64 KB, first picture", 1920, 1088, 64 * 1024 / 27, 1);
  movie("h264 1920x1088 in 64 KB, every picture", 1920, 1088, 64 * 1024 / 27, kAll);
  const std::string wave = (folder / "long.wav").string(), notRiff = (folder / "not_riff.wav").string();
  WriteLongWave(wave, 200u << 20, true);
  WriteLongWave(notRiff, 200u << 20, false);
  cases.push_back({"WAVE header after a 200 MB chunk", wave, ReadWaveHeader});
  cases.push_back({"WAVE header of a 200 MB non-RIFF file", notRiff, ReadWaveHeader});
  cases.push_back({"nothing (the program's own cost)", "", [](const std::string&) { return 0; }});
  return cases;
}

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

void Measure(const Case& c) {
  const pid_t child = fork();
  if (child == 0) _exit(c.run(c.path) < 0 ? 1 : 0);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const std::uintmax_t bytes = c.path.empty() ? 0 : std::filesystem::file_size(c.path);
  std::printf("%-40s %10ju bytes  %-9s CPU %7.3f s  peak %7.1f MB\n", c.name.c_str(), bytes,
              WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "accepted" : "refused",
              Seconds(usage.ru_utime) + Seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      std::filesystem::path(argc > 1 ? argv[1] : "/tmp") / ("tge-media-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (const Case& c : Cases(folder)) Measure(c);
  std::filesystem::remove_all(folder);
  return 0;
}

// The test movie (tests/support/VideoFixture.h) written once per test program into
// a temporary folder of its own, and the colour probes its pictures are checked with.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/VideoFixture.h"

namespace tge::test {

constexpr std::uint32_t kMovieRed = 0xFFFF0000;
constexpr std::uint32_t kMovieBlue = 0xFF0000FF;
// Compression shifts flat colours a little.
constexpr int kMovieTolerance = 24;

// The path of the one-second movie; empty (with a test failure) when it
// cannot be written.
inline const std::string& TestMoviePath() {
  static const testing::TempFolder folder("movie");
  static const std::string path = [] {
    const std::string file = folder / "movie.mpg";
    std::string error;
    if (tools::WriteTestMovie(file, tools::TestMovie{}, error)) return file;
    ADD_FAILURE() << "test movie: " << error;
    return std::string();
  }();
  return path;
}

}  // namespace tge::test

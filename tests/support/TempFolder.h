// A fresh folder under the system's temporary directory for one test, removed
// with everything in it when the test ends. Every test that puts a file in a
// shared place makes it here: the folder is made by mkdtemp, so its name is
// new on the machine, and runs of the same tests at once (a test repeated in
// parallel, two checkouts' builds) never meet. The test's name and the
// process id in the name only say whose it is.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tge::testing {

class TempFolder {
 public:
  // Named after the running test.
  TempFolder() : TempFolder(CurrentTestName()) {}
  explicit TempFolder(std::string label) {
    for (char& c : label) {
      if (c == '/') c = '_';
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("tge-" + label + "-" + std::to_string(::getpid()) + "-XXXXXX"))
            .string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder could be made: " << pattern;
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

  // Writes a file below the folder, making its folders.
  void WriteFile(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  static std::string CurrentTestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? std::string(test->test_suite_name()) + "-" + test->name() : "test";
  }

  std::filesystem::path path_;
};

}  // namespace tge::testing

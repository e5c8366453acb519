// Builds little-endian test files field by field, and a temporary data
// folder ("<folder>/Data/") the resources load their files from.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace tge::test {

class Bytes {
 public:
  Bytes& U32(std::uint32_t v) { return Raw(&v, 4); }
  Bytes& I32(std::int32_t v) { return Raw(&v, 4); }
  Bytes& F32(float v) { return Raw(&v, 4); }
  Bytes& U16(std::uint16_t v) { return Raw(&v, 2); }
  Bytes& Str(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    return Raw(s.data(), s.size());
  }
  Bytes& Raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    data.insert(data.end(), b, b + n);
    return *this;
  }
  std::vector<std::uint8_t> data;
};

class TempDataFolder {
 public:
  TempDataFolder() { std::filesystem::create_directories(root_.Path() / "Data"); }

  // The data folder as the engine names it: ends in a separator.
  std::string Folder() const { return root_.Path().string() + "/"; }
  std::filesystem::path Path(const std::string& relative) const { return root_.Path() / relative; }
  void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    root_.WriteFile(relative, std::string(bytes.begin(), bytes.end()));
  }
  std::vector<std::uint8_t> Read(const std::string& relative) const {
    const std::string bytes = root_.ReadFile(relative);
    return {bytes.begin(), bytes.end()};
  }

 private:
  testing::TempFolder root_;
};

}  // namespace tge::test

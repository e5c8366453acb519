#include "core/script/DataNames.h"

#include "core/script/Data.h"

namespace tge {

void DataNames::Added(const std::string& name, std::int32_t index) {
  if (!stale_) indices_[name].insert(index);
}

void DataNames::Renamed(std::int32_t index, const std::string& from, const std::string& to) {
  if (stale_ || from == to) return;
  if (const auto found = indices_.find(from); found != indices_.end()) {
    found->second.erase(index);
    if (found->second.empty()) indices_.erase(found);
  }
  indices_[to].insert(index);
}

std::int32_t DataNames::Find(std::string_view name, const std::vector<DataEntry>& entries) {
  if (entries.size() <= kScannedEntries) {
    stale_ = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].name == name) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  if (stale_) {
    indices_.clear();
    stale_ = false;
    for (std::size_t i = 0; i < entries.size(); ++i) Added(entries[i].name, static_cast<std::int32_t>(i));
  }
  const auto found = indices_.find(name);
  return found != indices_.end() ? *found->second.begin() : -1;
}

}  // namespace tge

// A counted list of records in an object file: the count (u32), then each
// record's fields as `fields` serialises them. On load the count is checked
// against the bytes left (each record takes at least minRecordBytes) and
// the list is replaced only once every record has been read, so a refused
// file leaves the list as it was.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "core/files/SerializeStream.h"
#include "core/object/ChargedList.h"
#include "services/resources/Resource.h"

namespace tge {

namespace serialize_records {

template <class Record>
Record& Written(std::vector<Record>& records, std::size_t index) {
  return records[index];
}
template <class Record>
Record& Written(ChargedList<Record>& records, std::size_t index) {
  return records.Fixed(index);
}
template <class Record>
void Replace(std::vector<Record>& records, std::vector<Record>&& loaded) {
  records = std::move(loaded);
}
// What a file brings is charged, never refused.
template <class Record>
void Replace(ChargedList<Record>& records, std::vector<Record>&& loaded) {
  records.AssignLoaded(std::move(loaded));
}

}  // namespace serialize_records

// records is a std::vector or a ChargedList of Record.
template <class Records, class Fields>
bool SerializeRecords(SerializeStream& stream, Records& records, std::uint64_t minRecordBytes, Fields fields) {
  using Record = typename Records::value_type;
  auto count = static_cast<std::uint32_t>(records.size());
  stream.Serialize(count);
  if (stream.IsWriting()) {
    for (std::size_t i = 0; i < records.size(); ++i) fields(serialize_records::Written(records, i));
    return !stream.Failed();
  }
  if (stream.Failed() || !CountFitsStream(stream, count, minRecordBytes)) {
    stream.MarkFailed();
    return false;
  }
  std::vector<Record> loaded(count);
  for (Record& record : loaded) fields(record);
  if (stream.Failed()) return false;
  serialize_records::Replace(records, std::move(loaded));
  return true;
}

}  // namespace tge

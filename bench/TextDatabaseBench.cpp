// Reading a text database from memory whose nodes form one chain, listed
// deepest first: the shape that makes a check of every node's way to the
// root cost the square of the count. Reports nodes per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "services/TextDatabase.h"

namespace {

void Put(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutString(std::vector<std::uint8_t>& bytes, const std::string& text) {
  Put(bytes, static_cast<std::uint32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

std::vector<std::uint8_t> Chain(std::uint32_t count) {
  std::vector<std::uint8_t> bytes;
  Put(bytes, 1);
  Put(bytes, count);
  for (std::uint32_t i = 0; i < count; ++i) {
    Put(bytes, i + 1 < count ? i + 1 : 0xFFFFFFFFu);
    Put(bytes, i);
    PutString(bytes, "Node" + std::to_string(i));
    PutString(bytes, "A line of text of a conversation");
  }
  return bytes;
}

void BM_ReadTextDatabaseChain(benchmark::State& state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  const std::vector<std::uint8_t> bytes = Chain(count);
  for (auto _ : state) {
    tge::TextDatabase database;
    if (!database.ReadMemory(bytes.data(), bytes.size())) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(database.GetNodeCount());
  }
  state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
}
BENCHMARK(BM_ReadTextDatabaseChain)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

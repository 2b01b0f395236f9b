// JSON parse and print throughput on a generated setup-like answer of about 5 MB (translations,
// building configurations, a city), side by side with nlohmann::json on the same text when it is found.
// Also reports the peak heap bytes each parser holds per input byte. Ratios are printed at the end.
//   bench_json --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "bench/BenchDocument.h"
#include "foundation/json/JsonValue.h"

#ifdef HAVE_NLOHMANN_JSON
#include <nlohmann/json.hpp>
#endif

// ---- heap accounting: current and peak bytes, so a parse's peak footprint can be read ----
// Kept out of line: inlined into the library's callers, GCC would take the size header for a mismatched
// new/free pair at -O3.
namespace {
std::atomic<std::size_t> gCurrent{0};
std::atomic<std::size_t> gPeak{0};
}  // namespace

__attribute__((noinline)) void* operator new(std::size_t size) {
  void* p = std::malloc(size + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = size;
  const std::size_t now = gCurrent.fetch_add(size, std::memory_order_relaxed) + size;
  std::size_t peak = gPeak.load(std::memory_order_relaxed);
  while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return static_cast<char*>(p) + 16;
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - 16;
  gCurrent.fetch_sub(*reinterpret_cast<std::size_t*>(base), std::memory_order_relaxed);
  std::free(base);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using bench::Document;
using Engine::JsonObject;

template <class F>
void MeasurePeak(benchmark::State& state, F&& parseOnce) {
  const std::size_t before = gCurrent.load();
  gPeak.store(before);
  parseOnce();
  state.counters["peak_bytes_per_input_byte"] =
      static_cast<double>(gPeak.load() - before) / static_cast<double>(Document().size());
}

void BM_ParseOurs(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    auto object = JsonObject::Parse(text);
    benchmark::DoNotOptimize(object);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  MeasurePeak(state, [&] { auto object = JsonObject::Parse(text); benchmark::DoNotOptimize(object); });
}
BENCHMARK(BM_ParseOurs)->Unit(benchmark::kMillisecond);

void BM_PrintOurs(benchmark::State& state) {
  auto object = JsonObject::Parse(Document());
  for (auto _ : state) {
    std::string out = object->ToString();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_PrintOurs)->Unit(benchmark::kMillisecond);

#ifdef HAVE_NLOHMANN_JSON
void BM_ParseNlohmann(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    auto json = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  MeasurePeak(state, [&] { auto json = nlohmann::json::parse(text); benchmark::DoNotOptimize(json); });
}
BENCHMARK(BM_ParseNlohmann)->Unit(benchmark::kMillisecond);

void BM_PrintNlohmann(benchmark::State& state) {
  // Indented with tabs like ours, so both write about the same bytes.
  auto json = nlohmann::json::parse(Document());
  for (auto _ : state) {
    std::string out = json.dump(1, '\t');
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_PrintNlohmann)->Unit(benchmark::kMillisecond);
#endif

// Keeps each run's throughput so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      auto bytes = run.counters.find("bytes_per_second");
      if (bytes != run.counters.end()) rate_[run.benchmark_name()] = bytes->second;
      auto peak = run.counters.find("peak_bytes_per_input_byte");
      if (peak != run.counters.end()) peak_[run.benchmark_name()] = peak->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    std::printf("\ndocument: %.2f MB\n", static_cast<double>(Document().size()) / 1e6);
    for (const auto& [name, rate] : rate_) std::printf("%-24s %8.1f MB/s\n", name.c_str(), rate / 1e6);
    for (const auto& [name, peak] : peak_) std::printf("%-24s %8.2f peak heap bytes per input byte\n", name.c_str(), peak);
    auto ratio = [&](const char* ours, const char* theirs) {
      auto a = rate_.find(ours), b = rate_.find(theirs);
      if (a != rate_.end() && b != rate_.end())
        std::printf("%s / %s = %.2fx\n", ours, theirs, a->second / b->second);
    };
    ratio("BM_ParseOurs", "BM_ParseNlohmann");
    ratio("BM_PrintOurs", "BM_PrintNlohmann");
  }

 private:
  std::map<std::string, double> rate_;
  std::map<std::string, double> peak_;
};

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios<RatioReporter>(argc, argv); }

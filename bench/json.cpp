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

#include "foundation/json/JsonValue.h"

#ifdef HAVE_NLOHMANN_JSON
#include <nlohmann/json.hpp>
#endif

// ---- heap accounting: current and peak bytes, so a parse's peak footprint can be read ----
namespace {
std::atomic<std::size_t> gCurrent{0};
std::atomic<std::size_t> gPeak{0};
}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = size;
  const std::size_t now = gCurrent.fetch_add(size, std::memory_order_relaxed) + size;
  std::size_t peak = gPeak.load(std::memory_order_relaxed);
  while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - 16;
  gCurrent.fetch_sub(*reinterpret_cast<std::size_t*>(base), std::memory_order_relaxed);
  std::free(base);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using Engine::JsonArray;
using Engine::JsonObject;

// A deterministic pseudo-random source, so every run sees the same document.
struct Lcg {
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  std::uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state >> 33);
  }
  int Range(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

std::string Words(Lcg& rng, int count) {
  static const char* kWords[] = {"the", "castle", "wall", "gold", "ír", "stone", "építés", "army", "march",
                                 "defend", "upgrade", "level", "wood", "Ölfass", "troops", "hero", "\"quoted\"",
                                 "tower", "gate", "farm", "\xE2\x9A\x94", "harbour"};
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += kWords[rng.Range(static_cast<int>(std::size(kWords)))];
  }
  return out;
}

const std::string& Document() {
  static const std::string text = [] {
    Lcg rng;
    auto root = std::make_shared<JsonObject>();
    root->Add("_t", "TaskSequence");
    auto tasks = std::make_shared<JsonArray>();

    auto translations = std::make_shared<JsonObject>();
    translations->Add("_t", "TaskTranslations");
    translations->Add("language", "en");
    auto table = std::make_shared<JsonObject>();
    for (int i = 0; i < 26000; ++i)
      table->Add("ui.panel." + std::to_string(i) + ".title", Words(rng, 3 + rng.Range(12)));
    translations->Add("translations", table);
    tasks->Add(translations);

    auto configs = std::make_shared<JsonObject>();
    configs->Add("_t", "TaskConfigsBuilding");
    auto list = std::make_shared<JsonArray>();
    for (int b = 0; b < 360; ++b) {
      auto config = std::make_shared<JsonObject>();
      config->Add("_t", "BuildingConfig");
      config->Add("key", "building_" + std::to_string(b));
      config->Add("width", 1 + rng.Range(4));
      config->Add("height", 1 + rng.Range(4));
      config->Add("canRotate", rng.Range(2) == 1);
      auto levels = std::make_shared<JsonArray>();
      for (int l = 0; l < 20; ++l) {
        auto level = std::make_shared<JsonObject>();
        level->Add("level", l + 1);
        level->Add("buildTime", static_cast<std::int64_t>(rng.Next()) * 1000);
        level->Add("hitPoints", 100.0 + rng.Range(100000) / 7.0);
        auto cost = std::make_shared<JsonObject>();
        cost->Add("WOOD", rng.Range(50000));
        cost->Add("STONE", rng.Range(50000));
        cost->Add("GOLD", rng.Range(5000));
        level->Add("cost", cost);
        level->Add("description", Words(rng, 6));
        levels->Add(level);
      }
      config->Add("levels", levels);
      list->Add(config);
    }
    configs->Add("configs", list);
    tasks->Add(configs);

    auto city = std::make_shared<JsonObject>();
    city->Add("_t", "CityModel");
    auto cityId = std::make_shared<JsonObject>();
    cityId->Add("_t", "CityModelId");
    cityId->Add("id", std::uint64_t{9007199254740993ull});
    city->Add("modelId", cityId);
    auto cells = std::make_shared<JsonArray>();
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        auto cell = std::make_shared<JsonObject>();
        cell->Add("x", x);
        cell->Add("y", y);
        cell->Add("tileLow", "GRASS");
        cell->Add("tileHigh", rng.Range(5) == 0 ? "TREE" : "NONE");
        cell->Add("fog", rng.Range(3) == 0);
        auto position = std::make_shared<JsonArray>();
        position->Add(x * 1.5);
        position->Add(0.0);
        position->Add(y * 1.5);
        cell->Add("pos", position);
        cells->Add(cell);
      }
    city->Add("cells", cells);
    auto update = std::make_shared<JsonObject>();
    update->Add("_t", "TaskModelUpdate");
    update->Add("model", city);
    tasks->Add(update);

    root->Add("tasks", tasks);
    return root->ToString();
  }();
  return text;
}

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

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

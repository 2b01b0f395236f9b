// JSON parse and print throughput and peak heap, ours side by side with nlohmann::json, RapidJSON and simdjson
// (each where the build found it), on four documents: the public twitter.json, citm_catalog.json and
// canada.json read from <source root>/../shared/data/json/ (a missing file skips its rows) and the generated
// setup answer of about 5 MB. Then the parse + free scaling of ours from a 0.5 MB to a 50 MB setup-like answer,
// split into building the tree and freeing it. A table of rates and ratios is printed at the end.
//
// The tables give the median and the best (highest rate, lowest heap) of the repetitions; the command line:
//   bench_json --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
// With no repetitions they show the single run (quick look: bench_json --benchmark_min_time=0.1). The
// public documents' folder can be given as BENCH_JSON_DOCUMENTS; when any of them is missing the program
// says so in capitals before the benchmarks and again under the tables.
//
// Parse rates include freeing the tree; print rates are of the input bytes for every library, so all three do
// the same work per byte although their layouts differ a little (out_B_per_B gives each one's printed size).
// Heap figures are the peak bytes taken through the counting operator new below during one parse, per input
// byte (RapidJSON's pool is routed through it, see CountedAllocator).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "bench/BenchDocument.h"
#include "foundation/json/JsonValue.h"

#ifdef HAVE_NLOHMANN_JSON
#include <nlohmann/json.hpp>
#endif
#ifdef HAVE_RAPIDJSON
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#endif
#ifdef HAVE_SIMDJSON
#include <simdjson.h>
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

using Engine::JsonObject;
using Clock = std::chrono::steady_clock;

constexpr const char* kHeap = "heap_B_per_B";     // peak heap bytes per input byte, of one parse
constexpr const char* kOutPerIn = "out_B_per_B";  // printed bytes per input byte
constexpr const char* kFreeNs = "free_ns_per_B";  // freeing the parsed tree, ns per input byte

struct Input {
  std::string name;
  std::string text;
};

// The inputs of the side-by-side rows, filled by main before the benchmarks are registered.
std::vector<std::unique_ptr<Input>>& Inputs() {
  static std::vector<std::unique_ptr<Input>> inputs;
  return inputs;
}

// The public documents that were not found, for the warning under the tables.
std::string& MissingDocuments() {
  static std::string missing;
  return missing;
}

void WarnMissing(std::FILE* out) {
  if (MissingDocuments().empty()) return;
  std::fprintf(out,
               "\n!!!!!!!! BENCHMARK DOCUMENTS NOT FOUND: %s\n"
               "!!!!!!!! their rows are MISSING from the tables; give the folder as BENCH_JSON_DOCUMENTS\n\n",
               MissingDocuments().c_str());
}

void LoadInputs() {
  const char* given = std::getenv("BENCH_JSON_DOCUMENTS");
  std::string folder = given && *given ? std::string(given) : std::string(CLIENT_SOURCE_ROOT) + "/../shared/data/json";
  if (folder.back() != '/') folder += '/';
  for (const char* name : {"twitter", "citm_catalog", "canada"}) {
    const std::string path = folder + name + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      MissingDocuments() += (MissingDocuments().empty() ? "" : ", ") + path;
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Inputs().push_back(std::make_unique<Input>(Input{name, std::move(text).str()}));
  }
  Inputs().push_back(std::make_unique<Input>(Input{"setup", bench::Document()}));
  WarnMissing(stderr);
}

// The heap held at the peak of `run`, above what was held before it, per byte of `inputSize`.
template <class F>
double PeakPerInputByte(std::size_t inputSize, F&& run) {
  const std::size_t before = gCurrent.load();
  gPeak.store(before);
  run();
  return static_cast<double>(gPeak.load() - before) / static_cast<double>(inputSize);
}

void SetInputBytes(benchmark::State& state, std::size_t size) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

void SetOutputRatio(benchmark::State& state, std::size_t out, std::size_t in) {
  state.counters[kOutPerIn] = static_cast<double>(out) / static_cast<double>(in);
}

// ---- parse: each iteration builds the tree and frees it (it goes out of scope inside the loop) ----

void ParseOurs(benchmark::State& state, const Input& doc) {
  for (auto _ : state) {
    auto object = JsonObject::Parse(doc.text);
    if (!object) {
      state.SkipWithError("not parsed");
      return;
    }
    benchmark::DoNotOptimize(object.get());
  }
  SetInputBytes(state, doc.text.size());
  state.counters[kHeap] = PeakPerInputByte(doc.text.size(), [&] {
    auto object = JsonObject::Parse(doc.text);
    benchmark::DoNotOptimize(object.get());
  });
}

// Ours prints objects one entry per line and arrays on one line, numbers with 15 significant digits.
void PrintOurs(benchmark::State& state, const Input& doc) {
  auto object = JsonObject::Parse(doc.text);
  if (!object) {
    state.SkipWithError("not parsed");
    return;
  }
  std::size_t printed = 0;
  for (auto _ : state) {
    std::string out = object->ToString();
    printed = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  SetInputBytes(state, doc.text.size());
  SetOutputRatio(state, printed, doc.text.size());
}

#ifdef HAVE_NLOHMANN_JSON
void ParseNlohmann(benchmark::State& state, const Input& doc) {
  for (auto _ : state) {
    auto json = nlohmann::json::parse(doc.text);
    benchmark::DoNotOptimize(json);
  }
  SetInputBytes(state, doc.text.size());
  state.counters[kHeap] = PeakPerInputByte(doc.text.size(), [&] {
    auto json = nlohmann::json::parse(doc.text);
    benchmark::DoNotOptimize(json);
  });
}

// Indented with one tab like ours, but every array item on its own line, doubles shortest round-trip.
void PrintNlohmann(benchmark::State& state, const Input& doc) {
  auto json = nlohmann::json::parse(doc.text);
  std::size_t printed = 0;
  for (auto _ : state) {
    std::string out = json.dump(1, '\t');
    printed = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  SetInputBytes(state, doc.text.size());
  SetOutputRatio(state, printed, doc.text.size());
}
#endif

#ifdef HAVE_RAPIDJSON
// For the heap figure only: RapidJSON's default base allocator takes the pool's chunks and the parse stack
// straight from malloc, out of sight of the counting operator new. This one takes them through it, so the
// chunks count like the nodes of the other trees. The timed rows keep the default allocators.
struct CountedAllocator {
  static const bool kNeedFree = true;
  void* Malloc(std::size_t size) { return size ? ::operator new(size) : nullptr; }
  void* Realloc(void* original, std::size_t originalSize, std::size_t newSize) {
    if (newSize == 0) {
      ::operator delete(original);
      return nullptr;
    }
    void* p = ::operator new(newSize);
    if (original) std::memcpy(p, original, std::min(originalSize, newSize));
    ::operator delete(original);
    return p;
  }
  static void Free(void* p) { ::operator delete(p); }
};
using CountedDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<CountedAllocator>, CountedAllocator>;

// The DOM with its default pool allocator and default flags, from the zero-terminated text (its usual form).
void ParseRapidJson(benchmark::State& state, const Input& doc) {
  for (auto _ : state) {
    rapidjson::Document json;
    json.Parse(doc.text.c_str());
    if (json.HasParseError()) {
      state.SkipWithError("not parsed");
      return;
    }
    benchmark::DoNotOptimize(&json);
  }
  SetInputBytes(state, doc.text.size());
  state.counters[kHeap] = PeakPerInputByte(doc.text.size(), [&] {
    CountedDocument json;
    json.Parse(doc.text.c_str());
    benchmark::DoNotOptimize(&json);
  });
}

// Indented with one tab like ours, but every array item on its own line, doubles shortest round-trip.
void PrintRapidJson(benchmark::State& state, const Input& doc) {
  rapidjson::Document json;
  json.Parse(doc.text.c_str());
  if (json.HasParseError()) {
    state.SkipWithError("not parsed");
    return;
  }
  std::size_t printed = 0;
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent('\t', 1);
    json.Accept(writer);
    printed = buffer.GetSize();
    benchmark::DoNotOptimize(buffer.GetString());
  }
  SetInputBytes(state, doc.text.size());
  SetOutputRatio(state, printed, doc.text.size());
}
#endif

#ifdef HAVE_SIMDJSON
// One parser reused for every parse, as its users do: the tree lives in the parser's buffers, so there is
// nothing to free per document. The heap figure is those buffers, of a fresh parser's first parse.
void ParseSimdjson(benchmark::State& state, const Input& doc) {
  const simdjson::padded_string padded(doc.text);
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (auto error = parser.parse(padded).get(root)) {
      state.SkipWithError(simdjson::error_message(error));
      return;
    }
    benchmark::DoNotOptimize(root);
  }
  SetInputBytes(state, doc.text.size());
  state.counters[kHeap] = PeakPerInputByte(doc.text.size(), [&] {
    simdjson::dom::parser fresh;
    simdjson::dom::element root;
    auto error = fresh.parse(padded).get(root);
    benchmark::DoNotOptimize(error);
  });
}
#endif

// ---- scaling of ours: setup-like answers of 0.5 MB and 50 MB, each generated once on first use ----

struct Scale {
  const char* name;
  double factor;  // of bench::Document()'s sections
};
constexpr Scale kScales[] = {{"0.5MB", 0.095}, {"50MB", 9.5}};

const std::string& ScaledText(int index) {
  static std::unique_ptr<std::string> texts[std::size(kScales)];
  if (!texts[index]) texts[index] = std::make_unique<std::string>(bench::ScaledDocument(kScales[index].factor));
  return *texts[index];
}

void ScaleParseFree(benchmark::State& state, int scale) {
  const std::string& text = ScaledText(scale);
  for (auto _ : state) {
    auto object = JsonObject::Parse(text);
    if (!object) {
      state.SkipWithError("not parsed");
      return;
    }
    benchmark::DoNotOptimize(object.get());
  }
  SetInputBytes(state, text.size());
}

// Times building and freeing apart: the iteration time is the build, the free goes to its own counter.
void ScaleBuild(benchmark::State& state, int scale) {
  const std::string& text = ScaledText(scale);
  double freeSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto object = JsonObject::Parse(text);
    const auto built = Clock::now();
    if (!object) {
      state.SkipWithError("not parsed");
      return;
    }
    benchmark::DoNotOptimize(object.get());
    object.reset();
    const auto freed = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(built - start).count());
    freeSeconds += std::chrono::duration<double>(freed - built).count();
  }
  SetInputBytes(state, text.size());
  state.counters[kFreeNs] =
      freeSeconds * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(text.size()));
}

// ---- the table ----

// Keeps every repetition of each benchmark; the tables are printed twice, from the median and from the best
// (highest rate, lowest heap and free time) of them.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so a saved run reads cleanly.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      for (const char* counter : {"bytes_per_second", kHeap, kOutPerIn, kFreeNs}) {
        auto it = run.counters.find(counter);
        if (it != run.counters.end()) samples_[counter][name].push_back(it->second);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() {
    for (const bool best : {false, true}) {
      rate_ = Pick("bytes_per_second", best, true);
      heap_ = Pick(kHeap, best, false);
      out_ = Pick(kOutPerIn, best, false);
      free_ = Pick(kFreeNs, best, false);
      PrintTables(best ? "Best" : "Median");
    }
    WarnMissing(stdout);
  }

 private:
  // Of each benchmark's repetitions: the median, or the best (highest or lowest).
  std::map<std::string, double> Pick(const char* counter, bool best, bool highest) const {
    std::map<std::string, double> picked;
    auto it = samples_.find(counter);
    if (it == samples_.end()) return picked;
    for (auto [name, values] : it->second) {
      std::sort(values.begin(), values.end());
      const std::size_t n = values.size();
      picked[name] = best ? (highest ? values.back() : values.front())
                          : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
    }
    return picked;
  }

  void PrintTables(const char* which) const {
    std::printf("\n==== %s of the repetitions ====\n"
                "Rates are MB/s (10^6 bytes; the table above counts 2^20) of the input; a ratio is ours / theirs.\n"
                "A row or section that was not run is left out, a missing cell is \"-\".\n",
                which);

    Section(Columns("parse + free, MB/s", 18, {{"size MB", 10}, {"ours", 10}, {"nlohmann", 10}, {"rapidjson", 10},
                                               {"simdjson", 10}, {"ours/nlohmann", 16}, {"ours/rapidjson", 16},
                                               {"ours/simdjson", 16}}),
            rate_, "parse/", [&](const Input& doc, const std::string& prefix) {
              std::printf("%-18s%10.2f", doc.name.c_str(), static_cast<double>(doc.text.size()) / 1e6);
              for (const char* library : {"ours", "nlohmann", "rapidjson", "simdjson"})
                Cell(Find(rate_, prefix + library), 1e-6, 10, 1);
              for (const char* library : {"nlohmann", "rapidjson", "simdjson"})
                Ratio(Find(rate_, prefix + "ours"), Find(rate_, prefix + library), 16);
            });

    // simdjson's figure is its parser's buffers, sized by the document, not a tree.
    Section(Columns("peak heap B per input B", 28, {{"ours", 10}, {"nlohmann", 10}, {"rapidjson", 10}, {"simdjson", 10},
                                                    {"ours/nlohmann", 16}, {"ours/rapidjson", 16}}) +
                "  (above 1: ours holds more)",
            heap_, "parse/", [&](const Input& doc, const std::string& prefix) {
              std::printf("%-28s", doc.name.c_str());
              for (const char* library : {"ours", "nlohmann", "rapidjson", "simdjson"})
                Cell(Find(heap_, prefix + library), 1, 10, 2);
              for (const char* library : {"nlohmann", "rapidjson"})
                Ratio(Find(heap_, prefix + "ours"), Find(heap_, prefix + library), 16);
            });

    Section(Columns("print, MB/s of the input", 28, {{"ours", 10}, {"nlohmann", 10}, {"rapidjson", 10},
                                                     {"ours/rapidjson", 16}, {"ours/nlohmann", 16},
                                                     {"printed B per input B:", 24}, {"ours", 10}, {"nlohmann", 10},
                                                     {"rapidjson", 10}}),
            rate_, "print/", [&](const Input& doc, const std::string& prefix) {
              std::printf("%-28s", doc.name.c_str());
              for (const char* library : {"ours", "nlohmann", "rapidjson"})
                Cell(Find(rate_, prefix + library), 1e-6, 10, 1);
              for (const char* library : {"rapidjson", "nlohmann"})
                Ratio(Find(rate_, prefix + "ours"), Find(rate_, prefix + library), 16);
              std::printf("%24s", "");
              for (const char* library : {"ours", "nlohmann", "rapidjson"})
                Cell(Find(out_, prefix + library), 1, 10, 2);
            });

    const std::string small = std::string("scale/") + kScales[0].name, large = std::string("scale/") + kScales[1].name;
    auto nsPerByte = [&](const std::string& name) {
      const double* rate = Find(rate_, name);
      return rate ? std::optional<double>(1e9 / *rate) : std::nullopt;
    };
    auto freeNs = [&](const std::string& name) {
      const double* ns = Find(free_, name);
      return ns ? std::optional<double>(*ns) : std::nullopt;
    };
    const std::pair<const char*, std::optional<double>> rows[][2] = {
        {{"parse + free", nsPerByte(small + "/parse_free")}, {"", nsPerByte(large + "/parse_free")}},
        {{"build only", nsPerByte(small + "/build")}, {"", nsPerByte(large + "/build")}},
        {{"free only (timed apart)", freeNs(small + "/build")}, {"", freeNs(large + "/build")}},
    };
    bool header = false;
    for (const auto& row : rows) {
      const std::optional<double>& smallNs = row[0].second;
      const std::optional<double>& largeNs = row[1].second;
      if (!smallNs && !largeNs) continue;
      if (!header) {
        const std::string smallNsLabel = std::string("ns/B at ") + kScales[0].name;
        const std::string largeNsLabel = std::string("ns/B at ") + kScales[1].name;
        const std::string ratioLabel = std::string(kScales[1].name) + " / " + kScales[0].name;
        std::printf("\n%s  (goal <= 1.1)\n",
                    Columns("ours, setup-like answers", 26,
                            {{smallNsLabel.c_str(), 14}, {largeNsLabel.c_str(), 14}, {ratioLabel.c_str(), 16}})
                        .c_str());
      }
      header = true;
      std::printf("%-26s", row[0].first);
      Cell(smallNs ? &*smallNs : nullptr, 1, 14, 2);
      Cell(largeNs ? &*largeNs : nullptr, 1, 14, 2);
      if (smallNs && largeNs)
        std::printf("%16.3f\n", *largeNs / *smallNs);
      else
        std::printf("%16s\n", "-");
    }
  }

  // A title left-aligned in its width, then each column's label right-aligned in its own.
  static std::string Columns(const char* title, int width, std::initializer_list<std::pair<const char*, int>> columns) {
    char cell[64];
    std::snprintf(cell, sizeof cell, "%-*s", width, title);
    std::string line = cell;
    for (const auto& [label, columnWidth] : columns) {
      std::snprintf(cell, sizeof cell, "%*s", columnWidth, label);
      line += cell;
    }
    return line;
  }
  // A header and one row per input that has any figure under `kind` + its name in `values`; nothing when none has.
  template <class PrintRow>
  static void Section(const std::string& header, const std::map<std::string, double>& values, const std::string& kind,
                      PrintRow&& printRow) {
    bool printed = false;
    for (const auto& doc : Inputs()) {
      const std::string prefix = kind + doc->name + "/";
      auto it = values.lower_bound(prefix);
      if (it == values.end() || it->first.compare(0, prefix.size(), prefix) != 0) continue;
      if (!printed) std::printf("\n%s\n", header.c_str());
      printed = true;
      printRow(*doc, prefix);
      std::printf("\n");
    }
  }
  static const double* Find(const std::map<std::string, double>& values, const std::string& name) {
    auto it = values.find(name);
    return it != values.end() ? &it->second : nullptr;
  }
  // A number right-aligned in `width` columns, or "-" when the row was not run.
  static void Cell(const double* value, double scale, int width, int precision) {
    if (value)
      std::printf("%*.*f", width, precision, *value * scale);
    else
      std::printf("%*s", width, "-");
  }
  static void Ratio(const double* ours, const double* theirs, int width) {
    if (ours && theirs)
      std::printf("%*.2fx", width - 1, *ours / *theirs);
    else
      std::printf("%*s", width, "-");
  }

  std::map<std::string, std::map<std::string, std::vector<double>>> samples_;  // counter -> benchmark -> runs
  std::map<std::string, double> rate_;
  std::map<std::string, double> heap_;
  std::map<std::string, double> out_;
  std::map<std::string, double> free_;
};

template <class F>
void Register(const std::string& name, F function, const Input& doc) {
  benchmark::RegisterBenchmark(name.c_str(), [function, &doc](benchmark::State& state) { function(state, doc); })
      ->Unit(benchmark::kMillisecond);
}

void RegisterAll() {
  for (const auto& doc : Inputs()) {
    const std::string parse = "parse/" + doc->name + "/", print = "print/" + doc->name + "/";
    Register(parse + "ours", ParseOurs, *doc);
#ifdef HAVE_NLOHMANN_JSON
    Register(parse + "nlohmann", ParseNlohmann, *doc);
#endif
#ifdef HAVE_RAPIDJSON
    Register(parse + "rapidjson", ParseRapidJson, *doc);
#endif
#ifdef HAVE_SIMDJSON
    Register(parse + "simdjson", ParseSimdjson, *doc);
#endif
    Register(print + "ours", PrintOurs, *doc);
#ifdef HAVE_NLOHMANN_JSON
    Register(print + "nlohmann", PrintNlohmann, *doc);
#endif
#ifdef HAVE_RAPIDJSON
    Register(print + "rapidjson", PrintRapidJson, *doc);
#endif
  }
  for (int i = 0; i < static_cast<int>(std::size(kScales)); ++i) {
    const std::string prefix = std::string("scale/") + kScales[i].name;
    benchmark::RegisterBenchmark((prefix + "/parse_free").c_str(), ScaleParseFree, i)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((prefix + "/build").c_str(), ScaleBuild, i)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  LoadInputs();
  RegisterAll();
  return bench::RunWithRatios<RatioReporter>(argc, argv);
}

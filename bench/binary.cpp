// Binary decoding against JSON text parsing on the same content: the realistic document of bench_json,
// encoded in the binary schema format by the test writer, then read back by TovSerializer. Reports MB/s of
// each input, documents per second, and the ratio of documents per second (the goal: binary at least
// twice as fast as JSON text).
//   bench_binary --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchDocument.h"
#include "foundation/binary/TovSerializer.h"
#include "foundation/json/JsonValue.h"
// The writer is test infrastructure; compiled in here so the benchmark needs no test library.
#include "tests/support/TovWriter.cpp"

namespace {

using Engine::DataType;
using testing_support::MakeEnumSchema;
using testing_support::MakeObjectSchema;

// The schemas a server would send for the document: records by schema, resource costs and translations
// as maps, tiles as an enum.
std::shared_ptr<Engine::TovSchemasResponse> DocumentSchemas() {
  return testing_support::MakeSchemaSet({
      MakeObjectSchema(1000, "TaskSequence", {{"tasks", DataType::CLASS_ARRAY}}),
      MakeObjectSchema(1001, "TaskTranslations", {{"language", DataType::STRING}, {"translations", DataType::MAP}}),
      MakeObjectSchema(1002, "TaskConfigsBuilding", {{"configs", DataType::CLASS_ARRAY}}),
      MakeObjectSchema(1003, "BuildingConfig",
                       {{"key", DataType::STRING},
                        {"width", DataType::INT},
                        {"height", DataType::INT},
                        {"canRotate", DataType::BOOL},
                        {"levels", DataType::CLASS_ARRAY}}),
      MakeObjectSchema(1004, "BuildingLevel",
                       {{"level", DataType::INT},
                        {"buildTime", DataType::LONG},
                        {"hitPoints", DataType::DOUBLE},
                        {"cost", DataType::MAP},
                        {"description", DataType::STRING}}),
      MakeObjectSchema(1005, "TaskModelUpdate", {{"model", DataType::CLASS}}),
      MakeObjectSchema(1006, "CityModel", {{"modelId", 1007}, {"cells", DataType::CLASS_ARRAY}}),
      MakeObjectSchema(1007, "CityModelId", {{"id", DataType::LONG}}),
      MakeObjectSchema(1008, "CityCell",
                       {{"x", DataType::INT},
                        {"y", DataType::INT},
                        {"tileLow", 1009},
                        {"tileHigh", 1009},
                        {"fog", DataType::BOOL},
                        {"pos", DataType::CLASS_ARRAY}}),
      MakeEnumSchema(1009, "CityTile", {"NONE", "GRASS", "TREE", "ROCK", "SAND", "WATER"}),
  });
}

const std::vector<std::uint8_t>& Message() {
  static const std::vector<std::uint8_t> bytes = [] {
    auto root = Engine::JsonObject::Parse(bench::Document());
    testing_support::TovWriter writer(DocumentSchemas());
    writer.MatchObjectsByFields(true);  // levels and cells carry no "_t"
    return writer.Message(*root);
  }();
  return bytes;
}

void BM_DecodeBinary(benchmark::State& state) {
  Engine::TovSerializer::SetSchemaResponse(DocumentSchemas());
  const auto& bytes = Message();
  for (auto _ : state) {
    auto object = Engine::TovSerializer::DeserializeBinary(bytes);
    benchmark::DoNotOptimize(object);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["documents_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeBinary)->Unit(benchmark::kMillisecond);

void BM_ParseJsonText(benchmark::State& state) {
  const std::string& text = bench::Document();
  for (auto _ : state) {
    auto object = Engine::JsonObject::Parse(text);
    benchmark::DoNotOptimize(object);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["documents_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseJsonText)->Unit(benchmark::kMillisecond);

// Keeps every repetition; the summary gives the median and the best of them.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal: a file of the output stays plain text.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      auto bytes = run.counters.find("bytes_per_second");
      if (bytes != run.counters.end()) rate_[name].push_back(bytes->second);
      auto docs = run.counters.find("documents_per_second");
      if (docs != run.counters.end()) docs_[name].push_back(docs->second);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    std::printf("\nJSON text: %.2f MB, binary message: %.2f MB\n", static_cast<double>(bench::Document().size()) / 1e6,
                static_cast<double>(Message().size()) / 1e6);
    for (const bool best : {false, true}) {
      std::printf("%s of the repetitions:\n", best ? "Best" : "Median");
      for (const auto& [name, rates] : rate_)
        std::printf("  %-20s %8.1f MB/s of its input\n", name.c_str(), Pick(rates, best) / 1e6);
      auto binary = docs_.find("BM_DecodeBinary"), json = docs_.find("BM_ParseJsonText");
      if (binary != docs_.end() && json != docs_.end())
        std::printf("  binary / JSON text, documents per second = %.2fx (goal: at least 2x)\n",
                    Pick(binary->second, best) / Pick(json->second, best));
    }
  }

 private:
  static double Pick(std::vector<double> values, bool best) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (best) return values.back();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }

  std::map<std::string, std::vector<double>> rate_;
  std::map<std::string, std::vector<double>> docs_;
};

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios<RatioReporter>(argc, argv); }

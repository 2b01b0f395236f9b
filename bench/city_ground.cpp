// The ground of a 32 x 32 city as the server sends it: its cells read one by one through the server-model
// reader (type key, fields, id, validation), its fog with a position-keyed map of every cell, and a
// terraforms model of 100 processes, each starting its countdown.
//   bench_city_ground --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/models/CityCellModel.h"
#include "data/models/CityFogModel.h"
#include "data/models/CityTerraformsModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/json/FormValue.h"

namespace {

// Both text builders and the item counts use this side, so cells and fog hold 32 * 32 = 1024
// entries each.
constexpr int kSide = 32;

// The decoders are registered before any text is parsed, so no benchmark has to do it first. Every
// caller parses ahead of its timed loop, which leaves the parse itself out of the measured time.
Engine::ITovObjectPtr Parse(const std::string& text) {
  Engine::RegisterAllDecoders();
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text));
}

std::string CellsText() {
  static const char* const tiles[] = {"GRASS", "TREE", "ROCK", "SAND", "WATER"};
  std::string text = R"({"cells":[)";
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // x + y is 0 only at (0, 0), so each cell but the first gets a comma before it.
      if (x + y > 0) text += ',';
      const std::string px = std::to_string(x), py = std::to_string(y);
      // The tiles vary by position: cell (3, 2) gets low tile 5 % 5 = 0, GRASS, high tile 6 % 5 =
      // 1, TREE, and style 3.
      text += R"({"_t":"CityCellModel","position":{"x":)" + px + R"(,"y":)" + py + R"(},"tileLow":")" +
              tiles[(x + y) % 5] + R"(","tileHigh":")" + tiles[(x * y) % 5] + R"(","style":)" +
              std::to_string(x % 4) + R"(,"borderMask":255,"isAccessable":true,)" +
              R"("modelId":{"_t":"CityCellModelId","cityId":5,"x":)" + px + R"(,"y":)" + py + "}}";
    }
  }
  return text + "]}";
}

std::string FogText() {
  static const char* const states[] = {"None", "WasHere", "SeeNow"};
  std::string text = R"({"_t":"CityFogModel","cells":{)";
  for (int i = 0; i < kSide * kSide; ++i) {
    if (i > 0) text += ',';
    // The key is "x:y" taken from one running index: i = 33 gives "1:1" with state 33 % 3 = 0,
    // None. No two indices share a key, so the map keeps all 1024 entries.
    text += "\"" + std::to_string(i % kSide) + ":" + std::to_string(i / kSide) + "\":\"" + states[i % 3] + "\"";
  }
  return text + R"(},"defaultState":"WasHere","modelId":{"_t":"CityFogModelId","cityId":5}})";
}

std::string TerraformsText() {
  std::string text = R"({"_t":"CityTerraformsModel","terraforms":[)";
  // Every process sits on its own cell, the last (i = 99) at x 3, y 3 with 159 seconds left, well
  // under secondsMax.
  for (int i = 0; i < 100; ++i) {
    if (i > 0) text += ',';
    text += R"({"position":{"x":)" + std::to_string(i % kSide) + R"(,"y":)" + std::to_string(i / kSide) +
            R"(},"fromTile":"GRASS","toTile":"WATER","seconds":)" + std::to_string(60 + i) + R"(,"secondsMax":600})";
  }
  return text + R"(],"modelId":{"_t":"CityTerraformsModelId","id":5}})";
}

void BM_ReadCells(benchmark::State& state) {
  // The wrapper object is opened once, before timing; the loop then reads each cell as a model of
  // its own.
  const auto cells = Parse(CellsText())->GetArray("cells");
  for (auto _ : state) {
    for (int i = 0; i < cells->Length(); ++i)
      benchmark::DoNotOptimize(ServerModel::DeserializeJson(cells->Item(i)->Obj()));
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_ReadCells)->Unit(benchmark::kMicrosecond);

void BM_ReadFog(benchmark::State& state) {
  const auto fog = Parse(FogText());
  for (auto _ : state) benchmark::DoNotOptimize(ServerModel::DeserializeJson(fog));
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_ReadFog)->Unit(benchmark::kMicrosecond);

void BM_ReadTerraforms(benchmark::State& state) {
  const auto terraforms = Parse(TerraformsText());
  for (auto _ : state) benchmark::DoNotOptimize(ServerModel::DeserializeJson(terraforms));
  // This 100 repeats the loop bound in TerraformsText; change both together or the item rate is
  // off.
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ReadTerraforms)->Unit(benchmark::kMicrosecond);

}  // namespace


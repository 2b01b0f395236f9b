// The wire-class pattern on a city-sized answer: reading a model with a position-keyed map of 32 x 32
// cells and a list of records from the JSON form (the parse itself is bench_json's), writing it back, and
// looking models up by decoded ids.
//   bench_data_wire --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/core/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/PathModel.h"
#include "data/models/SharedEnums.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/binary/RegisterAllDecoders.h"
#include "foundation/json/FormValue.h"

namespace {

class BenchCell {
 public:
  std::int32_t x = 0;
  std::int32_t y = 0;
  CityTile tileLow = CityTile::NONE;
  CityTile tileHigh = CityTile::NONE;
  bool fog = false;
  Wire::Text style;
  std::shared_ptr<ModelId> modelId;
  WIRE_FIELDS(BenchCell, x, y, tileLow, tileHigh, fog, style, modelId)

  static std::shared_ptr<BenchCell> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<BenchCell>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
};

class BenchCity {
 public:
  Wire::Text name;
  std::int64_t ownerId = 0;
  Wire::Map<std::shared_ptr<MapPosition>, std::shared_ptr<BenchCell>> cellsMap;
  Wire::List<std::shared_ptr<PathModel>> paths;
  std::shared_ptr<ModelId> modelId;
  WIRE_FIELDS(BenchCity, name, ownerId, cellsMap, paths, modelId)

  static std::shared_ptr<BenchCity> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<BenchCity>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::WriteTyped(*this, "BenchCity"); }
};

constexpr int kSide = 32;

std::string CityText() {
  static const char* const tiles[] = {"GRASS", "TREE", "ROCK", "SAND", "WATER"};
  std::string text = R"({"_t":"BenchCity","name":"Bench","ownerId":77,"cellsMap":{)";
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (x + y > 0) text += ',';
      const std::string cell = std::to_string(x) + ":" + std::to_string(y);
      text += "\"" + cell + "\":{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"tileLow\":\"" +
              tiles[(x + y) % 5] + "\",\"tileHigh\":\"" + tiles[(x * y) % 5] + "\",\"fog\":" +
              ((x % 3 == 0) ? "true" : "false") + ",\"style\":\"s" + std::to_string(x % 4) +
              "\",\"modelId\":{\"_t\":\"CityCellModelId\",\"cityId\":5,\"x\":" + std::to_string(x) +
              ",\"y\":" + std::to_string(y) + "}}";
    }
  }
  text += R"(},"paths":[)";
  for (int i = 0; i < 20; ++i) {
    if (i > 0) text += ',';
    text += R"({"steps":[)";
    for (int s = 0; s < 10; ++s) {
      if (s > 0) text += ',';
      text += "{\"position\":{\"x\":" + std::to_string(s) + ",\"y\":" + std::to_string(i) + "},\"moveFactor\":1.5}";
    }
    text += "]}";
  }
  text += R"(],"modelId":{"_t":"CityModelId","id":5}})";
  return text;
}

Engine::ITovObjectPtr CitySource() {
  Engine::RegisterAllDecoders();
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(CityText()));
}

void BM_ReadCity(benchmark::State& state) {
  const auto source = CitySource();
  for (auto _ : state) {
    auto city = BenchCity::DeserializeJson(source);
    benchmark::DoNotOptimize(city);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_ReadCity)->Unit(benchmark::kMicrosecond);

void BM_WriteCity(benchmark::State& state) {
  const auto city = BenchCity::DeserializeJson(CitySource());
  for (auto _ : state) {
    auto json = city->SerializeJson();
    benchmark::DoNotOptimize(json);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_WriteCity)->Unit(benchmark::kMicrosecond);

void BM_LookUpCellsByPosition(benchmark::State& state) {
  const auto city = BenchCity::DeserializeJson(CitySource());
  auto key = MapPosition::Create(0, 0);
  for (auto _ : state) {
    for (int i = 0; i < kSide * kSide; ++i) {
      key->x = i % kSide;
      key->y = i / kSide;
      benchmark::DoNotOptimize(city->cellsMap->Find(key));
    }
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_LookUpCellsByPosition)->Unit(benchmark::kMicrosecond);

void BM_LookUpModelsById(benchmark::State& state) {
  Wire::OrderedDictionary<std::shared_ptr<ModelId>, int> models;
  for (int i = 0; i < 1000; ++i) models.Set(std::make_shared<CityCellModelId>(5, i % 32, i / 32), i);
  const std::shared_ptr<ModelId> key = std::make_shared<CityCellModelId>(5, 17, 20);
  for (auto _ : state) benchmark::DoNotOptimize(models.Find(key));
}
BENCHMARK(BM_LookUpModelsById);

}  // namespace

BENCHMARK_MAIN();

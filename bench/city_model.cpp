// A 32 x 32 city as the server sends it when the city view opens: read whole (cells, buildings, fog,
// resources), registered with its parts and unregistered again; and the ground-sprite lookup that every
// cell of the grid makes when it is built.
//   bench_city_model --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/assets/SO_Database.h"
#include "data/models/CityModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "platform/render/Sprite.h"

namespace {

// CityText writes the size as a literal 32 in its opening text, so a new side has to be changed
// there as well.
constexpr int kSide = 32;
const char* const kTiles[] = {"GRASS", "TREE", "ROCK", "SAND", "WATER"};

std::string CityText() {
  std::string text = R"({"_t":"CityModel","name":"Bench","size":{"x":32,"y":32},"cells":[)";
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (x || y) text += ',';
      // As 7 % 5 is 2, a step in x moves two tiles on and a step in y one, so side-by-side cells
      // never share a tile: (0, 0) is GRASS, (1, 0) ROCK, (0, 1) TREE.
      text += R"({"_t":"CityCellModel","position":{"x":)" + std::to_string(x) + R"(,"y":)" +
              std::to_string(y) + R"(},"tileLow":")" + kTiles[(x * 7 + y) % 5] + R"(","borderMask":)" +
              std::to_string((x + y) % 256) +
              R"(,"isAccessable":true,"modelId":{"_t":"CityCellModelId","cityId":1,"x":)" +
              std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}}";
    }
  }
  text += R"(],"buildings":[)";
  // The modulo keeps x inside the city: building 32 is back at x 0 on the same row, under its own
  // id.
  for (int i = 0; i < 40; ++i) {
    if (i) text += ',';
    text += R"({"_t":"CityBuildingModel","type":"farm","level":2,"position":{"x":)" +
            std::to_string(i % kSide) + R"(,"y":3},"modelId":{"_t":"BuildingModelId","buildingId":)" +
            std::to_string(i) + "}}";
  }
  // The fog, the resources and the city itself all carry id 1, the same city id as in the cells.
  text +=
      R"(],"fog":{"_t":"CityFogModel","cells":{"1:1":"SeeNow"},"modelId":{"_t":"CityFogModelId","cityId":1}},)"
      R"("resources":{"_t":"CityResourcesModel","current":{"map":{"GOLD":5}},)"
      R"("modelId":{"_t":"DefaultModelId","type":"CityResourcesModel","id":"1"}},)"
      R"("modelId":{"_t":"CityModelId","id":1}})";
  return text;
}

// The text is built once, but its parse is inside the timed loop, so a pass covers text to model,
// registration and removal. Each pass makes a new source and a new city, and the unregister call
// uses the same kind as the register call.
void BM_CityReadRegisterUnregister(benchmark::State& state) {
  Engine::RegisterAllDecoders();
  const std::string text = CityText();
  for (auto _ : state) {
    auto source = std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text));
    auto city = CityModel::DeserializeJson(source);
    city->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    city->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
    benchmark::DoNotOptimize(city);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  // The shared services are reset once the loop is over, so what this case registered does not
  // carry over into a later one.
  The::ResetForTesting();
}
BENCHMARK(BM_CityReadRegisterUnregister)->Unit(benchmark::kMillisecond);

void BM_GroundSpritesOfAGrid(benchmark::State& state) {
  SO_Database database;
  // The table is filled directly with 5 * 256 = 1280 named sprites before timing starts, so the
  // loop measures lookups alone.
  database._tiles = std::make_unique<std::unordered_map<std::string, SO_Database::SpritePtr>>();
  for (int tile = 0; tile < 5; ++tile)
    for (int mask = 0; mask < 256; ++mask) {
      const std::string name = std::to_string(tile) + "_" + std::to_string(mask);
      (*database._tiles)[name] = std::make_shared<platform::Sprite>(name, name + ".png", platform::Rect());
    }
  // One iteration looks up 1024 sprites, one per cell; x + y reaches at most 62 here, so the masks
  // stay in the low range.
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        benchmark::DoNotOptimize(
            database.GetCellSprite(static_cast<CityTile>(1 + (x * 7 + y) % 5), (x + y) % 255));
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_GroundSpritesOfAGrid);

}  // namespace


// The wire-class pattern on a city-sized answer: reading a model with a position-keyed map of 32 x 32
// cells and a list of records from the JSON form (the parse itself is bench_json's), writing it back, and
// looking models up by decoded ids; and a city's combat of 200 entities and a combat delta that changes
// 200 entities, read from the JSON form and from the binary form; and a registry emptied entry by entry.
//   bench_data_wire --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/models/CombatEntity.h"
#include "city/combat/CombatUpdateModel.h"
#include "foundation/wire/Wire.h"
#include "data/models/CombatModel.h"
#include "data/models/MapPosition.h"
#include "data/models/PathModel.h"
#include "data/models/SharedEnums.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/json/FormValue.h"
#include "foundation/utils/OrderedDictionary.h"
#include "tests/support/TovWriter.cpp"

namespace {

// A cell is written by Wire::Write without a type name of its own, while BenchCity goes through
// WriteTyped. CityText follows the same split: the city's text carries "_t" and a cell's doesn't.
class BenchCell {
 public:
  std::int32_t x = 0;
  std::int32_t y = 0;
  CityTile tileLow = CityTile::NONE;
  CityTile tileHigh = CityTile::NONE;
  bool fog = false;
  Wire::Text style;
  std::shared_ptr<ModelId> modelId;
  // These names are also the keys CityText spells out for a cell, so a field renamed here has to
  // be renamed in that text too.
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
  // The name passed here is the "_t" that CityText puts at the head of the city; keep the two
  // equal.
  Engine::JsonObjectPtr SerializeJson() const { return Wire::WriteTyped(*this, "BenchCity"); }
};

// Sets both the text's size and the item counts: 32 x 32 gives 1024 cells per iteration.
constexpr int kSide = 32;

std::string CityText() {
  static const char* const tiles[] = {"GRASS", "TREE", "ROCK", "SAND", "WATER"};
  std::string text = R"({"_t":"BenchCity","name":"Bench","ownerId":77,"cellsMap":{)";
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // The sum is zero at (0, 0) alone, so a comma precedes every cell but the first, across row
      // ends as well.
      if (x + y > 0) text += ',';
      // A map key is the position as "x:y", and the cell repeats it in its own x and y and in its
      // modelId. Cell (3, 2) gets the key "3:2".
      const std::string cell = std::to_string(x) + ":" + std::to_string(y);
      // The remainders vary the values without randomness, so every run reads the same text. Cell
      // (3, 2) gets tileLow 5 % 5 = 0, GRASS, tileHigh 6 % 5 = 1, TREE, fog true because 3 % 3 is
      // 0, and style "s3".
      text += "\"" + cell + "\":{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"tileLow\":\"" +
              tiles[(x + y) % 5] + "\",\"tileHigh\":\"" + tiles[(x * y) % 5] + "\",\"fog\":" +
              ((x % 3 == 0) ? "true" : "false") + ",\"style\":\"s" + std::to_string(x % 4) +
              "\",\"modelId\":{\"_t\":\"CityCellModelId\",\"cityId\":5,\"x\":" + std::to_string(x) +
              ",\"y\":" + std::to_string(y) + "}}";
    }
  }
  text += R"(},"paths":[)";
  // Twenty paths of ten steps; step s of path i stands at (s, i), so the 200 step positions are
  // all different.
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

// Registers the decoders before anything is read, since the text holds "_t" models, and parses
// here so that the callers' timed loops start from a ready source.
Engine::ITovObjectPtr CitySource() {
  Engine::RegisterAllDecoders();
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(CityText()));
}

// One parsed source serves all iterations. Each city is released at the end of the loop body, so
// the time covers freeing the model as well as building it.
void BM_ReadCity(benchmark::State& state) {
  const auto source = CitySource();
  for (auto _ : state) {
    auto city = BenchCity::DeserializeJson(source);
    benchmark::DoNotOptimize(city);
  }
  // Items are cells; the 20 paths are read in the same time but not counted.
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
  // One key object is changed in place for each lookup, which keeps allocation out of the loop.
  // That works because the key is only searched with and never stored in the map.
  auto key = MapPosition::Create(0, 0);
  for (auto _ : state) {
    for (int i = 0; i < kSide * kSide; ++i) {
      // Walks row by row, the order in which CityText lists the cells: i = 100 asks for x = 4, y =
      // 3. Every position asked for is in the text.
      key->x = i % kSide;
      key->y = i / kSide;
      benchmark::DoNotOptimize(city->cellsMap->Find(key));
    }
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_LookUpCellsByPosition)->Unit(benchmark::kMicrosecond);

// Times a single lookup per iteration among 1000 ids.
void BM_LookUpModelsById(benchmark::State& state) {
  Wire::OrderedDictionary<std::shared_ptr<ModelId>, int> models;
  for (int i = 0; i < 1000; ++i) models.Set(std::make_shared<CityCellModelId>(5, i % 32, i / 32), i);
  // Position (17, 20) was stored at i = 20 * 32 + 17 = 657, so an equal id is in the table. This
  // key is a separate object, so finding it takes a comparison by content, not by pointer.
  const std::shared_ptr<ModelId> key = std::make_shared<CityCellModelId>(5, 17, 20);
  for (auto _ : state) benchmark::DoNotOptimize(models.Find(key));
}
BENCHMARK(BM_LookUpModelsById);

// Emptying a registry of 10,000 entries (a combat's entities all going in one answer), oldest first, newest
// first, and scattered; arg 0, 1, 2.
void BM_RemoveAllEntries(benchmark::State& state) {
  constexpr int kEntries = 10000;
  std::vector<int> order(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    if (state.range(0) == 0) order[i] = i;
    if (state.range(0) == 1) order[i] = kEntries - 1 - i;
    // 7919 shares no factor with 10000, so the products modulo 10000 hit every key exactly once:
    // 0, 7919, 5838, 3757 and so on. A new kEntries must keep that property, or some keys would
    // repeat and others stay in the map. The wide type keeps the product in range should the count
    // grow past about 271,000.
    if (state.range(0) == 2) order[i] = static_cast<int>((static_cast<long long>(i) * 7919) % kEntries);
  }
  for (auto _ : state) {
    // Filling the map is left out of the time. Its destructor runs inside the timed part, but by
    // then the removals have emptied it.
    state.PauseTiming();
    Engine::OrderedDictionary<int, int, std::hash<int>, std::equal_to<int>> map;
    for (int i = 0; i < kEntries; ++i) map.Set(i, i);
    state.ResumeTiming();
    for (int key : order) map.Remove(key);
    benchmark::DoNotOptimize(map.size());
  }
}
BENCHMARK(BM_RemoveAllEntries)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

constexpr int kEntities = 200;

// Armies with a unit line, an order on a four-step path and a war target every other one; every tenth
// entity a group of two.
std::string EntityText(int i) {
  // Twenty to a row, so 200 entities fill 20 x 10 positions with one each: entity 47 stands at (7,
  // 2).
  const std::string at = "{\"x\":" + std::to_string(i % 20) + ",\"y\":" + std::to_string(i / 20) + "}";
  const std::string presentation = R"("presentation":{"name":"Army )" + std::to_string(i) + R"(","icon":"knights"},)";
  const std::string units = R"("unitsContainer":{"units":{"knight":{"unitId":"knight","count":30},)"
                            R"("archer":{"unitId":"archer","count":12}}},)";
  // Groups return early and carry no orders. Their member ids start at 10000 and 20000, clear of
  // the army ids 1 to 200.
  if (i % 10 == 9) {
    return R"({"_t":"CombatEntityGroup","armyCount":2,"playerCount":1,"ids":[{"_t":"CombatEntityArmyId","armyId":)" +
           std::to_string(10000 + i) + R"(},{"_t":"CombatEntityArmyId","armyId":)" + std::to_string(20000 + i) +
           R"(}],"ownerNames":["Ann"],"position":)" + at + "," + presentation + R"("attitude":"Ally",)" + units +
           R"("orders":[],"modelId":{"_t":"CombatEntityGroupId","attitude":"Ally","pos":)" + at + "}}";
  }
  // The same id text serves as the army's modelId, the key of its orders entry and the id inside
  // that order, so the three agree.
  const std::string id = R"({"_t":"CombatEntityArmyId","armyId":)" + std::to_string(i + 1) + "}";
  std::string order = R"({"id":)" + id + R"(,"orderType":"ATTACK","movementSpeed":3,"remainingStepTime":2,)"
                      R"("totalTime":9,"currentStep":1,"path":{"steps":[)";
  // The std::string around the first literal is needed: the conditional yields a plain character
  // pointer, and two of those can't be added.
  for (int s = 0; s < 4; ++s)
    order += (s ? "," : "") + std::string(R"({"position":{"x":)") + std::to_string(s) + R"(,"y":1},"moveFactor":1})";
  order += "]}";
  // Groups sit at odd i, so all 100 even entities are armies with a war target, and the other 80
  // armies have none.
  if (i % 2 == 0) order += R"(,"warTarget":{"position":{"x":3,"y":3},"name":"Keep","icon":"tower"})";
  order += "}";
  return R"({"_t":"CombatEntityArmy","aggression":"AGGRESSIVE","range":"NEAR","maxAttackDistance":2,"position":)" +
         at + "," + presentation + R"("attitude":"Enemy",)" + units + R"("orders":[{"id":)" + id + R"(,"order":)" +
         order + R"(}],"modelId":)" + id + R"(,"formationId":"wedge"})";
}

std::string CombatText() {
  std::string text = R"({"_t":"CombatModel","entities":[)";
  for (int i = 0; i < kEntities; ++i) text += (i ? "," : "") + EntityText(i);
  return text + R"(],"modelId":{"_t":"CombatModelId","cityId":5}})";
}

// Every entity on a changed cell of its own, with the orders, moves and counts a busy delta carries.
std::string DeltaText() {
  std::string changed, moved, orders;
  for (int i = 0; i < kEntities; ++i) {
    const std::string id = R"({"_t":"CombatEntityArmyId","armyId":)" + std::to_string(i + 1) + "}";
    // The parentheses make the right side a std::string before the comma is put in front; without
    // them two character pointers would be added. Each key, such as "7:2" for entity 47, holds a
    // list of one entity.
    changed += (i ? "," : "") + ("\"" + std::to_string(i % 20) + ":" + std::to_string(i / 20) + "\":[") +
               EntityText(i) + "]";
    moved += std::string(i ? "," : "") + R"({"armyId":)" + id + R"(,"newPos":{"x":1,"y":1},"currentStep":1})";
    orders += std::string(i ? "," : "") + R"({"id":)" + id + "}";
  }
  return R"({"_t":"CombatUpdateModel","armyMoved":{"movements":[)" + moved +
         R"(]},"changedCombatEntities":{"entities":{)" + changed + R"(}},"newOrders":[)" + orders +
         R"(],"killedArmies":[{"_t":"CombatEntityArmyId","armyId":9}],)"
         R"("modelId":{"_t":"DefaultModelId","type":"combat","id":"5"}})";
}

// Both forms come from the same text, so the JSON and binary runs decode equal content and their
// times can be compared.
Engine::ITovObjectPtr Form(const std::string& text, bool binary) {
  Engine::RegisterAllDecoders();
  if (binary) return testing_support::BinaryFormObject(text);
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text));
}

// Reads T from the JSON form (range 0) or the binary form (range 1) of the text.
template <class T>
void ReadCombat(benchmark::State& state, const std::string& text) {
  // Conversion to either form happens once, ahead of the loop, so neither parsing nor encoding is
  // timed.
  const auto source = Form(text, state.range(0) != 0);
  for (auto _ : state) {
    auto model = T::DeserializeJson(source);
    benchmark::DoNotOptimize(model);
  }
  // Counts entities alone. The delta also holds 200 moves and 200 new orders, so its time per item
  // covers more than an entity.
  state.SetItemsProcessed(state.iterations() * kEntities);
  state.SetLabel(state.range(0) ? "binary" : "json");
}

void BM_ReadCombatModel(benchmark::State& state) { ReadCombat<CombatModel>(state, CombatText()); }
BENCHMARK(BM_ReadCombatModel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReadCombatDelta(benchmark::State& state) { ReadCombat<CombatUpdateModel>(state, DeltaText()); }
BENCHMARK(BM_ReadCombatDelta)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace


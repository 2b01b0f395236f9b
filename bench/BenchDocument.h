#pragma once
// The realistic document of the decoding benchmarks: a setup-like answer of about 5 MB (translations,
// building configurations, a city of 10,000 cells), generated deterministically as JSON text. Smaller and
// larger documents of the same shape come from ScaledDocument(scale).

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/json/JsonValue.h"

namespace bench {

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

inline std::string Words(Lcg& rng, int count) {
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

// A setup-like answer of `translationCount` translations, `buildingCount` building configurations of 20 levels
// each and a city of `cellRows` rows of 100 cells.
inline std::string SetupDocument(int translationCount, int buildingCount, int cellRows) {
  Lcg rng;
  auto root = JsonObject::Make();
  root->Add("_t", "TaskSequence");
  auto tasks = JsonArray::Make();

  auto translations = JsonObject::Make();
  translations->Add("_t", "TaskTranslations");
  translations->Add("language", "en");
  auto table = JsonObject::Make();
  for (int i = 0; i < translationCount; ++i)
    table->Add("ui.panel." + std::to_string(i) + ".title", Words(rng, 3 + rng.Range(12)));
  translations->Add("translations", table);
  tasks->Add(translations);

  auto configs = JsonObject::Make();
  configs->Add("_t", "TaskConfigsBuilding");
  auto list = JsonArray::Make();
  for (int b = 0; b < buildingCount; ++b) {
    auto config = JsonObject::Make();
    config->Add("_t", "BuildingConfig");
    config->Add("key", "building_" + std::to_string(b));
    config->Add("width", 1 + rng.Range(4));
    config->Add("height", 1 + rng.Range(4));
    config->Add("canRotate", rng.Range(2) == 1);
    auto levels = JsonArray::Make();
    for (int l = 0; l < 20; ++l) {
      auto level = JsonObject::Make();
      level->Add("level", l + 1);
      level->Add("buildTime", static_cast<std::int64_t>(rng.Next()) * 1000);
      level->Add("hitPoints", 100.0 + rng.Range(100000) / 7.0);
      auto cost = JsonObject::Make();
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

  auto city = JsonObject::Make();
  city->Add("_t", "CityModel");
  auto cityId = JsonObject::Make();
  cityId->Add("_t", "CityModelId");
  cityId->Add("id", std::uint64_t{9007199254740993ull});
  city->Add("modelId", cityId);
  auto cells = JsonArray::Make();
  for (int y = 0; y < cellRows; ++y)
    for (int x = 0; x < 100; ++x) {
      auto cell = JsonObject::Make();
      cell->Add("x", x);
      cell->Add("y", y);
      cell->Add("tileLow", "GRASS");
      cell->Add("tileHigh", rng.Range(5) == 0 ? "TREE" : "NONE");
      cell->Add("fog", rng.Range(3) == 0);
      auto position = JsonArray::Make();
      position->Add(x * 1.5);
      position->Add(0.0);
      position->Add(y * 1.5);
      cell->Add("pos", position);
      cells->Add(cell);
    }
  city->Add("cells", cells);
  auto update = JsonObject::Make();
  update->Add("_t", "TaskModelUpdate");
  update->Add("model", city);
  tasks->Add(update);

  root->Add("tasks", tasks);
  return root->ToString();
}

// The setup answer with every section `scale` times as long as in Document() (0.095: about 0.5 MB).
inline std::string ScaledDocument(double scale) {
  auto scaled = [scale](int count) { return std::max(1, static_cast<int>(count * scale + 0.5)); };
  return SetupDocument(scaled(26000), scaled(360), scaled(100));
}

inline const std::string& Document() {
  static const std::string text = SetupDocument(26000, 360, 100);
  return text;
}

// Runs the benchmarks through a reporter that prints its side-by-side ratios at the end.
template <class Reporter>
int RunWithRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench

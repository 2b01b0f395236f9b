// The city's nameplate stacking on a 1280 x 720 layer: 100, 1,000 and 10,000 plates scattered over the
// screen, piled on one spot, and scattered with a fifth of their armies walking each frame. Every case
// measures frames in which the armies place their plates again (what each frame does) and the layer
// stacks them.
//   SDL_VIDEODRIVER=offscreen bench_army_nameplates --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "city/combat/ArmyComponents.h"
#include "content/Armies.h"
#include "content/ArmyNameplates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"

namespace {

struct Layer {
  platform::RectTransform* rect = nullptr;
  ArmyNameplates* nameplates = nullptr;
  std::vector<ArmyEmblem*> emblems;
  std::vector<platform::Vector2> wanted;

  explicit Layer(const std::vector<platform::Vector2>& at) : wanted(at) {
    RegisterArmyTemplates();
    rect = platform::ui::CreateRect("ArmyEmblems", nullptr, {1280.0f, 720.0f});
    nameplates = rect->gameObject()->AddComponent<ArmyNameplates>();
    for (std::size_t i = 0; i < at.size(); ++i) {
      auto* emblem = platform::Instantiate<ArmyEmblem>(platform::Template("ArmyEmblem"), rect);
      emblem->_textArmyName->text = "Army " + std::to_string(i);
      emblem->_actionContainer->SetActive(i % 7 == 0);
      emblem->_banner->gameObject()->SetActive(i % 3 == 0);
      emblem->rectTransform()->SetAnchoredPosition(at[i]);
      emblems.push_back(emblem);
    }
    nameplates->Arrange();
  }
  ~Layer() { platform::Object::DestroyImmediate(rect->gameObject()); }
};

std::vector<platform::Vector2> Scattered(int n) {
  std::vector<platform::Vector2> at;
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < n; ++i) at.push_back({next() * 1200.0f - 600.0f, next() * 660.0f - 330.0f});
  return at;
}

// Every army places its plate again, all of them a half unit aside from the last frame, so the whole layer
// is stacked anew each frame.
void Shifted(benchmark::State& state, const std::vector<platform::Vector2>& at) {
  Layer layer(at);
  float shift = 0.0f;
  for (auto _ : state) {
    shift = shift == 0.0f ? 0.5f : 0.0f;
    for (std::size_t i = 0; i < layer.emblems.size(); ++i)
      layer.emblems[i]->rectTransform()->SetAnchoredPosition({at[i].x + shift, at[i].y});
    layer.nameplates->Arrange();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(at.size()));
}

void BM_Scattered(benchmark::State& state) {
  Shifted(state, Scattered(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Scattered)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PiledOnOneSpot(benchmark::State& state) {
  Shifted(state, std::vector<platform::Vector2>(static_cast<std::size_t>(state.range(0)), {0.0f, -200.0f}));
}
BENCHMARK(BM_PiledOnOneSpot)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Scattered armies of which every fifth walks a unit to the right each frame; the others stay put.
void BM_FifthWalking(benchmark::State& state) {
  std::vector<platform::Vector2> at = Scattered(static_cast<int>(state.range(0)));
  Layer layer(at);
  for (auto _ : state) {
    for (std::size_t i = 0; i < layer.emblems.size(); ++i) {
      if (i % 5 == 0) at[i].x = at[i].x > 600.0f ? -600.0f : at[i].x + 1.0f;
      layer.emblems[i]->rectTransform()->SetAnchoredPosition(at[i]);
    }
    layer.nameplates->Arrange();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(at.size()));
}
BENCHMARK(BM_FifthWalking)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

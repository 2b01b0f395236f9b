// The object model alone on trees shaped as army views, all under one parent (a root, five figures of nine
// parts each, and three more nodes: 49 objects, each with a component that has disable and destroy hooks and
// every third with a second one): making them, switching them off, and destroying them at the end of a frame. These give the
// object model's part of a large removal, without the game's own hooks.
//   bench_object_trees --benchmark_filter=object_trees
// Each case reports the median of its repetitions (aggregates only).

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Runtime.h"
#include "platform/core/GameObject.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFigures = 5;
constexpr int kPartsPerFigure = 9;
constexpr int kExtraNodes = 3;

// Hooks that do a little, as a renderer's or a collider's do.
class Hooked : public platform::Component {
 public:
  int disables = 0;
  int destroys = 0;

 protected:
  void OnDisable() override { ++disables; }
  void OnDestroy() override { ++destroys; }
};

class Second : public platform::Component {
 public:
  double value = 0.0;
};

int gMade = 0;

platform::GameObject* Node(const char* name, platform::Transform* parent) {
  platform::GameObject* o = platform::GameObject::Create(name);
  if (parent != nullptr) o->transform()->SetParent(parent, false);
  o->AddComponent<Hooked>();
  if (++gMade % 3 == 0) o->AddComponent<Second>();
  return o;
}

// Under one parent, as the army views are under their layer.
platform::GameObject* Tree(platform::Transform* parent) {
  platform::GameObject* root = Node("Army", parent);
  for (int f = 0; f < kFigures; ++f) {
    platform::GameObject* figure = Node("Figure", root->transform());
    platform::GameObject* model = Node("Model", figure->transform());
    for (int p = 1; p < kPartsPerFigure - 1; ++p) Node("Part", model->transform());
  }
  for (int n = 0; n < kExtraNodes; ++n) Node("Node", root->transform());
  return root;
}

std::vector<platform::GameObject*> Trees(int count) {
  platform::Transform* layer = platform::GameObject::Create("Views")->transform();
  std::vector<platform::GameObject*> trees;
  trees.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) trees.push_back(Tree(layer));
  return trees;
}

// Making the trees, with every Awake and OnEnable.
void BM_ObjectTreesMake(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    platform::Runtime::Reset();
    state.ResumeTiming();
    benchmark::DoNotOptimize(Trees(count));
  }
  platform::Runtime::Reset();
}
BENCHMARK(BM_ObjectTreesMake)
    ->Name("object_trees/make")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Each tree switched off (every component's OnDisable) and queued for destruction, then the frame at whose
// end they go (every OnDestroy and the freeing), as a removed army view does.
void BM_ObjectTreesRemove(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    platform::Runtime::Reset();
    std::vector<platform::GameObject*> trees = Trees(count);
    platform::Runtime::Step(kFrame);
    state.ResumeTiming();
    for (platform::GameObject* tree : trees) {
      tree->SetActive(false);
      platform::Object::Destroy(tree);
    }
    platform::Runtime::Step(kFrame);
  }
  platform::Runtime::Reset();
}
BENCHMARK(BM_ObjectTreesRemove)
    ->Name("object_trees/remove")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

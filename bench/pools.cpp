// Object pools on the path arrows' road: every redraw returns an army's path pieces and takes them again.
// Reusing pooled copies should cost far less than building and destroying the copies each time.
//   bench_pools --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/core/PoolManager.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/Runtime.h"
#include "platform/core/Template.h"

namespace {

class Piece : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ArmyPathRendererElement)
};

const platform::Template& ArrowTemplate() {
  static const platform::Template arrow("Arrow");
  return arrow;
}

void SetUpScene() {
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
  platform::Template::Register("Arrow", [] {
    platform::GameObject* root = platform::GameObject::Create("Arrow");
    root->AddComponent<Piece>();
    return root;
  });
  platform::GameObject::Create("Pools")->AddComponent<PoolManager>();
}

void TearDownScene() {
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
}

// One redraw of a path of range(0) steps through the pool.
void BM_RedrawPathFromPool(benchmark::State& state) {
  SetUpScene();
  platform::GameObject* board = platform::GameObject::Create("Board");
  std::vector<Piece*> path;
  for (auto _ : state) {
    for (auto it = path.rbegin(); it != path.rend(); ++it) PoolManager::ReturnToPool(*it);
    path.clear();
    for (int i = 0; i < state.range(0); ++i) {
      Piece* piece = PoolManager::GetFromPool<Piece>(ArrowTemplate());
      piece->transform()->SetParent(board->transform());
      path.push_back(piece);
    }
    platform::Runtime::Step(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  TearDownScene();
}
BENCHMARK(BM_RedrawPathFromPool)->Arg(20)->Arg(40);

// The same redraw with fresh copies destroyed at the end of each frame, as without a pool.
void BM_RedrawPathWithFreshCopies(benchmark::State& state) {
  SetUpScene();
  platform::GameObject* board = platform::GameObject::Create("Board");
  std::vector<Piece*> path;
  for (auto _ : state) {
    for (Piece* piece : path) platform::Object::Destroy(piece->gameObject());
    path.clear();
    for (int i = 0; i < state.range(0); ++i)
      path.push_back(platform::Instantiate<Piece>(ArrowTemplate(), board->transform()));
    platform::Runtime::Step(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  TearDownScene();
}
BENCHMARK(BM_RedrawPathWithFreshCopies)->Arg(20)->Arg(40);

}  // namespace


// One pick's ray cast over a 64 x 64 city's cells: each cell a hexagon mesh collider (six triangles) and a
// quad box collider, one of the two enabled as in the Hex and Quad cell modes, seen from a slanted camera.
// Then the physics step over the same cells, with none of them a trigger (the city as it stands) and with one
// trigger in contact with a body on its cell.
//   bench_physics_raycast --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/Physics.h"

namespace {

constexpr int kSide = 64;

std::shared_ptr<platform::Mesh> Hexagon() {
  auto mesh = std::make_shared<platform::Mesh>();
  std::vector<platform::Vector3> vertices{{0.0f, 0.0f, 0.0f}};
  for (int k = 0; k < 6; ++k) {
    float a = (30.0f + 60.0f * static_cast<float>(k)) * platform::Mathf::Deg2Rad;
    vertices.emplace_back(0.55f * std::cos(a), 0.0f, 0.55f * std::sin(a));
  }
  std::vector<int> triangles;
  for (int k = 0; k < 6; ++k) triangles.insert(triangles.end(), {0, 1 + k, 1 + (k + 1) % 6});
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

void BuildCells(bool hexMode) {
  platform::Runtime::Reset();
  auto hex = Hexagon();
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      platform::GameObject* cell = platform::GameObject::Create("Cell");
      cell->transform()->SetPosition({static_cast<float>(x), 0.0f, static_cast<float>(y)});
      auto* quad = cell->AddComponent<platform::BoxCollider>();
      quad->size = {1.0f, 0.1f, 1.0f};
      auto* mesh = cell->AddComponent<platform::MeshCollider>();
      mesh->sharedMesh = hex;
      quad->SetEnabled(!hexMode);
      mesh->SetEnabled(hexMode);
    }
}

void BM_RaycastAllOverCityCells(benchmark::State& state) {
  BuildCells(state.range(0) != 0);
  const platform::Ray ray({32.0f, 20.0f, 10.0f}, {0.0f, -0.77f, 0.64f});
  std::size_t hits = 0;
  for (auto _ : state) {
    auto found = platform::Physics::RaycastAll(ray);
    hits = found.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  platform::Runtime::Reset();
}
BENCHMARK(BM_RaycastAllOverCityCells)->ArgName("hex")->Arg(0)->Arg(1);

}  // namespace


void BM_PhysicsStepOverCityCells(benchmark::State& state) {
  BuildCells(false);
  if (state.range(0) != 0) {
    auto* trigger = platform::GameObject::Create("Trigger")->AddComponent<platform::SphereCollider>();
    trigger->isTrigger = true;
    trigger->transform()->SetPosition({10.0f, 0.0f, 10.0f});
    trigger->gameObject()->AddComponent<platform::Rigidbody>();
  }
  for (auto _ : state) platform::Physics::Simulate();
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  platform::Physics::ResetContacts();
  platform::Runtime::Reset();
}
BENCHMARK(BM_PhysicsStepOverCityCells)->ArgName("trigger")->Arg(0)->Arg(1);

// A frame of many small mesh figures that all bob, seen by one perspective camera: the draw list's renderer
// pass when every figure moved. With read=0 nobody reads the list, so the moved figures' commands keep
// their vertices pending; with read=1 the list is asked for after each frame, as the window's painter
// does, and each moved figure is projected once.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Runtime.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace {

std::shared_ptr<platform::Mesh> BoxMesh(float w, float h) {
  auto mesh = std::make_shared<platform::Mesh>();
  const float x = w * 0.5f;
  mesh->SetVertices({{-x, 0, -x}, {-x, 0, x}, {x, 0, x}, {x, 0, -x}, {-x, h, -x}, {-x, h, x}, {x, h, x}, {x, h, -x}});
  mesh->SetTriangles({4, 5, 6, 4, 6, 7, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2});
  mesh->RecalculateBounds();
  return mesh;
}

void BM_MovingFigures(benchmark::State& state) {
  const int figures = static_cast<int>(state.range(0));
  const bool read = state.range(1) != 0;
  platform::Runtime::Reset();
  platform::HeadlessBackend backend(platform::BackendOptions{1280, 720});
  auto* camera = platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
  camera->transform()->SetPosition({0, 30, -30});
  camera->transform()->LookAt(platform::Vector3(0, 0, 0));
  auto material = std::make_shared<platform::Material>();
  std::vector<platform::Transform*> roots;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(figures))));
  for (int i = 0; i < figures; ++i) {
    platform::Transform* root = platform::GameObject::Create("Figure")->transform();
    root->SetPosition({static_cast<float>(i % side) - side * 0.5f, 0, static_cast<float>(i / side) - side * 0.5f});
    for (int part = 0; part < 3; ++part) {
      platform::GameObject* o = platform::GameObject::Create("Part");
      o->transform()->SetParent(root, false);
      o->transform()->SetLocalPosition({0, 0.3f * static_cast<float>(part), 0});
      auto* renderer = o->AddComponent<platform::MeshRenderer>();
      renderer->mesh = BoxMesh(0.2f, 0.3f);
      renderer->material = material;
    }
    roots.push_back(root);
  }
  float clock = 0.0f;
  auto frame = [&] {
    clock += 1.0f / 60.0f;
    for (std::size_t i = 0; i < roots.size(); ++i) {
      platform::Vector3 at = roots[i]->localPosition();
      at.y = 0.05f * std::sin(clock * 6.0f + static_cast<float>(i));
      roots[i]->SetLocalPosition(at);
    }
    platform::Runtime::Step(1.0 / 60.0);
    if (read) benchmark::DoNotOptimize(backend.drawList().commands.data());
  };
  for (int i = 0; i < 5; ++i) frame();
  for (auto _ : state) frame();
  state.counters["commands"] = static_cast<double>(backend.drawList().commands.size());
  platform::Runtime::Reset();
}
BENCHMARK(BM_MovingFigures)->ArgNames({"figures", "read"})->Args({3000, 0})->Args({3000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

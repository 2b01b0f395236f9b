// 10,000 army-like figures under a few parent nodes, each a root with an animator, a "Model" child that the
// animator bobs and five parts under the model (two of them a level deeper), with the world matrix of every
// part read after each frame as the draw list reads it. No backend: the frame's Update phase and the reads
// alone.
//   figure_poses/animated  the animators' idle bob (the city's steady frame)
//   figure_poses/set       the same bob written straight with SetLocalPosition, no animator
//   figure_poses/standing  nothing moves; the reads alone
//   bench_figure_poses --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/AnimationCurve.h"
#include "platform/render/Animation.h"

namespace {

constexpr int kFigures = 10000;
constexpr int kPerGroup = 20;  // figures per army-like parent

platform::AnimationCurve Through(std::initializer_list<std::pair<float, float>> points) {
  std::vector<platform::Keyframe> keys;
  for (const auto& [time, value] : points) keys.push_back({time, value, 0.0f, 0.0f});
  return platform::AnimationCurve(std::move(keys));
}

std::shared_ptr<const platform::AnimatorController> BobController() {
  auto clip = std::make_shared<platform::AnimationClip>();
  clip->name = "Idle";
  clip->length = 1.2f;
  clip->tracks.push_back({"Model", Through({{0.0f, 0.0f}}), Through({{0.0f, 0.0f}, {0.6f, 0.02f}, {1.2f, 0.0f}}),
                          Through({{0.0f, 0.0f}})});
  auto controller = std::make_shared<platform::AnimatorController>();
  controller->states = {{"state", 0, clip}};
  return controller;
}

platform::Transform* Child(platform::Transform* parent, const char* name, platform::Vector3 at) {
  platform::Transform* t = platform::GameObject::Create(name)->transform();
  t->SetParent(parent, false);
  t->SetLocalPosition(at);
  return t;
}

enum class Mode { Animated, Set, Standing };

void BM_FigurePoses(benchmark::State& state, Mode mode) {
  platform::Runtime::Reset();
  auto controller = BobController();
  std::vector<platform::Transform*> models;
  std::vector<platform::Transform*> parts;
  platform::Transform* city = platform::GameObject::Create("City")->transform();
  platform::Transform* group = nullptr;
  for (int i = 0; i < kFigures; ++i) {
    if (i % kPerGroup == 0) {
      group = Child(city, "Army", {static_cast<float>(i / kPerGroup % 50), 0.0f, static_cast<float>(i / kPerGroup / 50)});
      group->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    }
    platform::Transform* root = Child(group, "Hero", {0.1f * static_cast<float>(i % 5), 0.0f, 0.1f * static_cast<float>(i % 4)});
    platform::Transform* model = Child(root, "Model", {});
    parts.push_back(Child(model, "Body", {}));
    platform::Transform* head = Child(model, "Head", {0.0f, 0.34f, 0.0f});
    parts.push_back(Child(head, "Helmet", {}));
    platform::Transform* nose = Child(model, "Nose", {0.0f, 0.24f, 0.09f});
    parts.push_back(Child(nose, "Nose", {}));
    parts.push_back(Child(model, "Sword", {0.12f, 0.12f, 0.08f}));
    parts.push_back(Child(model, "Bow", {-0.12f, 0.08f, 0.06f}));
    models.push_back(model);
    if (mode == Mode::Animated) root->gameObject()->AddComponent<platform::Animator>()->controller = controller;
  }
  float clock = 0.0f;
  std::uint64_t sum = 0;
  auto frame = [&] {
    clock += 1.0f / 60.0f;
    if (mode == Mode::Set) {
      const float y = 0.02f * std::sin(clock * 5.0f);
      for (platform::Transform* model : models) model->SetLocalPosition({0.0f, y, 0.0f});
    }
    platform::Runtime::Step(1.0 / 60.0);
    for (platform::Transform* part : parts) {
      sum += part->worldVersion();
      benchmark::DoNotOptimize(part->localToWorldMatrix().m[1][3]);
    }
  };
  for (int i = 0; i < 5; ++i) frame();
  for (auto _ : state) frame();
  benchmark::DoNotOptimize(sum);
  state.counters["parts"] = static_cast<double>(parts.size());
  platform::Runtime::Reset();
}
BENCHMARK_CAPTURE(BM_FigurePoses, animated, Mode::Animated)->Name("figure_poses/animated")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FigurePoses, set, Mode::Set)->Name("figure_poses/set")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FigurePoses, standing, Mode::Standing)->Name("figure_poses/standing")->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once
// What the data-bound GUI benchmarks share: an empty loaded scene (objects outside a named scene count as
// templates), fields made under a panel, and the two timing loops — the first fill of a new panel (which also
// finds its fields) and refills of one panel with alternating answers.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "foundation/json/ITovValue.h"
#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiPanel.h"

namespace bench {

inline void LoadEmptyScene() {
  platform::SceneManager::RegisterScene("Bench", [] {});
  platform::SceneManager::LoadSceneAsync("Bench");
  for (int i = 0; i < 5; ++i) platform::Runtime::Step(1.0 / 60.0);
}

// A field of kind T keyed `key` on a new child of `parent`; `withLabel` gives the child a label first.
template <class T>
T* AddField(platform::GameObject* parent, const std::string& key, bool withLabel = false) {
  platform::GameObject* child = platform::GameObject::Create(key);
  child->transform()->SetParent(parent->transform(), false);
  if (withLabel) child->AddComponent<platform::Text>();
  T* field = child->AddComponent<T>();
  field->entityId = key;
  return field;
}

// Times only the fill: building, discovery set-up and destruction stay outside the clock.
inline void TimeFirstFills(benchmark::State& state, const std::function<GuiPanel*()>& build,
                           const Engine::ITovValuePtr& answer, std::int64_t itemsPerFill) {
  for (auto _ : state) {
    state.PauseTiming();
    GuiPanel* panel = build();
    panel->Init(nullptr);
    state.ResumeTiming();
    panel->SetValueToField(answer);
    state.PauseTiming();
    platform::Object::DestroyImmediate(panel->gameObject());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * itemsPerFill);
}

inline void TimeRefills(benchmark::State& state, GuiPanel* panel, const Engine::ITovValuePtr& first,
                        const Engine::ITovValuePtr& second, std::int64_t itemsPerFill) {
  panel->Init(nullptr);
  panel->SetValueToField(first);
  bool flip = false;
  for (auto _ : state) {
    panel->SetValueToField(flip ? first : second);
    flip = !flip;
  }
  state.SetItemsProcessed(state.iterations() * itemsPerFill);
}

}  // namespace bench

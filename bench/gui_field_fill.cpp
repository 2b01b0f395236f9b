// Filling a panel of 200 text fields from a parsed JSON answer: 50 translated labels, 50 integer labels,
// 50 translated formats and 50 durations. The first fill of a new panel (which also finds its fields) and a
// refill of the same panel with other values.
//   bench_gui_field_fill --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/json/FormValue.h"
#include "foundation/translations/TaskTranslations.h"
#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiPanel.h"
#include "presentation/gui/fields/TextFields.h"
#include "presentation/gui/fields/TimeFields.h"
#include "bench/GuiBench.h"

namespace {

// Each index adds four fields, one of each kind, hence the item count of kPerKind * 4 = 200.
constexpr int kPerKind = 50;

template <class T>
T* FieldOn(platform::GameObject* panel, const std::string& key) {
  return bench::AddField<T>(panel, key, true);
}

GuiPanel* BuildPanel() {
  // Lives until the return, so the panel and all its fields are created inside this scope.
  platform::detail::BuildScope build;
  platform::GameObject* top = platform::GameObject::Create("Popup");
  auto* panel = top->AddComponent<GuiPanel>();
  for (int i = 0; i < kPerKind; ++i) {
    // The four key prefixes here must match those Answer writes, as the key is what ties a field
    // to its value.
    FieldOn<GuiFieldLabel>(top, "label" + std::to_string(i))->_localize = true;
    FieldOn<GuiFieldLabelInt>(top, "number" + std::to_string(i))->_format = "{0:#,##0}";
    FieldOn<GuiFieldText_TranslateFormat>(top, "text" + std::to_string(i))->formatKey = "bench.format";
    FieldOn<GuiFieldTime>(top, "time" + std::to_string(i));
  }
  return panel;
}

// The salt changes every field's value. For i = 7, salt 0 gives word7, 7000, "7" and 4027, while
// salt 1 gives word8, 7001, "8" and 4028.
Engine::ITovValuePtr Answer(int salt) {
  std::string text = "{";
  for (int i = 0; i < kPerKind; ++i) {
    const std::string n = std::to_string(i);
    if (i > 0) text += ',';
    // The remainder keeps to the ten words Setup puts in the table; at i = 9 with salt 1 it wraps
    // to word0.
    text += "\"label" + n + "\":\"bench.word" + std::to_string((i + salt) % 10) + "\",";
    text += "\"number" + n + "\":" + std::to_string(i * 1000 + salt) + ",";
    text += "\"text" + n + "\":{\"values\":[\"" + std::to_string(i + salt) + "\",\"gold\"]},";
    text += "\"time" + n + "\":" + std::to_string(3600 + i * 61 + salt);
  }
  text += "}";
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text))->ToValue();
}

// Call this before building a panel, because it resets the runtime and loads an empty scene.
void Setup() {
  platform::Runtime::Reset();
  bench::LoadEmptyScene();
  std::string table = R"({"language":"en","translations":{"bench.format":"{0} pieces of {1}")";
  for (int i = 0; i < 10; ++i) table += ",\"bench.word" + std::to_string(i) + "\":\"Word " + std::to_string(i) + "\"";
  table += "}}";
  // The translations go in ahead of any fill, so the label words and "bench.format" have entries
  // to be found.
  TaskTranslations::DeserializeJson(std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(table)))->Update();
}

void BM_FirstFillOf200FieldPanel(benchmark::State& state) {
  Setup();
  // BuildPanel is passed as a function, not called, so that new panels can be made for first
  // fills.
  bench::TimeFirstFills(state, BuildPanel, Answer(0), kPerKind * 4);
  platform::Runtime::Reset();
}
BENCHMARK(BM_FirstFillOf200FieldPanel)->Unit(benchmark::kMicrosecond);

void BM_RefillOf200FieldPanel(benchmark::State& state) {
  Setup();
  // One panel is built here and handed over with two answers that differ in every field, so
  // switching between them changes each value.
  bench::TimeRefills(state, BuildPanel(), Answer(0), Answer(1), kPerKind * 4);
  platform::Runtime::Reset();
}
BENCHMARK(BM_RefillOf200FieldPanel)->Unit(benchmark::kMicrosecond);

}  // namespace


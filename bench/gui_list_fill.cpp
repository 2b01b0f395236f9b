// Filling a panel that holds a 1,000-item list whose items are panels of five fields: the first fill (which
// copies every item from the template) and a refill (which reuses them), from JSON-form answers.
//   bench_gui_list_fill --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <string>

#include "foundation/json/FormValue.h"
#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/GuiPanel.h"
#include "bench/GuiBench.h"

namespace {

// Measures list filling with a panel whose single list takes its items from a registered row
// template. Keys tie the parts together: the array "rows" in the answer goes to the list with that
// entityId, and the entries of each array element go to the row's fields named in kKeys. Setup has
// to run before a panel is built, since it resets the runtime and registers the template.
constexpr int kItems = 1000;
// These must equal the keys Answer writes for each row.
const char* const kKeys[] = {"name", "level", "count", "icon", "owner"};

// A field that keeps what it is shown, as the simplest text field does.
class BenchField : public GuiField {
 public:
  ENGINE_TYPE_NAME(BenchField)
  Engine::ITovValuePtr shown;
  // Only stores the handle, with no formatting or drawing, so the field itself adds little to the
  // measured time.
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override { shown = value; }
};

void RegisterRow() {
  platform::Template::Register("BenchRow", [] {
    platform::GameObject* row = platform::GameObject::Create("Row");
    // The row is itself a panel, nested in the list of the outer one.
    row->AddComponent<GuiPanel>();
    for (const char* key : kKeys) {
      platform::GameObject* child = platform::GameObject::Create(key);
      child->transform()->SetParent(row->transform(), false);
      child->AddComponent<BenchField>()->entityId = key;
    }
    return row;
  });
}

// The salt shifts only name and level: row 8 has "row 8" and level 1 with salt 0, then "row 9" and
// level 2 with salt 1. The owner is an object, so one field per row receives a structured value.
Engine::ITovValuePtr Answer(int items, int salt) {
  std::string text = "{\"rows\":[";
  for (int i = 0; i < items; ++i) {
    if (i > 0) text += ',';
    text += "{\"name\":\"row " + std::to_string(i + salt) + "\",\"level\":" + std::to_string(i % 7 + salt) +
            ",\"count\":" + std::to_string(i * 3) + ",\"icon\":\"icon_" + std::to_string(i % 5) +
            "\",\"owner\":{\"id\":" + std::to_string(i) + "}}";
  }
  text += "]}";
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text))->ToValue();
}

GuiPanel* BuildPanel() {
  platform::detail::BuildScope build;
  platform::GameObject* top = platform::GameObject::Create("Popup");
  auto* panel = top->AddComponent<GuiPanel>();
  platform::GameObject* object = platform::GameObject::Create("Rows");
  object->transform()->SetParent(top->transform(), false);
  auto* list = object->AddComponent<GuiList>();
  list->entityId = "rows";
  list->templateItemSource = platform::Template("BenchRow");
  return panel;
}

void Setup() {
  platform::Runtime::Reset();
  RegisterRow();
  bench::LoadEmptyScene();
}

void BM_FirstFillOfAThousandItemList(benchmark::State& state) {
  Setup();
  // Passes the function itself, not a panel, so that new panels can be built for first fills; the
  // refill benchmark hands over one finished panel.
  bench::TimeFirstFills(state, BuildPanel, Answer(kItems, 0), kItems);
  platform::Runtime::Reset();
}
BENCHMARK(BM_FirstFillOfAThousandItemList)->Unit(benchmark::kMillisecond);

void BM_RefillOfAThousandItemList(benchmark::State& state) {
  Setup();
  bench::TimeRefills(state, BuildPanel(), Answer(kItems, 0), Answer(kItems, 1), kItems);
  platform::Runtime::Reset();
}
BENCHMARK(BM_RefillOfAThousandItemList)->Unit(benchmark::kMillisecond);

}  // namespace


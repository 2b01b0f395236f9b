// Refilling a panel of 200 activation, image and input fields from alternating JSON-form answers, and
// refreshing a 100-row cost list at every keystroke of its amount field (rows reused).
//   bench_gui_field_kinds --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <string>

#include "foundation/json/FormValue.h"
#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "presentation/gui/GuiFieldActivate.h"
#include "presentation/gui/GuiFieldImage.h"
#include "presentation/gui/GuiFieldInputs.h"
#include "presentation/gui/GuiFieldSlider.h"
#include "presentation/gui/GuiPanel.h"
#include "presentation/gui/GuiPanelRequirements.h"
#include "city/ResourceWidgets.h"
#include "platform/render/Sprite.h"
#include "tests/data/AssetHub.h"
#include "bench/GuiBench.h"

namespace {

// Times two GUI update paths, each on a freshly reset runtime with an empty scene and a hub
// serving the sprites. In the first, BuildPanel and Answer derive a field's key and kind from the
// same index, so the JSON entry f7 reaches the field made for index 7. In the second, a registered
// row template supplies the rows of a cost list, which is filled once before timing and then
// driven by typed amounts. Both benchmarks hold the hub while they run and release it before the
// closing runtime reset.
constexpr int kFields = 200;
constexpr int kRows = 100;

// The sprites the answers name, on an application hub as every running scene has one.
std::shared_ptr<SO_Database> Database() {
  auto atlas = std::make_shared<platform::SpriteAtlas>();
  std::vector<std::string> names = {"requirement-met", "requirement-failed", "resource-wood", "resource-gold",
                                    "resource-food", "resource-iron"};
  // Seven icons, icon_0 to icon_6, cover the names Answer can produce with its remainder by 7;
  // change both together.
  for (int i = 0; i < 7; ++i) names.push_back("icon_" + std::to_string(i));
  for (const auto& name : names) atlas->Add(std::make_shared<platform::Sprite>(name, name + ".png", platform::Rect()));
  auto database = std::make_shared<SO_Database>();
  database->_spriteAtlasCanvasSpace = atlas;
  return database;
}

// The reset comes first so the scene and the hub are set up on a clean runtime. The caller owns
// the returned hub and has to keep it for as long as sprites are needed.
std::unique_ptr<asset_test::AssetHub> Setup() {
  platform::Runtime::Reset();
  bench::LoadEmptyScene();
  return std::make_unique<asset_test::AssetHub>(Database());
}

template <class T>
T* Child(platform::GameObject* parent, const std::string& key) {
  return bench::AddField<T>(parent, key);
}

// Five kinds in turn: a shown flag, a greyed group, an image, a toggle and a slider.
GuiPanel* BuildPanel() {
  platform::detail::BuildScope build;
  platform::GameObject* top = platform::GameObject::Create("Popup");
  auto* panel = top->AddComponent<GuiPanel>();
  for (int i = 0; i < kFields; ++i) {
    const std::string key = "f" + std::to_string(i);
    // Answer switches on the same remainder, so a kind moved here must move there too, or a field
    // would receive a value of another shape. With 200 fields there are 40 of each kind.
    switch (i % 5) {
      case 0:
        Child<GuiFieldSetActive>(top, key);
        break;
      case 1:
        // The field component is created first, then the platform component is added to the same
        // object through it.
        Child<GuiFieldActivateCanvasGroup>(top, key)->gameObject()->AddComponent<platform::CanvasGroup>();
        break;
      case 2:
        Child<GuiFieldImage>(top, key)->gameObject()->AddComponent<platform::Image>();
        break;
      case 3:
        Child<GuiFieldToggle>(top, key)->gameObject()->AddComponent<platform::Toggle>();
        break;
      default: {
        auto* slider = Child<GuiFieldSlider>(top, key);
        slider->gameObject()->AddComponent<platform::Slider>();
        platform::GameObject* label = platform::GameObject::Create("label");
        label->transform()->SetParent(slider->transform(), false);
        // The slider's text sits on a child object, so it has to be wired by hand.
        slider->text = label->AddComponent<platform::Text>();
        break;
      }
    }
  }
  return panel;
}

// Builds one JSON object with an entry per field, then wraps the parsed result as a form value.
// The salt makes two answers differ in every field: from salt 0 to 1, f0 goes from true to false,
// f2 from icon_2 to icon_3, and the maximum of f4 from 100 to 101.
Engine::ITovValuePtr Answer(int salt) {
  std::string text = "{";
  for (int i = 0; i < kFields; ++i) {
    if (i > 0) text += ',';
    text += "\"f" + std::to_string(i) + "\":";
    switch (i % 5) {
      case 2:
        text += "\"icon_" + std::to_string((i + salt) % 7) + "\"";
        break;
      case 4:
        // Only the maximum depends on the salt. The current value is at most 49, so it stays
        // inside the range for both answers.
        text += "{\"min\":0,\"max\":" + std::to_string(100 + salt) + ",\"current\":" + std::to_string(i % 50) + "}";
        break;
      default:
        text += (i + salt) % 2 == 0 ? "true" : "false";
        break;
    }
  }
  text += "}";
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text))->ToValue();
}

void BM_RefillOfATwoHundredFieldPanel(benchmark::State& state) {
  auto hub = Setup();
  bench::TimeRefills(state, BuildPanel(), Answer(0), Answer(1), kFields);
  hub.reset();
  platform::Runtime::Reset();
}
BENCHMARK(BM_RefillOfATwoHundredFieldPanel)->Unit(benchmark::kMicrosecond);

// Registers a factory that builds one complete row: the panel, its three texts and its icon, each
// on a child object of its own.
void RegisterRow() {
  platform::Template::Register("BenchCostRow", [] {
    platform::GameObject* row = platform::GameObject::Create<platform::RectTransform>("Row");
    auto* panel = row->AddComponent<GuiPanelResourceRequirement>();
    // Iterates over the addresses of the panel's text members, so the assignment through slot
    // fills the panel itself and not a copy.
    for (auto* slot : {&panel->_textResource, &panel->_textBuilding, &panel->_textBuildingLevel}) {
      platform::GameObject* text = platform::GameObject::Create<platform::RectTransform>("text");
      text->transform()->SetParent(row->transform(), false);
      *slot = text->AddComponent<platform::Text>();
    }
    platform::GameObject* icon = platform::GameObject::Create<platform::RectTransform>("icon");
    icon->transform()->SetParent(row->transform(), false);
    panel->_icon = icon->AddComponent<platform::Image>();
    return row;
  });
}

void BM_CostListRefreshPerKeystroke(benchmark::State& state) {
  auto hub = Setup();
  RegisterRow();
  platform::GameObject* object = platform::GameObject::Create<platform::RectTransform>("Costs");
  platform::GameObject* content = platform::GameObject::Create<platform::RectTransform>("Content");
  content->transform()->SetParent(object->transform(), false);
  auto* list = object->AddComponent<UI_ResourceList>();
  // The cast holds because Content was created with a RectTransform as its transform.
  list->_content = static_cast<platform::RectTransform*>(content->transform());
  // The name must match the one given to Register in RegisterRow.
  list->_template = platform::Template("BenchCostRow");
  UI_ResourceList::Requirements costs;
  const ResourceKind kinds[] = {ResourceKind::WOOD, ResourceKind::GOLD, ResourceKind::FOOD, ResourceKind::IRON};
  for (int i = 0; i < kRows; ++i) {
    auto cost = std::make_shared<ResourceRequirementModel>();
    // The four kinds repeat down the list, 25 rows each, with amounts running from 10 to 109.
    cost->resourceType = kinds[i % 4];
    cost->resourceAmount = 10 + i;
    costs.push_back(cost);
  }
  list->SetResources(costs);
  list->SetMissingResources({});
  // Done before the loop so that the initial fill stays out of the measured time.
  list->Refresh();
  int typed = 1;
  for (auto _ : state) {
    list->AmountChanged(std::to_string(typed));
    // Cycles through 1 to 99: 98 gives 99, and 99 gives 0 + 1 = 1. Successive iterations therefore
    // never pass the same text.
    typed = typed % 99 + 1;
  }
  // Counts rows, not keystrokes, so the reported rate is rows refreshed per second.
  state.SetItemsProcessed(state.iterations() * kRows);
  hub.reset();
  platform::Runtime::Reset();
}
BENCHMARK(BM_CostListRefreshPerKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace


// The campaign popup's fields over both wire forms: the unit and hero sums of the selected armies, the
// speed slider over the configured speeds with its texts, the speed label, and the popup's button to the
// target city through the real request road.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/config/CampaignConfig.h"
#include "data/config/CampaignSetup.h"
#include "foundation/core/The.h"
#include "foundation/json/JsonValue.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/presentation/GuiServerFixture.h"
#include "tests/support/LogCapture.h"
#include "worldmap/CampaignPopupFields.h"

using namespace gui_test;
using platform::GameObject;

namespace {

constexpr const char* kItem = "CampaignTestUnitItem";

// Prices follow the list order, 10 for the first entry, then 20, then 30, so a price read back
// from a field tells which entry it took. The percent shown is the inverse of the ratio: 0.5 gives
// 200% and 2.0 gives 50%.
void Configure(std::initializer_list<std::pair<CampaignSpeed, float>> speeds) {
  int price = 10;
  for (const auto& [speed, ratio] : speeds) {
    auto config = std::make_shared<CampaignConfig>();
    config->speed = speed;
    config->speedRatio = ratio;
    config->price = price;
    price += 10;
    The::campaignSetup().Add(config);
  }
}

// The parameter is the wire form, so the same expectations run over values read from either form.
// A field that leaned on one form's number or text types would fail under the other.
class CampaignPopupFieldsTest : public GuiSceneTest, public ::testing::WithParamInterface<wire_test::WireForm> {
 protected:
  void SetUp() override {
    GuiSceneTest::SetUp();
    // The list makes its rows from this template, found by name. EchoField keeps the last value it
    // was given, which lets Shown read the sums back without a real item layout.
    platform::Template::Register(kItem, [] {
      GameObject* root = GameObject::Create("Unit");
      root->AddComponent<EchoField>();
      return root;
    });
  }
  Engine::ITovValuePtr V(std::string_view json) { return ValueOf(GetParam(), json); }

  GuiListCampaignUnits* MakeList() {
    // The scope stays open until the item template is set, so the list is complete before its
    // creation hooks run.
    platform::detail::BuildScope build;
    GameObject* top = GameObject::Create("Popup");
    panel = top->AddComponent<GuiPanel>();
    // The key "armies" ties the list to the panel: setting an object on the panel hands the list
    // that member of it.
    auto* list = Add<GuiListCampaignUnits>(Node(top, "Units"), "armies");
    list->templateItemSource = platform::Template(kItem);
    return list;
  }
  // "key value isHero" of each shown item.
  static std::vector<std::string> Shown(GuiList* list) {
    std::vector<std::string> shown;
    for (const auto& item : list->fields) {
      // Rows that are switched off do not count as shown. One test refills the same list with two
      // rows, then one, then two again, so leftovers have to be told apart.
      if (!item || !item->gameObject()->activeSelf()) continue;
      // The cast holds because the rows come from the kItem template, whose field is an EchoField.
      const Engine::ITovObjectPtr o = static_cast<EchoField*>(item.get())->lastValue->Obj();
      shown.push_back(o->GetString("key") + " " + std::to_string(o->GetLong("value")) + " " +
                      (o->GetBoolean("isHero") ? "hero" : "unit"));
    }
    return shown;
  }
  GuiFieldCampaignSpeedSlider* MakeSlider() {
    platform::detail::BuildScope build;
    GameObject* object = GameObject::Create("Speed");
    // The slider component goes onto the same object ahead of the field, which reaches it through
    // slider().
    object->AddComponent<platform::Slider>();
    auto* slider = Add<GuiFieldCampaignSpeedSlider>(object, "speed");
    slider->text = platform::ui::CreateLabel("Percent", object->transform(), {100, 30}, "", 20);
    slider->priceText = platform::ui::CreateLabel("Price", object->transform(), {100, 30}, "", 20);
    return slider;
  }

  // Null until MakeList runs, so a test builds the list before it calls Init or sets a value here.
  GuiPanel* panel = nullptr;
  testing_support::LogCapture log;
};

}  // namespace

TEST_P(CampaignPopupFieldsTest, TheListSumsTheSelectedArmiesInOrderOfFirstSightByMode) {
  GuiListCampaignUnits* list = MakeList();
  list->SetMode(GuiListCampaignUnits::Mode::Heroes);  // before any value: only the mode is kept
  list->SetMode(GuiListCampaignUnits::Mode::Units);
  panel->Init(nullptr);
  // Selected armies are the first and the fourth. A sums to 5 + 3 = 8 and B's 2.9 is cut to 2.
  // Entries without a type, with a numeric type or that are no object are dropped, and so is the
  // "heroes" text. An army without isSelected counts as not selected, so C and D do not appear.
  panel->SetValueToField(V(R"({"armies":[
      {"isSelected":true,"units":[{"type":"A","amount":5}],"heroes":[{"type":"Knight","amount":1}]},
      {"isSelected":false,"units":[{"type":"A","amount":100},{"type":"C","amount":1}]},
      {"units":[{"type":"D","amount":1}]},
      {"isSelected":true,"units":[{"type":"A","amount":3},{"type":"B","amount":2.9},{"amount":4},{"type":7,"amount":4},5],
       "heroes":"none"},
      "not an army"]})"));
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"A 8 unit", "B 2 unit"}));
  // The switch redraws from the armies already held; the panel sends no second value.
  list->SetHeroesMode(true);
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"Knight 1 hero"}));
  list->SetUnitsMode(false);  // a toggle switched off changes nothing
  EXPECT_EQ(list->mode, GuiListCampaignUnits::Mode::Heroes);
  list->OnTabChanged(0);
  EXPECT_EQ(Shown(list).size(), 2u);
}

TEST_P(CampaignPopupFieldsTest, TheSliderRunsOverTheSortedSpeedsAndShowsPercentAndPrice) {
  // Listed out of order on purpose: on the slider SLOWLY stands at 0, NORMAL at 1 and FASTER1 at
  // 2, so three speeds give the range 0 to 2.
  Configure({{CampaignSpeed::NORMAL, 1.0f}, {CampaignSpeed::SLOWLY, 2.0f}, {CampaignSpeed::FASTER1, 0.5f}});
  GuiFieldCampaignSpeedSlider* field = MakeSlider();
  field->Init(nullptr);
  platform::Slider* slider = field->slider();
  EXPECT_TRUE(slider->wholeNumbers());
  EXPECT_EQ(slider->minValue(), 0.0f);
  EXPECT_EQ(slider->maxValue(), 2.0f);
  int events = 0;
  field->onValueChanged.Subscribe(this, {this, [&events](float) { ++events; }});

  struct Case {
    const char* value;
    float position;
    const char* percent;
    const char* price;
  };
  // FASTER1 was configured third, hence price 30, and its ratio 0.5 gives 200%. The unknown name
  // comes last because it falls back to NORMAL: the slider has to move from 0 to 1 to show that,
  // and the next check needs it there.
  for (const Case& c : {Case{"FASTER1", 2.0f, "200%", "30"}, Case{"SLOWLY", 0.0f, "50%", "20"},
                        Case{"NOSUCHSPEED", 1.0f, "100%", "10"}}) {
    SCOPED_TRACE(c.value);
    field->SetValueToField(V(std::string("\"") + c.value + "\""));
    EXPECT_EQ(slider->value(), c.position);
    EXPECT_EQ(field->text->text, c.percent);
    EXPECT_EQ(field->priceText->text, c.price);
  }
  EXPECT_EQ(events, 0) << "a value set by the server raises no event";
  // A marker text shows whether the field writes again. The slider already stands on NORMAL, so
  // the same speed must leave the marker alone.
  field->text->text = "untouched";
  field->SetValueToField(V("\"NORMAL\""));
  EXPECT_EQ(field->text->text, "untouched") << "already there: nothing more";

  // Moving the slider itself stands for the player's hand. Unlike SetValueToField it raises the
  // event, and it changes the speed that GetValueFromField reports by name.
  slider->SetValue(2.0f);  // the player moves it
  EXPECT_EQ(events, 1);
  EXPECT_EQ(field->_currentSpeed, CampaignSpeed::FASTER1);
  EXPECT_EQ(field->GetValueFromField()->Str(), "FASTER1");
}

TEST_P(CampaignPopupFieldsTest, TheLabelShowsTheUntruncatedPercentBesideTheSlidersWholeOne) {
  // The ratio 0.75 is chosen because 100 / 0.75 has no whole result: the label keeps 133.3333
  // while the slider's text is cut to 133.
  Configure({{CampaignSpeed::NORMAL, 1.0f}, {CampaignSpeed::COMFORTABLE, 0.75f}, {CampaignSpeed::SLOWLY, 2.0f}});
  auto* label = Field<CampaignSpeedModifierGuiFieldLabel>(nullptr, "speed");
  label->_label = platform::ui::CreateLabel("Text", label->transform(), {100, 30}, "", 20);
  GuiFieldCampaignSpeedSlider* field = MakeSlider();
  field->Init(nullptr);
  field->SetValueToField(V("\"COMFORTABLE\""));
  label->SetValueToField(V("\"COMFORTABLE\""));
  EXPECT_EQ(label->_label->text, "133.3333%");
  EXPECT_EQ(field->text->text, "133%");
  // A name that is no speed, or a speed without configuration, shows as it came.
  for (const char* name : {"fast", "FASTER6"}) {
    label->SetValueToField(V(std::string("\"") + name + "\""));
    EXPECT_EQ(label->_label->text, name);
  }
  // Unlike an unknown name, which falls back to NORMAL, a real speed without configuration is
  // logged and leaves the texts of the last good value.
  field->SetValueToField(V("\"FASTER6\""));
  EXPECT_TRUE(log.Contains("Campaign config not found for value: FASTER6"));
  EXPECT_EQ(field->text->text, "133%") << "its texts stay";
}

TEST_P(CampaignPopupFieldsTest, AmountsAndSumsBeyondTheIntRangeAreHeldAtItsEdges) {
  GuiListCampaignUnits* list = MakeList();
  panel->Init(nullptr);
  // Each amount is brought into the int range before it is added, and the sum is held there again.
  // D shows the order: 3e9 becomes 2147483647, and minus 1 gives 2147483646; clamping just the
  // final sum would give 2147483647. A and B stop at the top, C at the bottom.
  panel->SetValueToField(V(R"({"armies":[
      {"isSelected":true,"units":[{"type":"A","amount":2147483647},{"type":"B","amount":1e30},
                                  {"type":"C","amount":-2147483648},{"type":"D","amount":3e9}]},
      {"isSelected":true,"units":[{"type":"A","amount":5},{"type":"B","amount":1},{"type":"C","amount":-1e30},
                                  {"type":"D","amount":-1}]}]})"));
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"A 2147483647 unit", "B 2147483647 unit", "C -2147483648 unit",
                                                   "D 2147483646 unit"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, CampaignPopupFieldsTest, ::testing::ValuesIn(wire_test::WireForms()),
                         wire_test::FormName);

namespace {

class CampaignPopupTest : public GuiServerTest {};

}  // namespace

TEST_F(CampaignPopupTest, TheButtonAsksForTheTargetCityOnlyWithATarget) {
  // The scripted answer lets the request complete, which AwaitAnswered waits for below.
  fixture.server().Script("rest/city/view", localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  // Hooked on creation: made dormant as templates are, with the button set first.
  GameObject* object = nullptr;
  platform::Button* button = nullptr;
  GuiPopupCampaign* popup = nullptr;
  {
    platform::detail::BuildScope build;
    object = GameObject::Create("POPUP_CAMPAIGN");
    button = platform::ui::CreateButton("ViewCity", object->transform(), {100, 40}, "Go", platform::Color::white);
    popup = object->AddComponent<GuiPopupCampaign>();
    popup->buttonViewCity = button;
  }
  popup->formData = JsonValue(R"({"armies":[]})")->Obj();
  button->onClick.Invoke();
  // One step gives a request wrongly made by the click a chance to go out before the check.
  pump.Step();
  EXPECT_TRUE(Sent().empty()) << "no target, nothing sent";

  // The id is 2^33 + 2, so a city id squeezed into 32 bits anywhere on the way would arrive as 2.
  popup->formData = JsonValue(R"({"targetInfo":{"cityId":8589934594}})")->Obj();
  button->onClick.Invoke();
  ASSERT_TRUE(AwaitAnswered(1));
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].target, "/rest/city/view");
  EXPECT_NE(Sent()[0].BodyText().find("8589934594"), std::string::npos) << Sent()[0].BodyText();
}

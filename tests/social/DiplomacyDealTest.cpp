// The diplomacy deal panel on a small scene: the first value shows the once policy with its first resource
// selected, the slider edits the selected resource's "current" in place (whole numbers), switching policies
// keeps the other's edits, placing the slider for a new resource is no edit, and the submit order.

#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"
#include "platform/core/Template.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "social/GuiDiplomacyResourceDeal.h"
#include "tests/presentation/GuiFixture.h"

namespace {

namespace ui = platform::ui;
using gui_test::Compact;

// Drives a diplomacy deal panel as a player would, through its policy toggles, its item toggles
// and its slider, and checks what ends up in the JSON. The fixture wires the scene by hand, then
// Give hands a parsed deal to the panel and keeps the same value in given. Because the panel edits
// that value in place, Member can read an edit straight from given. GetValueFromField is used
// where the order of the submitted policies matters too. Give has to come before Item or Member,
// since both read what it filled.
constexpr const char* kDeal =
    R"({"once":{"WOOD":{"min":0,"max":100,"current":10},"FOOD":{"min":0,"max":50,"current":5}},)"
    R"("daily":{"IRON":{"min":0,"max":20,"current":2}}})";

class DiplomacyDealTest : public gui_test::GuiSceneTest {
 protected:
  void SetUp() override {
    GuiSceneTest::SetUp();
    // Registered before Build, which names this template as the list's item source.
    platform::Template::Register("TestDiplomacyItem", [] {
      platform::GameObject* root = platform::GameObject::Create("Resource");
      auto* item = root->AddComponent<GuiDiplomacyResource>();
      item->_amountLabel = ui::CreateLabel("Amount", root->transform(), {60.0f, 30.0f}, "");
      item->_toggle = root->AddComponent<platform::Toggle>();
      return root;
    });
    // The scope lasts to the end of SetUp, so the components wake with their fields already wired
    // rather than at each AddComponent call.
    platform::detail::BuildScope scope;
    Build();
  }

  // The deal with its policy toggles, its list and its slider field.
  void Build() {
    platform::GameObject* root = Node(nullptr, "Deal");
    deal = root->AddComponent<GuiDiplomacyResourceDeal>();
    deal->entityId = "deal";
    auto* group = Node(root, "Policies")->AddComponent<platform::ToggleGroup>();
    once = Node(group->gameObject(), "Once")->AddComponent<platform::Toggle>();
    daily = Node(group->gameObject(), "Daily")->AddComponent<platform::Toggle>();
    // Sharing one group makes the two policies exclusive: switching daily on switches once off, so
    // a later SetIsOn(true) on once is a real change again.
    once->SetGroup(group);
    daily->SetGroup(group);
    deal->_onceButton = once;
    deal->_dailyButton = daily;
    list = Add<GuiList>(Node(root, "Resources"), "resources");
    list->templateItemSource = platform::Template("TestDiplomacyItem");
    deal->_resourceList = list;
    platform::GameObject* sliderObject = Node(root, "Slider");
    control = sliderObject->AddComponent<platform::Slider>();
    slider = Add<GuiFieldSlider>(sliderObject, "slider");
    slider->text = ui::CreateLabel("Value", sliderObject->transform(), {100.0f, 30.0f}, "");
    deal->_slider = slider;
  }

  void Give(const char* json) {
    given = gui_test::JsonValue(json);
    deal->SetValueToField(given);
  }
  GuiDiplomacyResource* Item(int index) { return dynamic_cast<GuiDiplomacyResource*>(list->fields.at(index).get()); }
  // Compares the whole resource and not just its current, so an edit that disturbed min or max
  // would show. The policy and the type must exist in the given deal, as the lookups are chained
  // without checks.
  std::string Member(const char* policy, const char* type) {
    return Compact(given->Obj()->GetObject(policy)->GetObject(type)->ToValue()->toJson());
  }

  GuiDiplomacyResourceDeal* deal = nullptr;
  platform::Toggle* once = nullptr;
  platform::Toggle* daily = nullptr;
  GuiList* list = nullptr;
  GuiFieldSlider* slider = nullptr;
  platform::Slider* control = nullptr;
  Engine::ITovValuePtr given;
};

TEST_F(DiplomacyDealTest, TheFirstValueShowsTheOncePolicyWithItsFirstResourceSelected) {
  Give(kDeal);
  EXPECT_TRUE(once->isOn());
  EXPECT_EQ(deal->_selectedResourceType, "WOOD");
  EXPECT_EQ(deal->_selectedRenderer.get(), Item(0));
  EXPECT_EQ(Item(1)->_resourceType, "FOOD");
  EXPECT_FLOAT_EQ(control->maxValue(), 100.0f);
  EXPECT_FLOAT_EQ(control->value(), 10.0f);
  EXPECT_EQ(Member("once", "WOOD"), R"({"min":0,"max":100,"current":10})") << "showing it is no edit";
}

TEST_F(DiplomacyDealTest, TheSliderStoresWholeAmountsInThePolicyAndTheItem) {
  Give(kDeal);
  // The fraction is cut, not rounded: 7.6 is stored as 7, not 8.
  control->SetValue(7.6f);
  EXPECT_EQ(Member("once", "WOOD"), R"({"min":0,"max":100,"current":7})");
  EXPECT_EQ(Item(0)->_amountLabel->text, "7");

  Item(1)->_toggle->SetIsOn(true);  // the player picks FOOD
  EXPECT_EQ(deal->_selectedResourceType, "FOOD");
  EXPECT_FLOAT_EQ(control->value(), 5.0f);
  control->SetValue(42.0f);
  EXPECT_EQ(Member("once", "FOOD"), R"({"min":0,"max":50,"current":42})");
  // The edit of FOOD must leave the earlier edit of WOOD alone.
  EXPECT_EQ(Member("once", "WOOD"), R"({"min":0,"max":100,"current":7})");
}

TEST_F(DiplomacyDealTest, SwitchingPoliciesKeepsTheEditsOfBothAndTheSubmitGivesDailyFirst) {
  Give(kDeal);
  control->SetValue(60.0f);  // once WOOD
  // The slider stands at 60 when IRON's range of 0 to 20 is placed. If that placing counted as an
  // edit, IRON's current would no longer be 2.
  daily->SetIsOn(true);
  EXPECT_EQ(deal->_selectedResourceType, "IRON");
  EXPECT_EQ(Member("daily", "IRON"), R"({"min":0,"max":20,"current":2})")
      << "the narrower range placed for IRON is no edit of it";
  EXPECT_FLOAT_EQ(control->value(), 2.0f);
  control->SetValue(15.0f);
  once->SetIsOn(true);
  EXPECT_EQ(deal->_selectedResourceType, "WOOD");
  EXPECT_FLOAT_EQ(control->value(), 60.0f);
  // The deal was given with once first, yet the submit has daily first. Both edits are in it, and
  // the untouched FOOD keeps its 5.
  EXPECT_EQ(Compact(deal->GetValueFromField()->toJson()),
            R"({"daily":{"IRON":{"min":0,"max":20,"current":15}},)"
            R"("once":{"WOOD":{"min":0,"max":100,"current":60},"FOOD":{"min":0,"max":50,"current":5}}})");
}

TEST_F(DiplomacyDealTest, ALaterValueShowsTheChosenPolicyAnew) {
  Give(kDeal);
  daily->SetIsOn(true);
  // This replaces given as well, so the Member check below proves that the edit goes to the new
  // value and not to the first one.
  Give(R"({"once":{"STONE":{"min":0,"max":9,"current":1}},"daily":{"GOLD":{"min":0,"max":30,"current":3}}})");
  EXPECT_TRUE(daily->isOn());
  EXPECT_EQ(deal->_selectedResourceType, "GOLD");
  control->SetValue(12.0f);
  EXPECT_EQ(Member("daily", "GOLD"), R"({"min":0,"max":30,"current":12})");
}

TEST_F(DiplomacyDealTest, WithNoResourceSelectedTheSliderChangesNothing) {
  // The once policy is shown first and is empty here, so nothing gets selected even though daily
  // has a resource.
  Give(R"({"once":{},"daily":{"IRON":{"min":0,"max":20,"current":2}}})");
  EXPECT_FALSE(deal->IsResourceSelected());
  control->SetValue(1.0f);
  EXPECT_EQ(Compact(deal->GetValueFromField()->toJson()),
            R"({"daily":{"IRON":{"min":0,"max":20,"current":2}},"once":{}})");
}

TEST_F(DiplomacyDealTest, ADealFilledBeforeItWakesStillShowsItsFirstResource) {
  // A popup is filled as it is made, before its objects wake and hook their toggles.
  {
    platform::detail::BuildScope scope;
    // Builds a second deal and points the fixture's members at it, so the checks below concern
    // this one and not the deal from SetUp.
    Build();
    Give(kDeal);
  }
  EXPECT_TRUE(once->isOn());
  EXPECT_EQ(deal->_selectedResourceType, "WOOD");
  // By now the scope has closed and the objects are awake, so the slider must edit the deal that
  // was given before.
  control->SetValue(30.0f);
  EXPECT_EQ(Member("once", "WOOD"), R"({"min":0,"max":100,"current":30})");
}

}  // namespace

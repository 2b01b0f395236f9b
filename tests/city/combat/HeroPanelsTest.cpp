// The hero and troop popups as the templates build them: the skills the hero's points can raise, the stat
// upgrade with its price, the equipment colour, the troop kinds by key and the hire-troop panel, filled over
// both value forms.

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "city/combat/HeroPanels.h"
#include "city/ResourceManager.h"
#include "content/Popups.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/config/CraftingConfig.h"
#include "data/config/CraftingSetup.h"
#include "data/config/TroopConfig.h"
#include "data/config/TroopsSetup.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Slider.h"
#include "presentation/gui/GuiPanelRequirements.h"
#include "city/ResourceWidgets.h"
#include "tests/city/CityScreenFixture.h"
#include "tests/data/AssetHub.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Translations.h"

namespace {

using platform::GameObject;

// Opens popup templates in a running scene, fills their panels from JSON and checks the labels,
// bars, colours and rows that result. Before a test, the fixture puts troops, recipes and a city
// stock into shared tables, which the panels read while they fill. Open instantiates a template
// and steps a frame, V turns JSON into the value form under test, and Fill sends it through the
// field's own transform and setter. Several tests fill one panel repeatedly, so they also show
// what it keeps and what it replaces.
const platform::Color kEnough(0.95f, 0.94f, 0.9f, 1.0f);   // the price row's colours in the template
const platform::Color kMissing(0.9f, 0.25f, 0.2f, 1.0f);

std::shared_ptr<ResourceRequirementModel> Cost(ResourceKind kind, int amount) {
  auto cost = std::make_shared<ResourceRequirementModel>();
  cost->requirementType = RequirementType::RESOURCE;
  cost->resourceType = kind;
  cost->resourceAmount = amount;
  return cost;
}

class HeroPanelsTest : public gui_test::GuiSceneTest, public ::testing::WithParamInterface<wire_test::WireForm> {
 protected:
  void SetUp() override {
    GuiSceneTest::SetUp();
    hub = std::make_unique<asset_test::AssetHub>(AssetTables::Load<SO_Database>("Tables/Database"));
    RegisterPopupTemplates();
    // The tests read both texts back: with 3 for {0} the upgrade shows "3 left", and the archer's
    // title becomes "Archers".
    testing_support::Translate("en", R"({"popup.skillUpgrade.points":"{0} left","unit.title.archer":"Archers"})");
    // The archer is what the recipe yields, the knight what the selected unit names. "dragon" and
    // "ghost" must stay out of this list, because tests use them as unknown troops.
    for (const char* type : {"archer", "knight"}) {
      auto troop = std::make_shared<TroopConfig>();
      troop->type = std::string(type);
      troop->baseAttack = 8;
      troop->attackBonus = Wire::NewMap<std::string, std::int32_t>();
      // One bonus lies below the base attack of 8 and one above it, so code that compared or added
      // the two would give something other than 3 and 12.
      troop->attackBonus->Set("CAVALRY", 3);
      troop->attackBonus->Set("RANGED", 12);
      The::troopsSetup().Add(troop);
    }
    auto recipe = std::make_shared<CraftingConfig>();
    recipe->recipe = std::string("archers");
    recipe->requirements = Wire::NewList<std::shared_ptr<ResourceRequirementModel>>();
    recipe->requirements->push_back(Cost(ResourceKind::WOOD, 150));
    auto building = std::make_shared<ResourceRequirementModel>();
    building->requirementType = RequirementType::BUILDING;
    building->buildingType = std::string("barracks");
    building->buildingLevel = 2;
    recipe->requirements->push_back(building);
    recipe->result = std::make_shared<ResourceRequirementModel>();
    // The join between the tables: the hire panel goes from the recipe's name to this key, and
    // from the key to the troop added above.
    recipe->result->unitKey = std::string("archer");
    The::craftingSetup().Add(recipe->recipe, recipe);
    // This recipe is found but its unit has no troop configuration, which reaches the failure of
    // the second lookup; an unknown recipe name stops at the first.
    auto stray = std::make_shared<CraftingConfig>();
    stray->recipe = std::string("ghosts");
    stray->result = std::make_shared<ResourceRequirementModel>();
    stray->result->unitKey = std::string("ghost");
    The::craftingSetup().Add(stray->recipe, stray);
    // The stock is matched to the price test: three packs need 300 wood of these 400, 120 iron of
    // these 100 and 6 food of these 300, so of the three the iron falls short.
    The::resourceManager().CityResourceChanged(city_test::Resources(
        1, city_test::Amounts({{ResourceKind::WOOD, 400}, {ResourceKind::IRON, 100}, {ResourceKind::FOOD, 300}})));
  }
  void TearDown() override {
    hub.reset();
    GuiSceneTest::TearDown();
  }
  Engine::ITovValuePtr V(std::string_view json) { return gui_test::ValueOf(GetParam(), json); }

  std::unique_ptr<asset_test::AssetHub> hub;

  // Searches inactive children too, since popups keep some of their views hidden. The result is
  // null both when the template gives no object and when the component is absent, so callers
  // assert it before use.
  template <class T>
  T* Open(const char* name) {
    GameObject* object = platform::Object::Instantiate(platform::Template(name));
    pump.Step();
    return object != nullptr ? object->GetComponentInChildren<T>(true) : nullptr;
  }
  // Takes the two steps by hand, transform and then set. The setter gets the transformed value,
  // not the one passed in, which matters for panels that add to their value on the way. Containers
  // are initialized again before each fill.
  static void Fill(GuiField* field, const Engine::ITovValuePtr& value) {
    if (auto* container = dynamic_cast<GuiContainer*>(field)) container->Init(nullptr);
    field->SetValueToFieldImpl(field->TransformValue(value));
  }
  // The rows a list shows, as "name:showRaiseSkillButton".
  static std::vector<std::string> Skills(GuiList* list) {
    std::vector<std::string> shown;
    for (const auto& item : list->fields) {
      auto* row = dynamic_cast<GuiPanel*>(item.get());
      // Entries that are hidden or carry no object are skipped, which leaves what a player would
      // see, in list order.
      if (row == nullptr || !row->gameObject()->activeSelf() || !row->value || !row->value->Obj()) continue;
      const Engine::ITovObjectPtr skill = row->value->Obj();
      shown.push_back(skill->GetString("name") + ":" + (skill->GetBoolean("showRaiseSkillButton") ? "raise" : "-"));
    }
    return shown;
  }
};

TEST_P(HeroPanelsTest, TheHerosPointsShowTheRaiseButtonOfTheSkillsTheyCanPayFor) {
  auto* panel = Open<GuiPanelHeroDetails>("PopupHeroDetails");
  ASSERT_NE(panel, nullptr);
  GuiListHeroSkills* skills = panel->skillsList.get();
  ASSERT_NE(skills, nullptr);
  // With 5 points the skills cover the rule: Lead costs 3 and can be raised, Aim costs 6 and
  // cannot, Siege has no knowledge yet and may be hidden, and Free costs 0, which gives no button
  // in any row below.
  const std::string list = R"("skills":[{"name":"Lead","knowledge":2,"raiseSkillCost":3},
      {"name":"Aim","knowledge":1,"raiseSkillCost":6},{"name":"Siege","knowledge":0,"raiseSkillCost":2},
      {"name":"Free","knowledge":3,"raiseSkillCost":0}])";
  struct Case {
    // Raw JSON text, spliced in as it stands, so a row can pass a fraction or a quoted number.
    // Both count as no points, and even the skill costing 3 loses its button.
    std::string points;
    bool hideZero;
    std::vector<std::string> shown;
  };
  for (const Case& c : std::vector<Case>{
           {"5", true, {"Lead:raise", "Aim:-", "Free:-"}},
           {"5", false, {"Lead:raise", "Aim:-", "Siege:raise", "Free:-"}},
           {"6", true, {"Lead:raise", "Aim:raise", "Free:-"}},
           {"0", true, {"Lead:-", "Aim:-", "Free:-"}},
           {"-4", true, {"Lead:-", "Aim:-", "Free:-"}},
           {"5.0", true, {"Lead:-", "Aim:-", "Free:-"}},
           {"\"5\"", true, {"Lead:-", "Aim:-", "Free:-"}},
       }) {
    skills->hideZeroSkills = c.hideZero;
    // One panel serves all rows: Siege, shown by the second, has to disappear again in the third.
    // At 6 points Aim's cost is met exactly, so equality is enough.
    Fill(panel, V(R"({"hero":{"stats":{"points":)" + c.points + "}}," + list + "}"));
    EXPECT_EQ(Skills(skills), c.shown) << c.points << (c.hideZero ? " hiding" : "");
  }
  EXPECT_EQ(GuiPanelHeroDetails::GetPoints(V(R"({"hero":{"stats":{"points":7}}})")), 7);
  // Points are read from under "stats"; placed directly under the hero they are not found and
  // count as 0.
  EXPECT_EQ(GuiPanelHeroDetails::GetPoints(V(R"({"hero":{"points":7}})")), 0);

  // A value that is no array leaves the list as it was.
  Fill(skills, V(R"({"name":"Lead"})"));
  EXPECT_EQ(Skills(skills).size(), 3u);
}

TEST_P(HeroPanelsTest, TheStatUpgradeCountsItsBarAndRemainingPointsFromItsMinimum) {
  auto* upgrade = Open<GuiFieldStatUpgradeLogic>("PopupStatUpgrade");
  ASSERT_NE(upgrade, nullptr);
  struct Case {
    // The bar shows (current + remaining - min) / (max - min), held within 0 and 1: for 5..15 at 8
    // with 2 to add, that is 5 of 10. The text counts the room the range still has, here also 5,
    // and so differs from the "remaining" passed in.
    int min, max, current, remaining;
    float share;
    std::string remainingText;
  };
  for (const Case& c : std::vector<Case>{
           {0, 10, 4, 3, 0.7f, "3 left"},
           {5, 15, 8, 2, 0.5f, "5 left"},
           {5, 15, 2, 1, 0.0f, "10 left"},   // below the minimum the bar stays empty
           {0, 10, 4, 9, 1.0f, "0 left"},    // past the maximum it stays full
           {5, 5, 5, 0, 1.0f, "0 left"},     // an empty range is full
           {0, 2147483647, 2147483647, 2147483647, 1.0f, "0 left"},  // sums past the 32-bit range
       }) {
    const std::string json = "{\"points\":{\"min\":" + std::to_string(c.min) + ",\"max\":" + std::to_string(c.max) +
                             ",\"current\":" + std::to_string(c.current) + "},\"remainingPoints\":{\"current\":" +
                             std::to_string(c.remaining) + "}}";
    Fill(upgrade, V(json));
    const std::string when = std::to_string(c.min) + ".." + std::to_string(c.max) + " at " + std::to_string(c.current);
    EXPECT_FLOAT_EQ(upgrade->additionalProgress->fillAmount(), c.share) << when;
    EXPECT_FLOAT_EQ(upgrade->additionalProgress->rectTransform()->anchorMax().x, c.share) << when;
    EXPECT_EQ(upgrade->pointsRemainingText->text, c.remainingText) << when;
    EXPECT_EQ(upgrade->pointsAddingText->text, std::to_string(c.remaining)) << when;
    // Not cut to the range: with 9 points at 4 of 10, where 6 would fit, the field still reports
    // 9.
    EXPECT_EQ(upgrade->additionalPoints, c.remaining) << when << ": the sliders' ranges change nothing read";
    // A current value outside the range moves to the nearer end, such as 2 to 5 in 5..15. Both
    // sides are compared as floats, because 2147483647 has no exact float.
    EXPECT_EQ(upgrade->pointsReceiveSlider->value(), static_cast<float>(std::clamp(c.current, c.min, c.max))) << when;
  }

  Fill(upgrade, V(R"({"points":{"min":0,"max":10,"current":4},"remainingPoints":{"current":3}})"));
  // The change slider reaches 10 - 4 = 6, and the value handed back holds the added points alone,
  // 3 and not 7.
  EXPECT_EQ(upgrade->pointsChangeSlider->maxValue(), 6.0f);
  EXPECT_EQ(gui_test::Compact(upgrade->GetValueFromField()->toJson()), R"({"points":{"current":3}})");
  // The player's slider: whole points.
  upgrade->pointsChangeSlider->SetWholeNumbers(false);
  // With whole numbers off the slider keeps 5.8, so the field does the cutting: 5 and not 6, which
  // leaves 10 - 4 - 5 = 1.
  upgrade->pointsChangeSlider->SetValue(5.8f);
  EXPECT_EQ(upgrade->GetPoints(), 5);
  EXPECT_EQ(upgrade->pointsRemainingText->text, "1 left");
  EXPECT_EQ(gui_test::Compact(upgrade->GetValueFromField()->toJson()), R"({"points":{"current":5}})");
}

TEST_P(HeroPanelsTest, ThePriceTakesWholePacksAndColoursWhatTheCityCannotPay) {
  auto* upgrade = Open<GuiFieldStatUpgradeLogic>("PopupStatUpgrade");
  ASSERT_NE(upgrade, nullptr);
  auto* price = upgrade->GetComponentInChildren<GuiFieldStatUpgradePriceLogic>(true);
  ASSERT_NE(price, nullptr);
  auto rows = [&] {
    std::vector<std::string> shown;
    for (auto* label : price->GetComponentsInChildren<GuiFieldMultiplicationLabel>(false)) {
      const platform::Color colour = label->amountLabel->color;
      shown.push_back(label->amountLabel->text + (colour == kEnough ? " enough" : colour == kMissing ? " missing" : " ?"));
    }
    return shown;
  };
  // The points go in as "remainingPoints" and reach the price through the upgrade it sits in. The
  // range of 100 leaves room for all of them.
  auto fill = [&](int perPack, int points) {
    Fill(upgrade, V(R"({"points":{"min":0,"max":100,"current":0},"remainingPoints":{"current":)" +
                    std::to_string(points) + R"(},"price":{"pointAmount":)" + std::to_string(perPack) +
                    R"(,"resources":[{"type":"WOOD","amount":100},{"type":"IRON","amount":40},
                        {"type":"MAGIC","amount":1},{"type":"FOOD","amount":2.5}]}})"));
  };
  fill(5, 12);
  EXPECT_EQ(price->points, 5);
  // 12 points at 5 a pack come to 2.4 packs, and a begun pack is paid in full. The food shows that
  // an amount is rounded before it is multiplied: 2 times 3 is 6, whereas 7.5 would round to 8.
  EXPECT_EQ(price->GetPacksAmount(), 3);
  // 300 wood of 400; 120 iron of 100; a kind that is no resource; 2.5 rounds to the even 2.
  EXPECT_EQ(rows(), (std::vector<std::string>{"300 enough", "120 missing", "3 missing", "6 enough"}));
  fill(5, 10);
  EXPECT_EQ(price->GetPacksAmount(), 2);
  // A pack size of 0 gives no packs instead of a division by zero. The kind that is no resource
  // stays missing even at an amount of 0.
  fill(0, 12);
  EXPECT_EQ(price->GetPacksAmount(), 0) << "a pack of no points";
  EXPECT_EQ(rows(), (std::vector<std::string>{"0 enough", "0 enough", "0 missing", "0 enough"}));

  // The player's points change the price at once.
  fill(5, 0);
  EXPECT_EQ(rows()[0], "0 enough");
  upgrade->pointsChangeSlider->SetValue(11.0f);
  EXPECT_EQ(rows()[0], "300 enough");
  // A value without "pointAmount" keeps the last one.
  Fill(price, V(R"({"resources":[]})"));
  EXPECT_EQ(price->points, 5);
}

TEST_P(HeroPanelsTest, TheEquipmentColourTakesTheHighestThresholdPassedFromTheLast) {
  auto* panel = Open<GuiPanelHeroDetails>("PopupHeroDetails");
  ASSERT_NE(panel, nullptr);
  auto* colour = panel->GetComponentInChildren<GuiFieldEquipmentColor>(true);
  ASSERT_NE(colour, nullptr);
  // Copied, since the end of the test removes a colour from the field's own list and still
  // compares with the full set.
  const std::vector<platform::Color> colours = colour->_colors;
  const platform::Color marker(0.1f, 0.2f, 0.3f, 1.0f);
  struct Case {
    std::string value;
    platform::Color shown;
  };
  for (const Case& c : std::vector<Case>{
           {"15", colours[1]},
           {"25.5", colours[2]},
           {"0", marker},  // exceeds none: the colour stays
           {"-3", marker},
           {"\"15\"", marker},
           {"", marker},
       }) {
    // The marker is put back before each value, so an ignored value shows as the marker and not as
    // the colour of the row before.
    colour->image()->color = marker;
    colour->SetValueToField(V(c.value));
    EXPECT_EQ(colour->image()->color, c.shown) << c.value;
  }
  // Null resets the colour, unlike the quoted number above, which is ignored.
  colour->SetValueToField(gui_test::JsonValue("null"));
  EXPECT_EQ(colour->image()->color, colour->_defaultColor) << "null";
  // A threshold without a colour is skipped for the next lower one.
  colour->_colors.pop_back();
  testing_support::LogCapture log;
  colour->SetValueToField(V("25"));
  EXPECT_EQ(colour->image()->color, colours[1]);
}

TEST_P(HeroPanelsTest, TroopKindsByKeyShowTheirTitleAndTheSelectedUnitGainsItsConfiguration) {
  auto* hire = Open<UI_Template_HireTroop>("PopupHireTroop");
  ASSERT_NE(hire, nullptr);
  auto* byKey = hire->GetComponentInChildren<GuiPanelTroopByKey>(true);
  ASSERT_NE(byKey, nullptr);
  testing_support::LogCapture log;
  Fill(byKey, V(R"("archer")"));
  EXPECT_EQ(byKey->_troopTitle->text, "Archers");
  EXPECT_NE(byKey->_troopConfig, nullptr);
  // A marker text: the failed lookup must leave the label alone, not clear it.
  byKey->_troopTitle->text = "unchanged";
  Fill(byKey, V(R"("dragon")"));
  EXPECT_EQ(byKey->_troopTitle->text, "unchanged");
  EXPECT_TRUE(log.Contains("Failed to get troop type config <dragon>"));

  GameObject* object = GameObject::Create("SelectedUnit");
  auto* selected = object->AddComponent<GuiFieldSelectedUnit>();
  const Engine::ITovValuePtr value = V(R"({"key":"knight","amount":3})");
  const Engine::ITovValuePtr given = selected->TransformValue(value);
  ASSERT_NE(given, nullptr);
  const Engine::ITovObjectPtr config = given->Obj()->GetObject("config");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->GetString("type"), "knight");
  // The comparison is of the objects' dynamic classes, so a configuration built in the other wire
  // form would fail here even with the same content.
  EXPECT_EQ(typeid(*config), typeid(*value->Obj())) << "of the popup's own value form";
  EXPECT_EQ(selected->TransformValue(V(R"({"key":""})")), nullptr);
  // The bare key that the panel above accepts is refused here: this field needs an object to add
  // the configuration to.
  EXPECT_EQ(selected->TransformValue(V(R"("knight")")), nullptr);
  EXPECT_EQ(selected->TransformValue(V(R"({"key":"dragon"})")), nullptr);
  EXPECT_TRUE(log.Contains("Config for troop type: dragon not found!"));
  EXPECT_EQ(selected->Validate(nullptr, ""), 1);
  EXPECT_EQ(selected->Validate(V(R"({"key":"knight"})"), ""), 0);
}

TEST_P(HeroPanelsTest, TheHirePanelJoinsTheRecipeToItsTroopAndShowsWhatIsMissing) {
  auto* hire = Open<UI_Template_HireTroop>("PopupHireTroop");
  ASSERT_NE(hire, nullptr);
  UI_ResourceList* list = hire->_resourceRequirements.get();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(hire->_overallView->activeSelf());
  EXPECT_FALSE(hire->_detailedView->activeSelf());
  EXPECT_TRUE(hire->_defaultView->activeSelf());
  EXPECT_FALSE(hire->_preTrainView->activeSelf());
  hire->_buttonToB->onClick.Invoke();
  hire->_buttonToC->onClick.Invoke();
  EXPECT_FALSE(hire->_overallView->activeSelf());
  EXPECT_TRUE(hire->_detailedView->activeSelf());
  EXPECT_TRUE(hire->_preTrainView->activeSelf());
  EXPECT_FALSE(hire->_defaultView->activeSelf());
  hire->_buttonToA->onClick.Invoke();
  hire->_buttonToAB->onClick.Invoke();
  EXPECT_TRUE(hire->_overallView->activeSelf());
  EXPECT_TRUE(hire->_defaultView->activeSelf());

  // The barracks win although the smithy comes later, because a level of 0 does not count as
  // missing. The wood is flagged missing although the city holds 400, so the value's flag decides
  // and not the stock.
  const Engine::ITovValuePtr value = V(R"({"recipe":"archers","missingResources":[
      {"requirementType":"BUILDING","buildingType":"stable","buildingLevel":1},
      {"requirementType":"RESOURCE","resourceType":"WOOD","resourceAmount":150,"isMissing":true},
      {"requirementType":"BUILDING","buildingType":"barracks","buildingLevel":2},
      {"requirementType":"BUILDING","buildingType":"smithy","buildingLevel":0}]})");
  Fill(hire, value);
  // The fill writes its findings into the value's own object, so they are read from the value
  // passed in.
  const Engine::ITovObjectPtr object = value->Obj();
  EXPECT_EQ(object->GetString("missingBuildingType"), "barracks") << "the last missing building wins";
  EXPECT_EQ(object->GetLong("missingBuildingLevel"), 2);
  const Engine::ITovObjectPtr unit = object->GetObject("unitConfig");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->GetString("type"), "archer");
  EXPECT_EQ(unit->GetObject("attackBonus")->GetLong("CAVALRY"), 3) << "a bonus below the base attack";
  EXPECT_EQ(unit->GetObject("attackBonus")->GetLong("RANGED"), 12) << "and one above it";
  // All four entries are parsed, the building of level 0 included; hiding buildings is left to the
  // list.
  EXPECT_EQ(hire->parsedRequirements.size(), 4u);
  ASSERT_TRUE(list->HideResourcesOfType().has_value());
  EXPECT_TRUE(list->HideResourcesOfType()->contains(RequirementType::BUILDING));
  // The wood row is shown, the building rows are not; the wood is missing.
  std::vector<GuiPanelResourceRequirement*> rows;
  for (auto* row : list->_content->gameObject()->GetComponentsInChildren<GuiPanelResourceRequirement>(false))
    rows.push_back(row);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->requirement->resourceType, ResourceKind::WOOD);
  EXPECT_TRUE(rows[0]->requirement->isMissing);
  EXPECT_NE(rows[0]->_textResource->color, rows[0]->defaultTextColor);

  // A fill without "missingResources" keeps the last ones.
  Fill(hire, V(R"({"recipe":"archers"})"));
  EXPECT_EQ(hire->parsedRequirements.size(), 4u);
}

TEST_P(HeroPanelsTest, AnUnknownRecipeOrTroopHidesTheHirePanelAndPassesTheValueOn) {
  struct Case {
    std::string recipe;
    std::string warning;
  };
  for (const Case& c : std::vector<Case>{
           {"dragons", "Failed to find crafting config for recipe <dragons>"},
           {"ghosts", "Failed to find troop config from recipe result unitKey <ghost>"},
       }) {
    // A fresh popup for each row, because a failed lookup deactivates the one it ran on.
    auto* hire = Open<UI_Template_HireTroop>("PopupHireTroop");
    ASSERT_NE(hire, nullptr);
    testing_support::LogCapture log;
    const Engine::ITovValuePtr value = V(R"({"recipe":")" + c.recipe + R"(","missingResources":[]})");
    EXPECT_EQ(hire->TransformValue(value), value);
    EXPECT_FALSE(hire->gameObject()->activeSelf()) << c.recipe;
    EXPECT_FALSE(value->Obj()->ContainsKey("unitConfig")) << c.recipe;
    EXPECT_TRUE(log.Contains(c.warning)) << c.recipe;
  }
  auto* hire = Open<UI_Template_HireTroop>("PopupHireTroop");
  const Engine::ITovValuePtr text = V(R"("archers")");
  EXPECT_EQ(hire->TransformValue(text), text);
}

// Expands the tests above over the wire forms; FormName puts the form into the name of each run.
INSTANTIATE_TEST_SUITE_P(Forms, HeroPanelsTest, ::testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace

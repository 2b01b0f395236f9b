// The building popups and fields, on small fixture configurations.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/BuildingPopups.h"
#include "data/assets/AssetTables.h"
#include "data/config/BuildingConfig.h"
#include "data/config/BuildingsSetup.h"
#include "data/config/CraftingConfig.h"
#include "data/config/CraftingSetup.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "platform/core/Application.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "presentation/widgets/UI_Progress.h"
#include "tests/city/CityScreenFixture.h"
#include "tests/data/AssetHub.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Translations.h"

namespace city_test {
namespace {

using testing_support::LogCapture;

// Feeds the building popups and form fields small JSON forms and compares the texts, bars and log
// lines that result. The fixture registers the decoders, English texts and a five-level foodfarm
// configuration before each test. Popups get their form through SetFormData and are filled by
// ShowData or OnInit; fields take a single value through SetValueToField. Popup labels start as
// "unset", so a label that was skipped can be told from one that was filled. Widgets are wired by
// hand, since no prefab supplies their parts.
Engine::ITovObjectPtr Form(std::string_view json) {
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(json));
}
// A value of the JSON form.
Engine::ITovValuePtr gui_test_value(std::string_view json) {
  // The text is wrapped as the member v of an object and read back, because the parser is handed a
  // whole object. The argument must be valid JSON by itself: a string brings its own quotes, a
  // number such as 12 does not.
  return Form("{\"v\":" + std::string(json) + "}")->Get("v");
}

class BuildingPopupsTest : public CityScreenTest {
 protected:
  // The base set-up runs first. The configuration is added anew for each test, and the tests add
  // further kinds or recipes on top of it.
  void SetUp() override {
    CityScreenTest::SetUp();
    Engine::RegisterAllDecoders();
    // Titles are looked up by the bare kind, descriptions under a prefix. The {0} in the level
    // text takes the level number.
    testing_support::Translate("en", R"({"foodfarm":"Food farm","building.descr.foodfarm":"Grows food",
        "popup.building.level":"Level {0}","popup.building.upgrade.upgrade":"Upgrade",
        "popup.building.upgrade.construct":"Construct"})");
    // Five levels whose hit points are 100 times their index; the second is 3 x 2 and takes 90 s.
    auto config = std::make_shared<BuildingConfig>();
    config->buildingKind = "foodfarm";
    // This becomes the second half of the construction entry's limit, as in "3/5".
    config->maxBuildings = 5;
    config->levels = Wire::NewList<std::shared_ptr<BuildingLevelConfig>>();
    for (int i = 0; i < 5; ++i) {
      auto level = std::make_shared<BuildingLevelConfig>();
      // Gives 0, 100, 200, 300 and 400. Level 4 is the last index, so 400 is the maximum that the
      // hit points bar is measured against.
      level->hitpoints = 100 * i;
      // Only index 1 differs from 1 x 1, so a dimension read from another level would show in the
      // construction test.
      level->size = std::make_shared<MapPosition>(i == 1 ? 3 : 1, i == 1 ? 2 : 1);
      level->constructTime = 90;
      config->levels->push_back(level);
    }
    The::buildingsSetup().AddBuildingConfig(config);
  }

  // A popup of kind T with its texts and hit points bar, on an object of its own.
  template <class T>
  T* Popup() {
    // The scope lasts until the return, so the popup and its parts are all created and wired
    // inside it.
    platform::detail::BuildScope build;
    platform::RectTransform* rect = platform::ui::CreateRect("Popup", nullptr, {400.0f, 300.0f});
    // T must have the members _textTitle, _textLevel and _statsHitpoints, which are filled in
    // below. Parts that only one popup has, such as the upgrade button's text, are added by the
    // test itself.
    T* popup = rect->gameObject()->AddComponent<T>();
    popup->_textTitle = platform::ui::CreateLabel("Title", rect, {300.0f, 40.0f}, "unset");
    popup->_textLevel = platform::ui::CreateLabel("Level", rect, {300.0f, 40.0f}, "unset");
    auto* stats = platform::ui::CreateRect("Stats", rect)->gameObject()->AddComponent<UI_Stats>();
    stats->_text = platform::ui::CreateLabel("StatsText", stats->transform(), {300.0f, 40.0f}, "unset");
    popup->_statsHitpoints = stats;
    return popup;
  }
  static std::string HitPoints(UI_Stats* stats) { return stats->_text->text; }
};

// Runs the offer for the first, a middle and the last level, with a new popup for each case
// because the last one closes its own.
TEST_F(BuildingPopupsTest, TheUpgradeOfferShowsThisLevelAndTheNextAndClosesAtTheLast) {
  struct Case {
    int level;
    bool shown;
    const char* button;
    const char* levelText;
    const char* hitPoints;  // current + the next level's addition
  };
  // The second number is the gain, not the next total: level 2 has 200 and level 3 has 300, so
  // "200 + 100". Only level 0 says "Construct". At level 4 the button is still labelled, but the
  // level and hit points stay "unset", because no level 5 exists to compare with.
  const Case cases[] = {{0, true, "Construct", "Level 0", "0 + 100"},
                        {2, true, "Upgrade", "Level 2", "200 + 100"},
                        {4, false, "Upgrade", "unset", "unset"}};
  for (const Case& c : cases) {
    auto* popup = Popup<GuiPopupBuildingUpgrade>();
    popup->_buttonText = platform::ui::CreateLabel("Button", popup->transform(), {100.0f, 40.0f}, "unset");
    popup->SetFormData(Form(R"({"model":{"_t":"CityBuildingModel","type":"foodfarm","level":)" +
                            std::to_string(c.level) + "}}"));
    // The reference turns null when the popup is destroyed, so it can still be tested after the
    // frame below, when the raw pointer may no longer be used.
    platform::Ref<GuiPopupBuildingUpgrade> held = popup;
    LogCapture log;
    EXPECT_EQ(popup->ShowData(), c.shown) << c.level;
    EXPECT_EQ(popup->_buttonText->text, c.button) << c.level;
    EXPECT_EQ(popup->_textLevel->text, c.levelText) << c.level;
    EXPECT_EQ(HitPoints(popup->_statsHitpoints.get()), c.hitPoints) << c.level;
    // Holds in the refused case too: level 4 leaves 5 here, one past the last index.
    EXPECT_EQ(popup->levelNextId, c.level + 1);
    // The expected line names level 4 of 5, so it must appear in the last case and be absent from
    // the other two.
    EXPECT_EQ(log.Contains("GUI Popup (Building Upgrade) type:foodfarm level:4/5 max level already reached!"),
              !c.shown);
    // The popup's removal is checked after a frame has run, not straight after ShowData.
    pump.Step();
    EXPECT_EQ(held.get() == nullptr, !c.shown) << "the last level closes the popup";
    if (held) {
      // The share uses the current level alone, without the gain: level 2 gives 200 / 400 = 0.5
      // and level 0 gives 0.
      EXPECT_FLOAT_EQ(held->_statsHitpoints->percentage(), c.level * 100 / 400.0f) << "of the most hit points";
    }
  }

  auto* empty = Popup<GuiPopupBuildingUpgrade>();
  // The model is present but of another type, so ShowData must refuse it before it writes the
  // title.
  empty->SetFormData(Form(R"({"model":{"_t":"CityResourcesModel"}})"));
  EXPECT_FALSE(empty->ShowData()) << "not a building model: unfilled";
  EXPECT_EQ(empty->_textTitle->text, "unset");
}

TEST_F(BuildingPopupsTest, AnOpenUpgradeOfferIsRefilledInPlace) {
  auto* popup = Popup<GuiPopupBuildingUpgrade>();
  auto* panel = popup->gameObject()->AddComponent<GuiPanel>();
  // The same id is passed to the first refill below; the second refill passes a different one and
  // is refused.
  panel->entityId = "POPUP_BUILDING_UPGRADE";
  popup->SetFormData(Form(R"({"model":{"_t":"CityBuildingModel","type":"foodfarm","level":1}})"));
  popup->OnInit();
  EXPECT_EQ(popup->_textLevel->text, "Level 1");
  // True means that the open popup took the new form itself. The texts must follow at once,
  // without another OnInit: from level 1 to level 3, with 300 + (400 - 300) hit points.
  EXPECT_TRUE(popup->InitInnerPopupByFormData("POPUP_BUILDING_UPGRADE", std::nullopt,
                                              Form(R"({"model":{"_t":"CityBuildingModel","type":"foodfarm","level":3}})"),
                                              false));
  EXPECT_EQ(popup->_textLevel->text, "Level 3");
  EXPECT_EQ(HitPoints(popup->_statsHitpoints.get()), "300 + 100");
  EXPECT_FALSE(popup->InitInnerPopupByFormData("ANOTHER_POPUP", std::nullopt, Form("{}"), false))
      << "a form for another popup is not taken; the kept one is shown again";
  EXPECT_EQ(popup->_textLevel->text, "Level 3");
}

// The popup fills its parts independently, so one failed lookup must not keep the others from
// being shown.
TEST_F(BuildingPopupsTest, TheInfoPopupFillsWhatItCanAndLogsWhatIsMissing) {
  struct Case {
    const char* form;
    const char* title;
    const char* levelText;
    const char* logged;
  };
  // In turn: a building id that the city view does not hold, a level past the five configured, and
  // a kind with no configuration. The level text comes straight from the form, so even level 7 is
  // shown; the title needs the configuration, so mill leaves it "unset".
  const Case cases[] = {
      {R"({"buildingModelId":{"_t":"BuildingModelId","id":9},"type":"foodfarm","level":2})", "Food farm", "Level 2",
       "the building is not in the city view"},
      {R"({"buildingModelId":{"_t":"CityModelId","id":9},"type":"foodfarm","level":7})", "Food farm", "Level 7",
       "type:foodfarm level:7/5: no such level"},
      {R"({"type":"mill","level":1})", "unset", "Level 1", "type:mill: no building configuration"},
  };
  for (const Case& c : cases) {
    auto* popup = Popup<GuiPopupBuildingInfo>();
    popup->SetFormData(Form(c.form));
    LogCapture log;
    popup->OnInit();
    EXPECT_EQ(popup->_textTitle->text, c.title) << c.form;
    EXPECT_EQ(popup->_textLevel->text, c.levelText) << c.form;
    // None of the three cases can supply hit points, so the label keeps its starting text.
    EXPECT_EQ(HitPoints(popup->_statsHitpoints.get()), "unset") << c.form;
    EXPECT_TRUE(log.Contains(c.logged)) << c.form;
  }
}

TEST_F(BuildingPopupsTest, AConstructionEntryShowsItsSecondLevelAndFlipsToItsDescription) {
  // Playing is switched on for this test alone and must be switched off again at the end, as the
  // flag is static.
  platform::Application::SetPlaying(true);
  // The entry needs a building asset besides the configuration, and the hub supplies the database
  // that holds them. The mill case below relies on that kind having no asset there.
  asset_test::AssetHub hub(AssetTables::Load<SO_Database>("Tables/Database"));
  // Declared outside the block so that it can be used after the build scope has ended.
  UI_Template_BuildingConstruction* entry = nullptr;
  {
    platform::detail::BuildScope build;
    platform::RectTransform* rect = platform::ui::CreateRect("Entry", nullptr, {300.0f, 100.0f});
    entry = rect->gameObject()->AddComponent<UI_Template_BuildingConstruction>();
    entry->_textBuildingName = platform::ui::CreateLabel("Name", rect, {300.0f, 40.0f}, "");
    entry->_textConstructionLimit = platform::ui::CreateLabel("Limit", rect, {300.0f, 40.0f}, "");
    entry->_textDimension = platform::ui::CreateLabel("Dimension", rect, {300.0f, 40.0f}, "");
    entry->_textConstructionTime = platform::ui::CreateLabel("Time", rect, {300.0f, 40.0f}, "");
    entry->_mainContainer = platform::ui::CreateRect("Main", rect)->gameObject();
    entry->_descriptionContainer = platform::ui::CreateRect("Description", rect)->gameObject();
    // The entry starts on its summary, so the first click has to show the description and the
    // second has to hide it.
    entry->_descriptionContainer->SetActive(false);
    entry->_buttonInfo = platform::ui::CreateButton("Info", rect, {40.0f, 40.0f}, "i", platform::Color::white);
  }
  // The count of 3 comes from the value and the limit of 5 from the configuration. Size and time
  // come from the level at index 1: 3 x 2 and 90 s.
  entry->SetValueToField(gui_test_value(R"({"buildingType":"foodfarm","currentCount":3})"));
  EXPECT_EQ(entry->_textBuildingName->text, "Food farm");
  EXPECT_EQ(entry->_textConstructionLimit->text, "3/5");
  EXPECT_EQ(entry->_textDimension->text, "3 x 2");
  // Compared through the same formatter, so this checks which duration is used, not how it is
  // worded.
  EXPECT_EQ(entry->_textConstructionTime->text, AppService::GetReadableTime(90));
  EXPECT_TRUE(entry->gameObject()->activeSelf());

  entry->_buttonInfo->onClick.Invoke();
  EXPECT_FALSE(entry->_mainContainer->activeSelf());
  EXPECT_TRUE(entry->_descriptionContainer->activeSelf());
  entry->_buttonInfo->onClick.Invoke();
  EXPECT_TRUE(entry->_mainContainer->activeSelf()) << "twice: back to the summary";
  EXPECT_FALSE(entry->_descriptionContainer->activeSelf());

  // A kind without configuration, without asset, or with a single level is logged and hidden.
  auto single = std::make_shared<BuildingConfig>();
  single->buildingKind = "wall";
  single->levels = Wire::NewList<std::shared_ptr<BuildingLevelConfig>>();
  // A single level has only index 0, so the lookup of index 1, which the entry displays, must
  // fail.
  single->levels->push_back(std::make_shared<BuildingLevelConfig>());
  The::buildingsSetup().AddBuildingConfig(single);
  auto noAsset = std::make_shared<BuildingConfig>();
  noAsset->buildingKind = "mill";
  // Added without any levels: the missing asset must be reported for this kind all the same.
  The::buildingsSetup().AddBuildingConfig(noAsset);
  // No configuration was ever added for tower, so it fails at the first lookup.
  const std::pair<const char*, const char*> refused[] = {{"tower", "Failed to get building config for <tower>"},
                                                         {"mill", "Failed to get building so for <mill>"},
                                                         {"wall", "Failed to get level 1 of the building config for <wall>"}};
  for (const auto& [kind, logged] : refused) {
    // The previous refusal hid the entry. Without this line the check for hiding would pass from
    // the second kind on, whatever the field did.
    entry->gameObject()->SetActive(true);
    LogCapture log;
    entry->SetValueToField(gui_test_value(std::string(R"({"buildingType":")") + kind + R"(","currentCount":0})"));
    EXPECT_TRUE(log.Contains(logged)) << kind;
    EXPECT_FALSE(entry->gameObject()->activeSelf()) << kind;
  }
  platform::Application::SetPlaying(false);
}

TEST_F(BuildingPopupsTest, RecipeFieldsShowCostsAndNameOrTheirErrors) {
  auto recipe = std::make_shared<CraftingConfig>();
  recipe->recipe = "bread";
  recipe->requirements = Wire::NewList<std::shared_ptr<ResourceRequirementModel>>();
  // Gold has no label among the fields below, while iron and stone have labels but no requirement.
  // That covers both mismatches.
  for (auto [kind, amount] : {std::pair{ResourceKind::WOOD, 100}, {ResourceKind::GOLD, 20}}) {
    auto requirement = std::make_shared<ResourceRequirementModel>();
    requirement->resourceType = kind;
    requirement->resourceAmount = amount;
    recipe->requirements->push_back(requirement);
  }
  recipe->result = std::make_shared<ResourceRequirementModel>();
  // The name field goes from the recipe to its result's unit key, and from there to the text
  // "unit.title.baker".
  recipe->result->unitKey = "baker";
  The::craftingSetup().Add("bread", recipe);
  testing_support::Translate("en", R"({"unit.title.baker":"Baker"})");

  platform::GameObject* object = platform::GameObject::Create("Recipe");
  // Both fields sit on one object and are given the same recipe key, but they read different parts
  // of the recipe.
  auto* costs = object->AddComponent<GuiResourceByRecipe>();
  costs->wood = platform::ui::CreateLabel("Wood", object->transform(), {50.0f, 20.0f}, "");
  costs->iron = platform::ui::CreateLabel("Iron", object->transform(), {50.0f, 20.0f}, "");
  costs->stone = platform::ui::CreateLabel("Stone", object->transform(), {50.0f, 20.0f}, "");
  auto* name = object->AddComponent<GuiFieldRecipeUnitKey>();
  name->_text = platform::ui::CreateLabel("Name", object->transform(), {50.0f, 20.0f}, "");

  costs->SetValueToField(gui_test_value(R"("bread")"));
  name->SetValueToField(gui_test_value(R"("bread")"));
  // Wood shows its 100; a resource that the recipe does not ask for shows "0" rather than staying
  // empty.
  EXPECT_EQ((std::vector<std::string>{costs->wood->text, costs->iron->text, costs->stone->text}),
            (std::vector<std::string>{"100", "0", "0"}));
  EXPECT_EQ(name->_text->text, "Baker");
  // Validate returns the number of errors, so 0 is a pass.
  EXPECT_EQ(costs->Validate(gui_test_value(R"("bread")"), ""), 0);

  name->SetValueToField(gui_test_value(R"("cake")"));
  EXPECT_EQ(name->_text->text, "ERROR");
  // The costs field looks the recipe up while validating, so an unknown key counts as an error.
  EXPECT_EQ(costs->Validate(gui_test_value(R"("cake")"), ""), 1);
  // The name field checks only that a value is there. A null fails, while the number 12, which is
  // no recipe, passes.
  EXPECT_EQ(name->Validate(nullptr, ""), 1);
  EXPECT_EQ(name->Validate(gui_test_value("12"), ""), 0) << "any present value passes";
}

TEST_F(BuildingPopupsTest, TheArtifactsGroupSlidesOutByThePopupsWidthWhileClosed) {
  GuiPopupCityArtifacts* popup = nullptr;
  platform::RectTransform* group = nullptr;
  {
    platform::detail::BuildScope build;
    platform::RectTransform* rect = platform::ui::CreateRect("Artifacts", nullptr, {400.0f, 300.0f});
    popup = rect->gameObject()->AddComponent<GuiPopupCityArtifacts>();
    group = platform::ui::CreateRect("Group", rect, {400.0f, 300.0f});
    // The offset of 25 in y shows that sliding changes x alone.
    group->SetAnchoredPosition(platform::Vector2(0.0f, 25.0f));
    popup->_group = group;
    popup->_buttonResize = platform::ui::CreateButton("Resize", rect, {40.0f, 40.0f}, ">", platform::Color::white);
  }
  // The popup starts closed, so the group moves left by the full width of 400. UpdateResize is
  // called by hand here, without running frames.
  popup->UpdateResize();
  EXPECT_EQ(group->anchoredPosition(), platform::Vector2(-400.0f, 25.0f));
  // The click flips the state, and the following update brings the group back to x = 0.
  popup->_buttonResize->onClick.Invoke();
  popup->UpdateResize();
  EXPECT_EQ(group->anchoredPosition(), platform::Vector2(0.0f, 25.0f));
}

}  // namespace
}  // namespace city_test

// The components the server's popups and the city screen hold, reached the way a player reaches them: each
// test plays a shipped input script of tools/scripts/ against the demo world on the offscreen SDL backend,
// then reads what it opened, shoots the frame to see it drawn, and finishes as a player would (a submit, a
// close) where the server should hear of it.
// - banner.txt: the city's income under the top panel; the banner editor opened from the banner, a colour, a
//   slot and a symbol chosen, and saved.
// - auction.txt: the townhall's auction with a lot of each kind in its own look (and none for an unknown one).
// - profile.txt: the profile's list switched from the cities to the armies and back; closing it selects the army
//   it marks.
// - hero.txt: the troops the hero leads, by their configuration, with their formation row.
// - login.txt and the formation panel: the selected army's unit lines in its options, each with its row.
// - armymodify.txt: the modify popup's troop view, the cities filtered by name and the food carried, submitted.
// - developer/harness.txt (with the developer tools on): the troop-type list, the panel harness's keys and the
//   camera drag.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "city/CityGuiStates.h"
#include "city/GuiPanelSelectArmyById.h"
#include "city/CityResourceWidgets.h"
#include "city/CityView.h"
#include "city/combat/ArmyModifyPanels.h"
#include "city/combat/CityCombat.h"
#include "city/combat/HeroPanels.h"
#include "city/combat/UIArmyFormation.h"
#include "content/Startup.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Debug.h"
#include "data/core/AppService.h"
#include "data/models/ids/ModelIds.h"
#include "devtools/AdminPanel.h"
#include "devtools/DebugTools.h"
#include "foundation/json/JsonValue.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/fields/TextFields.h"
#include "social/GuiFieldCoatOfArmsProvider.h"
#include "social/GuiFieldTemplateProviders.h"
#include "social/PlayerStatus.h"
#include "tests/e2e/CityInput.h"
#include "tests/e2e/ClientScript.h"
#include "tests/presentation/OffscreenPictures.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Picture.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using platform::Vector2;
using testing_support::LocalServerFixture;
using testing_support::Picture;

const fs::path kSource = testing_support::SourceRoot();
// The content's colours: the blue banner's cloth, the two kinds of auction lot, a profile army, the harness.
const platform::Color kBannerBlue(0.18f, 0.3f, 0.7f, 1.0f);
const platform::Color kResourceLot(0.25f, 0.45f, 0.3f, 1.0f);
const platform::Color kTroopLot(0.55f, 0.25f, 0.2f, 1.0f);
const platform::Color kHarness(0.08f, 0.08f, 0.1f, 1.0f);

class ReachableComponentsEndToEnd : public ::testing::Test {
 protected:
  ReachableComponentsEndToEnd() { e2e_test::ServeDemoWorld(fixture, world, kSource); }
  ~ReachableComponentsEndToEnd() override {
    pictures.Close();
    SO_Debug::ClearOverrides();
    AssetTables::Clear();
    testing_support::ResetClientState();
  }

  // Starts the client and plays the shipped script to its end (false when there is no display to draw on).
  bool Play(const std::string& script) {
    std::string error;
    if (pictures.Open(error) == nullptr) {
      skipped = "no offscreen display: " + error;
      return false;
    }
    auto played = platform::InputScript::Load(kSource / "tools" / "scripts" / script, error);
    EXPECT_TRUE(played) << error;
    if (!played) return false;
    StartClient();
    platform::SceneManager::LoadSceneAsync("Loader");
    // As fast as the frames go, as the formation's script test plays: the demo world's pushes come by the
    // wall clock, and the scripts tap where the menus stand before they arrive.
    for (int frame = 0; frame < 20000 && played->Advance() == platform::InputScript::State::Running; ++frame)
      pump.Step();
    EXPECT_EQ(played->state(), platform::InputScript::State::Done) << script << ": " << played->failure();
    pump.Step(2);
    return played->state() == platform::InputScript::State::Done;
  }
  static platform::GameObject* Active(const std::string& name) { return platform::InputScript::FindActive(name); }
  template <class T>
  static T* ActiveComponent(const std::string& name) {
    platform::GameObject* object = Active(name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
  static platform::Rect RectOf(const platform::Component* component) {
    return e2e_test::ScreenRect(dynamic_cast<const platform::RectTransform*>(component->transform()));
  }
  static Vector2 Centre(const platform::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
  // A player's click on the first active object of that name.
  bool ClickNamed(const std::string& name) {
    platform::GameObject* object = Active(name);
    if (object == nullptr) return false;
    e2e_test::Click(pump, Centre(e2e_test::ScreenRect(object->GetComponent<platform::RectTransform>())));
    return true;
  }
  // The body of the one panel submit of the popup, once it has arrived.
  Engine::JsonObjectPtr Submitted(const std::string& popupId) {
    EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return !fixture.server().RequestsTo("/rest/ui/panelSubmit").empty(); }));
    const auto sent = fixture.server().RequestsTo("/rest/ui/panelSubmit");
    if (sent.size() != 1u) return nullptr;
    auto body = Engine::JsonObject::Parse(sent[0].BodyText());
    if (body) {
      EXPECT_EQ(body->GetString("popupId"), popupId);
    }
    return body;
  }
  static int PixelsNear(const Picture& picture, const platform::Rect& area, const platform::Color& colour) {
    int count = 0;
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x)
      for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
        if (Picture::Near(picture.At(x, y), colour, 0.08f)) ++count;
    return count;
  }
  // The text is drawn: its rectangle holds ink other than the colour at its corner.
  static int InkOf(const Picture& picture, const platform::Text* text) {
    const platform::Rect r = RectOf(text);
    return picture.InkIn(r, picture.At(static_cast<int>(r.x + 1), static_cast<int>(r.y + 1)));
  }

  testing_support::FramePump pump;
  gui_test::OffscreenPictures pictures;
  LocalServerFixture fixture;
  localserver::DemoWorld world;
  std::string skipped;
};

TEST_F(ReachableComponentsEndToEnd, TheBannerOpensItsEditorWhoseChoicesAreSavedAndTheIncomeShows) {
  if (!Play("banner.txt")) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  // The city's food income under the top panel.
  auto* income = ActiveComponent<UICityResourceIncome>("CityIncome");
  ASSERT_NE(income, nullptr);
  EXPECT_EQ(income->_text->text, "Food +" + AppService::GetCurrencyString(std::int32_t{7200}) + " an hour");

  platform::GameObject* popup = Active("POPUP_BANNER_EDITOR(Clone)");
  ASSERT_NE(popup, nullptr) << "the banner's click opened the editor";
  auto* provider = popup->GetComponentInChildren<GuiFieldCoatOfArmsProvider>();
  ASSERT_NE(provider, nullptr);
  // The palette the script clicked: three symbols and two colours, each aimed at the editor's banner.
  auto symbols = popup->GetComponentsInChildren<GuiFieldCoatOfArmsElementSelector>();
  auto colours = popup->GetComponentsInChildren<GuiFieldCoatOfArmsForegroundSelector>();
  ASSERT_EQ(symbols.size(), 3u);
  ASSERT_EQ(colours.size(), 2u);
  for (auto* symbol : symbols) EXPECT_EQ(symbol->_target.get(), provider);
  ASSERT_NE(symbols[0]->data, nullptr);
  EXPECT_EQ(symbols[0]->data->Str().value_or(""), "banner_ally");
  ASSERT_NE(colours[1]->data, nullptr);
  EXPECT_EQ(colours[1]->data->Str().value_or(""), "banner_blue");
  auto* editor = dynamic_cast<GuiFieldCoatOfArmsEditable*>(provider->banner());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->gameObject()->name(), "BannerBlueEditable(Clone)") << "the chosen colour";
  ASSERT_NE(editor->selectedSlot.get(), nullptr);
  EXPECT_EQ(editor->selectedSlot->entityId, "slot2");
  ASSERT_NE(editor->selectedSlot->data, nullptr);
  EXPECT_EQ(editor->selectedSlot->data->Str().value_or(""), "banner_ally");
  EXPECT_TRUE(editor->selectedSlot->_selection->activeSelf());

  const Picture shot = pictures.Shoot(pump, "banner.png");
  const platform::Rect cloth = RectOf(editor);
  EXPECT_GT(PixelsNear(shot, {cloth.x + 2, cloth.y + cloth.height - 20, 20, 16}, kBannerBlue), 100)
      << "the blue cloth is drawn";
  EXPECT_GT(InkOf(shot, income->_text.get()), 10) << "the income is written";
  const platform::Rect slot = RectOf(editor->selectedSlot.get());
  EXPECT_EQ(PixelsNear(shot, slot, kBannerBlue), 0) << "the symbol covers the slot";

  ASSERT_TRUE(ClickNamed("buttonSave"));
  auto body = Submitted("banner-editor");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetString("buttonId"), "buttonSave");
  Engine::JsonObjectPtr banner = body->GetObject("banner");
  ASSERT_NE(banner, nullptr) << body->ToString();
  EXPECT_EQ(banner->GetString("foreground"), "banner_blue");
  EXPECT_EQ(banner->GetString("slot1"), "banner_blue");
  EXPECT_EQ(banner->GetString("slot2"), "banner_ally");
  for (const char* palette : {"symbol1", "colour1"}) {
    Engine::JsonValuePtr sent = body->GetValue(palette);
    EXPECT_TRUE(sent == nullptr || sent->Type() == Engine::JsonValueType::Null) << palette << " adds nothing";
  }
  EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return Active("POPUP_BANNER_EDITOR(Clone)") == nullptr; }))
      << "the server's answer closes it";
}

TEST_F(ReachableComponentsEndToEnd, TheAuctionShowsEachLotInTheLookOfItsKind) {
  if (!Play("auction.txt")) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  platform::GameObject* popup = Active("POPUP_AUCTION(Clone)");
  ASSERT_NE(popup, nullptr);
  auto providers = popup->GetComponentsInChildren<GuiFieldAuctionItemTemplateProvider>(true);
  ASSERT_EQ(providers.size(), 3u);
  ASSERT_NE(providers[0]->_instance.get(), nullptr);
  ASSERT_NE(providers[1]->_instance.get(), nullptr);
  EXPECT_EQ(providers[0]->_instance->name(), "AuctionResourceLot(Clone)");
  EXPECT_EQ(providers[1]->_instance->name(), "AuctionTroopLot(Clone)");
  EXPECT_EQ(providers[2]->_instance.get(), nullptr) << "a kind without a look shows nothing";

  const Picture shot = pictures.Shoot(pump, "auction.png");
  const platform::Rect resource = e2e_test::ScreenRect(providers[0]->_instance->GetComponent<platform::RectTransform>());
  const platform::Rect troop = e2e_test::ScreenRect(providers[1]->_instance->GetComponent<platform::RectTransform>());
  EXPECT_GT(PixelsNear(shot, resource, kResourceLot), 500);
  EXPECT_GT(PixelsNear(shot, troop, kTroopLot), 500);
  EXPECT_GT(shot.InkIn(troop, kTroopLot), 50) << "the troop lot's texts";
}

TEST_F(ReachableComponentsEndToEnd, TheProfileSwitchesItsListsAndClosingItSelectsTheMarkedArmy) {
  if (!Play("profile.txt")) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  platform::GameObject* popup = Active("POPUP_PROFILE(Clone)");
  ASSERT_NE(popup, nullptr);
  auto* switcher = popup->GetComponentInChildren<CityArmiesListSwitcher>();
  ASSERT_NE(switcher, nullptr);
  EXPECT_FALSE(switcher->citiesContainer->activeSelf());
  ASSERT_TRUE(switcher->armiesContainer->activeSelf()) << "the script's click showed the armies";
  auto armies = switcher->armiesContainer->GetComponentsInChildren<GuiPanelSelectArmyById>();
  ASSERT_EQ(armies.size(), 2u);
  EXPECT_EQ(armies[0]->id, 101);
  EXPECT_TRUE(armies[0]->isSelected);
  EXPECT_FALSE(armies[1]->isSelected);

  const Picture shot = pictures.Shoot(pump, "profile.png");
  EXPECT_GT(PixelsNear(shot, RectOf(armies[0]), kResourceLot), 500) << "the army rows are drawn";
  EXPECT_GT(shot.InkIn(RectOf(armies[0]), kResourceLot), 50) << "with the army's name";

  // Two clicks restore the first state.
  ASSERT_TRUE(ClickNamed("ButtonCitiesArmies"));
  EXPECT_TRUE(switcher->citiesContainer->activeSelf());
  EXPECT_FALSE(switcher->armiesContainer->activeSelf());

  ASSERT_TRUE(ClickNamed("CloseButton"));
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return Active("POPUP_PROFILE(Clone)") == nullptr; }));
  pump.Step(2);
  const std::string state(CityView::View()->guiState()->TypeName());
  AbstractCombatEntity* guard = CityView::View()->uiCombat->GetCombatEntity(std::make_shared<CombatEntityArmyId>(101));
  AbstractCombatEntity* second = CityView::View()->uiCombat->GetCombatEntity(std::make_shared<CombatEntityArmyId>(102));
  ASSERT_NE(guard, nullptr);
  EXPECT_TRUE(GuiStateCityArmySelected::IsSelected(guard)) << "the marked army is selected";
  EXPECT_FALSE(GuiStateCityArmySelected::IsSelected(second));
  // Still so a second later.
  pump.StepSeconds(1.0);
  EXPECT_TRUE(GuiStateCityArmySelected::IsSelected(guard)) << "the state after the popup: " << state << ", now "
                                                          << CityView::View()->guiState()->TypeName();
}

TEST_F(ReachableComponentsEndToEnd, TheHeroShowsTheTroopsHeLeadsWithTheirRow) {
  if (!Play("hero.txt")) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  platform::GameObject* popup = Active("POPUP_HERO_DETAILS(Clone)");
  ASSERT_NE(popup, nullptr);
  auto* unit = popup->GetComponentInChildren<GuiFieldSelectedUnit>();
  ASSERT_NE(unit, nullptr);
  auto* title = ActiveComponent<platform::Text>("LedTroop");
  auto* row = unit->GetComponentInChildren<GuiFieldUnitRow>();
  ASSERT_NE(title, nullptr);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(title->text, "Knights") << "the configuration's title of the key";
  EXPECT_TRUE(row->gameObject()->activeSelf());
  EXPECT_EQ(row->row->text, "I");

  const Picture shot = pictures.Shoot(pump, "hero.png");
  EXPECT_GT(InkOf(shot, title), 10);
  EXPECT_GT(InkOf(shot, row->row.get()), 5);
}

// The formation panel's army options: the First Guard selected as the activity log or a tutorial selects an
// army, then the panel's button.
TEST_F(ReachableComponentsEndToEnd, TheArmyOptionsShowTheSelectedArmysUnitLinesWithTheirRows) {
  if (!Play("login.txt")) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  ASSERT_TRUE(e2e_test::CloseThePopupsUntilTheCityTakesInput<GuiStateCity>(pump, fixture));
  pump.Step(5);
  GuiStateCityArmySelected::SelectArmy(std::make_shared<CombatEntityArmyId>(101));
  pump.Step(2);
  ASSERT_NE(std::dynamic_pointer_cast<GuiStateCityArmySelected>(CityView::View()->guiState()), nullptr);
  ASSERT_TRUE(ClickNamed("ArmyFormationButton"));
  pump.StepSeconds(1.5);
  ASSERT_TRUE(ClickNamed("ArmyOptions"));
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return Active("POPUP_ARMY_OPTIONS(Clone)") != nullptr; }));
  pump.StepSeconds(1.0);
  const auto asked = fixture.server().RequestsTo("/rest/army/showArmyOptions");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].BodyText().find("101"), std::string::npos) << asked[0].BodyText();

  platform::GameObject* popup = Active("POPUP_ARMY_OPTIONS(Clone)");
  auto rows = popup->GetComponentsInChildren<GuiFieldUnitRow>(true);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->row->text, "I") << "a row number";
  EXPECT_EQ(rows[1]->row->text, "II") << "row flags";
  EXPECT_TRUE(rows[0]->gameObject()->activeSelf());
  EXPECT_TRUE(rows[1]->gameObject()->activeSelf());
  EXPECT_FALSE(rows[2]->gameObject()->activeSelf()) << "the hero stands in no row";

  const Picture shot = pictures.Shoot(pump, "armyoptions.png");
  EXPECT_GT(InkOf(shot, rows[0]->row.get()), 5);
  EXPECT_GT(InkOf(shot, rows[1]->row.get()), 5);
}

TEST_F(ReachableComponentsEndToEnd, TheModifyPopupFiltersTheCitiesAndSubmitsTheFoodCarried) {
  if (!Play("armymodify.txt")) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  platform::GameObject* popup = Active("POPUP_ARMY_MODIFY(Clone)");
  ASSERT_NE(popup, nullptr);
  auto* modify = popup->GetComponent<ArmyModifyPanel>();
  ASSERT_NE(modify, nullptr);
  EXPECT_EQ(modify->_tabs->SelectedIndex(), 2);
  auto* army = popup->GetComponentInChildren<UI_Template_ModifyArmy>(true);
  ASSERT_NE(army, nullptr);
  EXPECT_TRUE(army->_unitsView->activeSelf()) << "the script showed the troops";
  EXPECT_FALSE(army->_heroesView->activeSelf());

  auto* cities = popup->GetComponentInChildren<GuiListExitCityFilter>();
  ASSERT_NE(cities, nullptr);
  EXPECT_EQ(cities->filterString.value_or(""), "grey");
  std::vector<std::string> shown;
  for (auto* name : cities->GetComponentsInChildren<GuiFieldLabel>()) {
    if (name->gameObject()->activeInHierarchy() && name->entityId == "name") shown.push_back(name->_label->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Greyfen", "Greywater"}));

  auto* supplies = popup->GetComponentInChildren<GuiArmySlider>();
  ASSERT_NE(supplies, nullptr);
  EXPECT_EQ(supplies->_slider->value(), 50.0f) << "the slider's middle";
  EXPECT_EQ(supplies->textTaken->text, "50");
  EXPECT_EQ(supplies->textLeft->text, "50");

  const Picture shot = pictures.Shoot(pump, "armymodify.png");
  EXPECT_GT(InkOf(shot, supplies->textTaken.get()), 5);
  platform::Text* first = nullptr;
  for (auto* label : cities->GetComponentsInChildren<GuiFieldLabel>()) {
    if (label->gameObject()->activeInHierarchy() && label->entityId == "name") {
      first = label->_label.get();
      break;
    }
  }
  ASSERT_NE(first, nullptr);
  EXPECT_GT(InkOf(shot, first), 10) << "the filtered cities are written";

  ASSERT_TRUE(ClickNamed("buttonFinish"));
  auto body = Submitted("army-modify");
  ASSERT_NE(body, nullptr);
  Engine::JsonObjectPtr carried = body->GetObject("supplies");
  ASSERT_NE(carried, nullptr) << body->ToString();
  EXPECT_EQ(carried->GetNumber("current"), 50.0);
  EXPECT_EQ(carried->GetNumber("min"), 0.0);
  EXPECT_EQ(carried->GetNumber("max"), 100.0);
  ASSERT_NE(body->GetArray("units"), nullptr);
  EXPECT_EQ(body->GetArray("units")->ToString(), Engine::JsonArray::Parse(R"([{"name":"knight","amount":5}])")->ToString());
}

TEST_F(ReachableComponentsEndToEnd, TheDeveloperHarnessListsTroopsDrivesItsPanelAndPansTheCamera) {
  AssetTables::Clear();
  ASSERT_TRUE(SO_Debug::OverrideSwitch("developerTools", true));
  testing_support::LogCapture log;
  if (!Play("developer/harness.txt")) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  auto* troops = ActiveComponent<platform::Dropdown>("HarnessTroopsType");
  ASSERT_NE(troops, nullptr);
  ASSERT_NE(troops->GetComponent<GuiTroopsType>(), nullptr);
  EXPECT_FALSE(troops->options().empty()) << "filled from the setup's troops";
  EXPECT_EQ(ActiveComponent<GuiPanelTest>("DeveloperHarness") != nullptr, true);
  EXPECT_TRUE(log.Contains("Init form by JSON")) << "the keys S and D";

  platform::Camera* camera = platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto* mover = camera->GetComponent<DebugMoveCamera>();
  ASSERT_NE(mover, nullptr);
  EXPECT_TRUE(mover->enabled()) << "switched on by the harness";
  // A mouse held left of where it was pressed pans on every frame, not only while it moves.
  const Vector2 press(640.0f, 700.0f);
  platform::InputEvents::MoveMouse(press);
  pump.Step();
  platform::InputEvents::PressMouseButton(0);
  pump.Step();
  EXPECT_TRUE(log.Contains("Move"));
  EXPECT_TRUE(mover->isPanning);
  platform::InputEvents::MoveMouse({press.x - 120.0f, press.y});
  pump.Step();
  const platform::Vector3 held = mover->transform()->position();
  pump.Step(10);
  const platform::Vector3 panned = mover->transform()->position();
  platform::InputEvents::ReleaseMouseButton(0);
  pump.Step(2);
  EXPECT_FALSE(mover->isPanning);
  EXPECT_GT(panned.z - held.z, 1.0f) << "a drag to the left pans along +z";
  EXPECT_NEAR(panned.y, held.y, 1e-3f);

  const Picture shot = pictures.Shoot(pump, "harness.png");
  const platform::Rect panel = RectOf(ActiveComponent<platform::Image>("DeveloperHarness"));
  EXPECT_GT(PixelsNear(shot, panel, kHarness), 1000) << "the harness is drawn";
  EXPECT_GT(InkOf(shot, ActiveComponent<platform::Text>("HarnessCameraDragState")), 3);
  EXPECT_EQ(ActiveComponent<platform::Text>("HarnessCameraDragState")->text, "on");
}

}  // namespace

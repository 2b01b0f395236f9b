// The whole client against the demo world: the own pair selected by a tap on their cell and the menu's
// SELECT_ALL_ARMIES, the formation panel opened by its button
// shows the pair's row summary and their stance, and the aggression button sends the pair's numbers; the
// answer's task turns the icon to the next stance.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "city/combat/ArmyStanceButtons.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "city/combat/UIArmyFormation.h"
#include "city/CityGrid.h"
#include "city/CityGuiStates.h"
#include "city/CityView.h"
#include "content/Startup.h"
#include "data/core/AppService.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "city/MoveCamOverMap.h"
#include "presentation/popups/IngamePopup.h"
#include "presentation/popups/PopupManager.h"
#include "presentation/selection/SelectionButtonData.h"
#include "presentation/selection/SelectionButtons.h"
#include "presentation/states/GuiState.h"
#include "tests/e2e/ClientScript.h"
#include "tests/presentation/OffscreenPictures.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using platform::InputEvents;
using platform::Vector2;
using testing_support::LocalServerFixture;

const fs::path kSource = testing_support::SourceRoot();

// Both tests share one demo world served by the local server, one frame pump and one offscreen
// display. The constructor only serves the world; each test opens the display first, so it can
// skip before the client starts, and then drives the client with input events.
class ArmyFormationEndToEnd : public ::testing::Test {
 protected:
  ArmyFormationEndToEnd() { e2e_test::ServeDemoWorld(fixture, world, kSource); }
  ~ArmyFormationEndToEnd() override {
    // Members are destroyed only after this body has run, so the display is closed explicitly to
    // have it gone before the client state is reset.
    pictures.Close();
    testing_support::ResetClientState();
  }

  // A failed ASSERT in here returns from this helper only, so the caller has to check
  // HasFatalFailure before it touches the city.
  void OpenCity() {
    e2e_test::PlayLoginScript(pump, kSource);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [this] {
      PopupManager* popups = AppService::PopupManager();
      if (IngamePopupGeneral* last = popups != nullptr ? popups->GetLastVisiblePopup() : nullptr) {
        // Closes one popup per poll and reports not ready, so the conditions below are looked at
        // only once no popup is visible. With two popups open, the third poll is the first to
        // reach them.
        last->ClosePopup();
        return false;
      }
      // Ready means the server has received at least one popupClosed request and the city view is
      // current in a GuiStateCity; any other state makes the cast null and the wait goes on.
      return fixture.server().RequestsTo("/rest/ui/popupClosed").size() >= 1 && CityView::IsCurrent() &&
             std::dynamic_pointer_cast<GuiStateCity>(CityView::View()->guiState()) != nullptr;
    }));
    pump.Step(5);
  }
  // Clicks the centre of the object's screen rectangle through the input events, with move, press
  // and release each followed by its own frame. A missing object ends this helper but not the test
  // that called it.
  void ClickNamed(const std::string& name) {
    platform::GameObject* object = platform::InputScript::FindActive(name);
    ASSERT_NE(object, nullptr) << name;
    const platform::Rect rect = e2e_test::ScreenRect(object->GetComponent<platform::RectTransform>());
    InputEvents::MoveMouse({rect.x + rect.width / 2, rect.y + rect.height / 2});
    pump.Step();
    InputEvents::PressMouseButton(0);
    pump.Step();
    InputEvents::ReleaseMouseButton(0);
    pump.Step(2);
  }
  // The sprite the icon drew in the last frame; empty when it drew nothing.
  std::string DrawnSprite(const platform::Graphic* icon) const {
    // Matches on the icon's instance id, so the label comes from what was really drawn and not
    // from the sprite set on the component. The first matching command wins.
    for (const platform::DrawCommand& command : pictures.backend->drawList().commands) {
      if (command.kind == platform::DrawCommand::Kind::Geometry && command.instanceId == icon->GetInstanceID())
        return command.label;
    }
    return {};
  }
  AbstractCombatEntity* Army(std::int64_t id) {
    // Stays null when the lookup fills in nothing, which is what callers test for.
    AbstractCombatEntity* view = nullptr;
    CityView::View()->uiCombat->GetCombatEntity(std::make_shared<CombatEntityArmyId>(id), view);
    return view;
  }

  testing_support::FramePump pump;
  gui_test::OffscreenPictures pictures;
  LocalServerFixture fixture;
  localserver::DemoWorld world;
};

TEST_F(ArmyFormationEndToEnd, ThePairsPanelShowsItsRowsAndTheAggressionClickTurnsTheirStance) {
  std::string error;
  if (pictures.Open(error) == nullptr) GTEST_SKIP() << "no offscreen display: " << error;
  OpenCity();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(Army(101), nullptr);
  ASSERT_NE(Army(102), nullptr);
  // The pair shares a cell: a tap there offers SELECT_ALL_ARMIES, and its click selects both.
  CityGrid* grid = CityView::View()->cityGrid();
  // OpenCity left no popup visible at its last poll, but frames have run since, and a popup over
  // the city could take the tap.
  if (PopupManager* popups = AppService::PopupManager()) popups->CloseAll();
  CityView::View()->uiMoveCamOverMap->MoveTo(grid->GetCell(2, 5)->worldPosition(), true);
  pump.Step(30);
  // Worked out only after the camera has moved and 30 frames have passed, since the cell's screen
  // position depends on the camera.
  const platform::Vector3 cell = platform::Camera::main()->WorldToScreenPoint(grid->GetCell(2, 5)->worldPosition());
  InputEvents::TouchDown(0, {cell.x, cell.y});
  pump.Step();
  InputEvents::TouchUp(0);
  pump.Step(30);  // the menu's opening animation
  SelectionButtons* menu = SelectionButtons::Singleton();
  ASSERT_TRUE(menu->IsOpen()) << "a tap on the pair's cell opens their menu";
  SelectionButton* all = nullptr;
  for (const auto& button : menu->_buttonsUpper->buttons) {
    // The button is recognised by its title, fetched through the same lookup with the same key, so
    // the test doesn't depend on the displayed wording. Empty slots and buttons without data are
    // passed over.
    if (button.get() != nullptr && button->data() &&
        button->data()->title == AppService::GetSelectionButtonTitle("SELECT_ALL_ARMIES")) {
      all = button.get();
    }
  }
  ASSERT_NE(all, nullptr);
  const platform::Rect allRect = e2e_test::ScreenRect(dynamic_cast<platform::RectTransform*>(all->transform()));
  InputEvents::MoveMouse({allRect.x + allRect.width / 2, allRect.y + allRect.height / 2});
  pump.Step();
  InputEvents::PressMouseButton(0);
  pump.Step();
  InputEvents::ReleaseMouseButton(0);
  pump.Step(2);
  auto selected = std::dynamic_pointer_cast<GuiStateCityArmySelected>(CityView::View()->guiState());
  ASSERT_NE(selected, nullptr);
  ASSERT_EQ(selected->selectedArmies().size(), 2u);

  ClickNamed("ArmyFormationButton");
  pump.Step(10);
  UIArmyFormation* panel = platform::Object::FindObjectOfType<UIArmyFormation>(true);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->gameObject()->activeInHierarchy()) << "the button opens the panel";
  EXPECT_EQ(panel->_amountText->text, "2");
  EXPECT_EQ(panel->CollectUnitsByRow(0), (FormationUnitCounts{{"knight", 30}}));
  EXPECT_EQ(panel->CollectUnitsByRow(1), (FormationUnitCounts{{"archer", 20}}));
  ButtonChangeArmyAggression* aggression = panel->changeAggressionButton.get();
  ASSERT_NE(aggression, nullptr);
  ASSERT_NE(aggression->_icon->sprite, nullptr);
  EXPECT_EQ(aggression->_icon->sprite->name(), "icon_army_aggression_defensive");
  testing_support::Picture before = pictures.Shoot(pump, "defensive.png");
  EXPECT_EQ(DrawnSprite(aggression->_icon.get()), "icon_army_aggression_defensive");
  // Kept from before the click so that both pictures are compared over the same pixels.
  const platform::Rect iconRect = e2e_test::ScreenRect(aggression->_icon->rectTransform());

  ClickNamed("ChangeArmyAggression");
  // The stance changes in the army's model only some frames after the click, so the request and
  // icon checks wait for it. An unset aggression reads as an empty string and keeps the wait
  // going.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] {
    return Army(101)->GetEntityObject()->armyModel()->aggression.value_or("") == "AGGRESSIVE";
  }));
  auto sent = fixture.server().RequestsTo("/rest/army/changeAggression");
  // One click sends a single request carrying both armies, not one request per army.
  ASSERT_EQ(sent.size(), 1u);
  std::string body(sent[0].body.begin(), sent[0].body.end());
  // Whitespace is dropped so the match doesn't depend on the JSON layout: "armies": [101, 102]
  // becomes "armies":[101,102].
  std::erase_if(body, [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
  EXPECT_NE(body.find(R"("armies":[101,102])"), std::string::npos) << "registry order: " << body;
  EXPECT_EQ(aggression->_icon->sprite->name(), "icon_army_aggression_aggressive");
  testing_support::Picture after = pictures.Shoot(pump, "aggressive.png");
  EXPECT_EQ(DrawnSprite(aggression->_icon.get()), "icon_army_aggression_aggressive");
  ASSERT_GT(iconRect.width, 0.0f);
  int changed = 0;
  // Edges are cut to whole pixels and the end is excluded: y 10.5 with height 20 covers rows 10 to
  // 29.
  for (int y = static_cast<int>(iconRect.y); y < static_cast<int>(iconRect.y + iconRect.height); ++y) {
    for (int x = static_cast<int>(iconRect.x); x < static_cast<int>(iconRect.x + iconRect.width); ++x) {
      if (!testing_support::Picture::Near(after.At(x, y), before.At(x, y), 0.1f)) ++changed;
    }
  }
  // More than a tenth of the icon's area must differ, so a 40 by 40 icon needs at least 161
  // changed pixels.
  EXPECT_GT(changed, static_cast<int>(iconRect.width * iconRect.height / 10)) << "the new icon is on screen";
}

// The run script reaches the stance change on its own: its taps and clicks select the pair and turn it.
TEST_F(ArmyFormationEndToEnd, TheFormationScriptTurnsThePairsStance) {
  std::string error;
  if (pictures.Open(error) == nullptr) GTEST_SKIP() << "no offscreen display: " << error;
  auto script = platform::InputScript::Load(kSource / "tools" / "scripts" / "formation.txt", error);
  ASSERT_TRUE(script) << error;
  StartClient();
  platform::SceneManager::LoadSceneAsync("Loader");
  // The script advances once before each frame. The limit of 20000 frames turns a stuck script
  // into a failure at the next assertion instead of an endless loop.
  for (int frame = 0; frame < 20000 && script->Advance() == platform::InputScript::State::Running; ++frame) pump.Step();
  ASSERT_EQ(script->state(), platform::InputScript::State::Done) << script->failure();
  // The script being done doesn't mean the new stance has reached the model, so it is polled for,
  // this time on the pair's other army.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] {
    return Army(102) != nullptr && Army(102)->GetEntityObject()->armyModel()->aggression.value_or("") == "AGGRESSIVE";
  }));
  auto sent = fixture.server().RequestsTo("/rest/army/changeAggression");
  // Exactly one request also shows that the script's clicks turned the stance once and not twice.
  ASSERT_EQ(sent.size(), 1u);
  std::string body(sent[0].body.begin(), sent[0].body.end());
  std::erase_if(body, [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
  EXPECT_NE(body.find(R"("armies":[101,102])"), std::string::npos) << body;
}

}  // namespace

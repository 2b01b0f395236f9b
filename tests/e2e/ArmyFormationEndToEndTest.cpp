// The whole client against the demo world: the own pair selected, the formation panel opened by its button
// shows the pair's row summary and their stance, and the aggression button sends the pair's numbers; the
// answer's task turns the icon to the next stance.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "army/ArmyStanceButtons.h"
#include "army/CityCombat.h"
#include "army/CityCombatEntities.h"
#include "army/UIArmyFormation.h"
#include "city/CityGuiStates.h"
#include "city/CityView.h"
#include "foundation/core/AppService.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "presentation/popups/IngamePopup.h"
#include "presentation/popups/PopupManager.h"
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

class ArmyFormationEndToEnd : public ::testing::Test {
 protected:
  ArmyFormationEndToEnd() { e2e_test::ServeDemoWorld(fixture, world, kSource); }
  ~ArmyFormationEndToEnd() override {
    pictures.Close();
    testing_support::ResetClientState();
  }

  void OpenCity() {
    e2e_test::PlayLoginScript(pump, kSource);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [this] {
      PopupManager* popups = AppService::PopupManager();
      if (IngamePopupGeneral* last = popups != nullptr ? popups->GetLastVisiblePopup() : nullptr) {
        last->ClosePopup();
        return false;
      }
      return fixture.server().RequestsTo("/rest/ui/popupClosed").size() >= 1 && CityView::IsCurrent() &&
             std::dynamic_pointer_cast<GuiStateCity>(CityView::View()->guiState()) != nullptr;
    }));
    pump.Step(5);
  }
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
  AbstractCombatEntity* Army(std::int64_t id) {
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
  GuiStateCityArmySelected::SelectArmy(Army(102));
  GuiStateCityArmySelected::SelectArmy(Army(101));
  pump.Step(2);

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

  ClickNamed("ChangeArmyAggression");
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] {
    return Army(101)->GetEntityObject()->armyModel()->aggression.value_or("") == "AGGRESSIVE";
  }));
  auto sent = fixture.server().RequestsTo("/rest/army/changeAggression");
  ASSERT_EQ(sent.size(), 1u);
  std::string body(sent[0].body.begin(), sent[0].body.end());
  std::erase_if(body, [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
  EXPECT_NE(body.find(R"("armies":[101,102])"), std::string::npos) << "registry order: " << body;
  EXPECT_EQ(aggression->_icon->sprite->name(), "icon_army_aggression_aggressive");
}

}  // namespace

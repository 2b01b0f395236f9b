// The army and troop popups in the running client: after the login script has opened Alderbrook, a tap on
// the enemy archers shows the count panel over their cell; the barracks' ARMY_MODIFY job opens the modify
// popup, where the knights taken with the slider show on both sides and go to the server on finishing; its
// HIRE_TROOP job opens the hire popup with the missing costs in the missing colour.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

#include "city/combat/ArmyCountInfoPanel.h"
#include "city/combat/ArmyModifyPanels.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityView.h"
#include "data/core/AppService.h"
#include "foundation/json/JsonValue.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "city/MoveCamOverMap.h"
#include "presentation/gui/GuiPanelRequirements.h"
#include "presentation/popups/IngamePopup.h"
#include "presentation/popups/PopupManager.h"
#include "presentation/selection/SelectionButtons.h"
#include "presentation/states/GuiState.h"
#include "city/CityGuiStates.h"
#include "tests/e2e/CityInput.h"
#include "tests/e2e/ClientScript.h"
#include "tests/presentation/OffscreenPictures.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/Picture.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using platform::InputEvents;
using platform::Vector2;
using platform::Vector3;
using testing_support::LocalServerFixture;
using testing_support::Picture;

const fs::path kSource = testing_support::SourceRoot();
// The content's colours: the count panel's frame, a highlighted unit element, a missing cost.
const platform::Color kCountFrame(0.1f, 0.08f, 0.06f, 1.0f);
const platform::Color kHighlight(0.95f, 0.78f, 0.3f, 1.0f);

class ArmyPopupsEndToEnd : public ::testing::Test {
 protected:
  ArmyPopupsEndToEnd() { e2e_test::ServeDemoWorld(fixture, world, kSource); }
  ~ArmyPopupsEndToEnd() override {
    pictures.Close();
    testing_support::ResetClientState();
  }

  // Logs in with the shipped script and closes what popups show until the city takes input.
  void OpenCity() {
    e2e_test::PlayLoginScript(pump, kSource);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(e2e_test::CloseThePopupsUntilTheCityTakesInput<GuiStateCity>(pump, fixture));
    pump.Step(5);
  }
  void Click(const Vector2& at) { e2e_test::Click(pump, at); }
  static Vector2 Centre(const platform::Rect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }
  static platform::Rect RectOf(platform::Component* component) {
    return e2e_test::ScreenRect(dynamic_cast<platform::RectTransform*>(component->transform()));
  }
  // Clicks the first active object of that name where it is drawn.
  bool ClickNamed(const std::string& name) {
    platform::GameObject* object = platform::InputScript::FindActive(name);
    if (object == nullptr) return false;
    Click(Centre(e2e_test::ScreenRect(object->GetComponent<platform::RectTransform>())));
    return true;
  }
  Vector2 OnScreen(const Vector3& world) const {
    Vector3 p = platform::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Opens the barracks' menu and clicks the job, then waits for the popup and its opening animation.
  void OpenJob(const std::string& job, const std::string& popup) {
    CityObjectBuilding* barracks = CityView::View()->GetBuilding("barracks", INT_MAX);
    ASSERT_NE(barracks, nullptr);
    const std::string button = "SelectionButton[" + job + "]";
    for (int i = 0; i < 3 && platform::InputScript::FindActive(button) == nullptr; ++i)
      Click(OnScreen(barracks->rendererPosition()));
    ASSERT_NE(platform::InputScript::FindActive(button), nullptr) << "the barracks' menu shows " << job;
    pump.Step(60);  // the buttons glide out to their places
    ASSERT_TRUE(ClickNamed(button));
    ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return platform::InputScript::FindActive(popup) != nullptr; }));
    pump.StepSeconds(1.0);
  }
  // Pixels of the picture within the rectangle near the colour.
  static int PixelsNear(const Picture& picture, const platform::Rect& area, const platform::Color& colour) {
    int count = 0;
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x)
      for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
        if (Picture::Near(picture.At(x, y), colour, 0.12f)) ++count;
    return count;
  }

  testing_support::FramePump pump;
  gui_test::OffscreenPictures pictures;
  LocalServerFixture fixture;
  localserver::DemoWorld world;
};

TEST_F(ArmyPopupsEndToEnd, TheCountPanelHangsOverTheEnemyArchersAndTheModifyAndHirePopupsWork) {
  std::string error;
  if (pictures.Open(error) == nullptr) GTEST_SKIP() << "no offscreen display: " << error;
  OpenCity();
  ASSERT_FALSE(HasFatalFailure());

  // ---- The count panel over the raiders' cell ----
  AbstractCombatEntity* raiders = nullptr;
  ASSERT_TRUE(CityView::View()->uiCombat->GetCombatEntity(std::make_shared<CombatEntityArmyId>(201), raiders));
  ASSERT_NE(raiders, nullptr);
  // The camera glides over them first: the portrait screen does not show every cell.
  ASSERT_NE(CityView::View()->uiMoveCamOverMap.get(), nullptr);
  CityView::View()->uiMoveCamOverMap->MoveTo(raiders->rendererTransform()->position(), true);
  pump.Step(3);
  CityCell* cell = nullptr;
  for (int i = 0; i < 3; ++i) {
    cell = raiders->CurrentCell();
    ASSERT_NE(cell, nullptr);
    Click(OnScreen(raiders->rendererTransform()->position()));
    if (cell->infoPanel() != nullptr && cell->infoPanel()->gameObject()->activeSelf()) break;
  }
  ArmyCountInfoPanel* panel = cell->infoPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  pump.Step();
  auto* row = panel->_enemyContainer->GetComponentInChildren<ArmyCountInfoPanelElement>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->_countText->text, "25");
  EXPECT_EQ(panel->_allyContainer->childCount(), 0);
  const Picture counted = pictures.Shoot(pump, "count.png");
  const platform::Rect frame = RectOf(panel);
  ASSERT_GT(frame.width, 100.0f);
  ASSERT_GT(frame.x, 0.0f) << "on screen";
  ASSERT_LT(frame.x + frame.width, static_cast<float>(counted.width()));
  ASSERT_GT(frame.y, 0.0f);
  ASSERT_LT(frame.y + frame.height, static_cast<float>(counted.height()));
  const Vector2 anchor = OnScreen(cell->GetInfoPanelPosition()->position());
  EXPECT_NEAR(frame.x + frame.width / 2, anchor.x, 2.0f) << "over the cell's anchor";
  EXPECT_NEAR(frame.y + frame.height / 2, anchor.y, 2.0f);
  // The frame is a border of 4 units at the sides and 3 at the bottom around the rows: read the middle of its
  // bottom left corner, however the canvas is scaled.
  const float unit = frame.width / 240.0f;
  EXPECT_TRUE(Picture::Near(counted.At(static_cast<int>(frame.x + 2.0f * unit), static_cast<int>(frame.y + 1.5f * unit)),
                            kCountFrame, 0.1f))
      << "the panel's frame is drawn";
  const platform::Rect countText = RectOf(row->_countText.get());
  const platform::Color strip =
      counted.At(static_cast<int>(countText.x + countText.width - 2), static_cast<int>(countText.y + 2));
  EXPECT_GT(counted.InkIn(countText, strip), 10) << "its count is written";
  Click(Centre(frame));
  EXPECT_FALSE(panel->gameObject()->activeSelf()) << "a click hides it";

  // ---- The modify popup: page 2, the knights chosen, the slider at its middle ----
  OpenJob("ARMY_MODIFY", "POPUP_ARMY_MODIFY(Clone)");
  ASSERT_FALSE(HasFatalFailure());
  auto* modify = platform::InputScript::FindActive("POPUP_ARMY_MODIFY(Clone)")->GetComponent<ArmyModifyPanel>();
  ASSERT_NE(modify, nullptr);
  EXPECT_FALSE(modify->_unitsSlider->gameObject()->activeSelf());
  ASSERT_TRUE(ClickNamed("NextPage"));
  EXPECT_EQ(modify->_tabs->SelectedIndex(), 1);
  GuiPanelUnitForSelection* source = modify->_sourceUnitsIndexer->GetElement("knight");
  GuiPanelUnitForSelection* taken = modify->_destUnitsIndexer->GetElement("knight");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(source->_amountText->text, "10");
  Click(Centre(RectOf(source)));
  EXPECT_EQ(modify->selectedUnit, "knight");
  ASSERT_TRUE(modify->_unitsSlider->gameObject()->activeSelf());
  Click(Centre(RectOf(modify->_unitsSlider.get())));
  EXPECT_EQ(modify->_unitsSlider->value(), 5.0f);
  EXPECT_EQ(source->_amountText->text, "5");
  EXPECT_EQ(taken->_amountText->text, "5");
  const Picture divided = pictures.Shoot(pump, "modify.png");
  for (GuiPanelUnitForSelection* element : {source, taken}) {
    const platform::Rect rect = RectOf(element);
    EXPECT_GT(PixelsNear(divided, {rect.x - 2, rect.y - 2, rect.width + 4, rect.height + 4}, kHighlight), 50)
        << "highlighted";
    EXPECT_GT(divided.InkIn(RectOf(element->_amountText.get()),
                            divided.At(static_cast<int>(rect.x + rect.width - 8), static_cast<int>(rect.y + rect.height / 2))),
              10)
        << "the amount is written";
  }
  ASSERT_TRUE(ClickNamed("NextPage"));
  EXPECT_EQ(modify->_tabs->SelectedIndex(), 2);
  ASSERT_TRUE(ClickNamed("buttonFinish"));
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return !fixture.server().RequestsTo("/rest/ui/panelSubmit").empty(); }));
  const auto submitted = fixture.server().RequestsTo("/rest/ui/panelSubmit");
  ASSERT_EQ(submitted.size(), 1u);
  auto body = Engine::JsonObject::Parse(submitted[0].BodyText());
  ASSERT_NE(body, nullptr) << submitted[0].BodyText();
  EXPECT_EQ(body->GetString("popupId"), "army-modify");
  EXPECT_EQ(body->GetString("buttonId"), "buttonFinish");
  Engine::JsonArrayPtr units = body->GetArray("units");
  ASSERT_NE(units, nullptr) << submitted[0].BodyText();
  EXPECT_EQ(units->ToString(), Engine::JsonArray::Parse(R"([{"name":"knight","amount":5}])")->ToString());
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [] { return platform::InputScript::FindActive("POPUP_ARMY_MODIFY(Clone)") == nullptr; }))
      << "the server's answer closes it";

  // ---- The hire popup: the wood it lacks in the missing colour ----
  pump.Step(5);
  OpenJob("HIRE_TROOP", "POPUP_HIRE_TROOP(Clone)");
  ASSERT_FALSE(HasFatalFailure());
  auto* hire = platform::InputScript::FindActive("POPUP_HIRE_TROOP(Clone)")->GetComponentInChildren<GuiPanelResourceRequirement>();
  ASSERT_NE(hire, nullptr);
  ASSERT_NE(hire->requirement, nullptr);
  EXPECT_EQ(hire->requirement->resourceType, ResourceKind::WOOD);
  const platform::Color missing = hire->_textResource->color;
  EXPECT_NE(missing, hire->defaultTextColor);
  const Picture hiring = pictures.Shoot(pump, "hire.png");
  EXPECT_GT(PixelsNear(hiring, RectOf(hire->_textResource.get()), missing), 10) << "the missing wood in its colour";
}

}  // namespace

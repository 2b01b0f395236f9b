// The developer overlays: the inspector's rows for a cell, a building, one army on a moving order, a group and
// a crowded cell, built as data before anything is drawn; what a pointer over the city shows with the
// switches on, off and over UI; the frame-time text; and the editor start-up shortcut at the local server.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "city/CityView.h"
#include "city/combat/CityCombatEntities.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Debug.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/WorldMapModel.h"
#include "devtools/DebugDrawer.h"
#include "devtools/DebugServerInitializer.h"
#include "devtools/DebugTools.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "data/config/ProjectConfig.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/UiFactory.h"
#include "platform/render/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/GUI.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "server/websocket/WebSocketManager.h"
#include "tests/city/combat/CombatFixture.h"
#include "worldmap/WorldMapCity.h"
#include "worldmap/WorldMapView.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/platform/UiFixture.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using combat_test::Army;
using combat_test::ArmyId;
using combat_test::Group;
using platform::Rect;
using platform::Vector2;

// T and R build expected rows: a centred title, and a left and right pair. Both copy their text
// into strings, so passing c_str() of a temporary is fine.
DrawContent T(const char* text) { return DrawContent::Center(std::string(text)); }
DrawContent R(const char* left, const char* right) { return DrawContent::Row(std::string(left), std::string(right)); }

// Opens an 8 x 8 city with one castle whose origin is cell (1, 1), with the four overlay switches
// on. Tests add armies with Register and then pump a frame before looking for them on the grid.
class Inspector : public city_test::CityTest {
 protected:
  void SetUp() override {
    // Both calls clear static state, which would otherwise carry over from an earlier test in the
    // same process.
    AbstractCombatEntity::ResetForTesting();
    UIActivityLog::ResetForTesting();
    for (const char* name : {"overlayCityCell", "overlayCombatEntity", "overlayCombatEntities", "overlayEnvironment"})
      ASSERT_TRUE(SO_Debug::OverrideSwitch(name, true));
    // The shipped table (its text style and background) under the switches; read afresh, as tables are shared.
    AssetTables::Clear();
    // Loaded after the cache is cleared and after the overrides are set, so that this table is a
    // new one that takes them in.
    hub->hub->_debug = AssetTables::Load<SO_Debug>("Tables/Debug");
    ASSERT_NE(hub->hub->_debug, nullptr);
    // Eight strings of eight characters give the 8 x 8 grid that the free-cell search further down
    // also assumes.
    auto model = city_test::MakeCity(std::vector<std::string>(8, "........"));
    model->buildings = Wire::NewList<std::shared_ptr<CityBuildingModel>>();
    model->buildings->push_back(city_test::MakeBuilding(1, "CASTLE", 1, 1));
    view = OpenCity(model);
    ASSERT_NE(view, nullptr);
    combat = view->uiCombat.get();
    ASSERT_NE(combat, nullptr);
  }
  // The pointer test changes the alignment of the table's style, and the table is shared through
  // the cache. Clearing it makes the next test load its own.
  void TearDown() override {
    SO_Debug::ClearOverrides();
    AssetTables::Clear();
  }

  // Enters the model the way a server answer would. The view for it is looked up only after the
  // next pumped frame.
  static void Register(const std::shared_ptr<ServerModel>& model) {
    model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  }
  CityCell* Cell(int x, int y) const { return view->cityGrid()->GetCell(x, y); }
  // Returns just the first entity on the cell, or null when there is none, so it suits cells that
  // hold a single army or group.
  AbstractCombatEntity* EntityOn(int x, int y) const {
    auto entities = Cell(x, y)->GetCombatEntities();
    return entities.empty() ? nullptr : entities.front();
  }
  // A cell of the castle's footprint other than its origin.
  MapPosition SlaveCell() const {
    // Walks the cells of the building that stands on (1, 1) and takes the first that is not the
    // origin. Asking the building avoids fixing in the test which way its footprint extends.
    for (CityCell* cell : Cell(1, 1)->Environment()->cells())
      if (cell != Cell(1, 1)) return *cell->position();
    ADD_FAILURE() << "the castle covers one cell";
    return MapPosition();
  }
  // The result is in screen space with y counted upward, as pointer positions are. GUI rectangles
  // count y downward, hence the screen height minus y in the checks below.
  Vector2 OnScreen(int x, int y) const {
    platform::Vector3 p = platform::Camera::main()->WorldToScreenPoint(Cell(x, y)->worldPosition());
    return {p.x, p.y};
  }

  CityView* view = nullptr;
  // Borrowed from the view, which owns it; neither pointer may be used once the view is gone.
  CityCombat* combat = nullptr;
};

// Three cells cover the cases: the castle's origin, another cell of its footprint, and open ground
// with an army. The army counts as a combatant but not as an object, so its cell still says
// "False" and "None".
TEST_F(Inspector, CellRowsNameWhatStandsOnTheCell) {
  Register(Army(1, 5, 5, AttitudeKind::Owner));
  pump.Step();
  const MapPosition slave = SlaveCell();
  struct Case {
    int x, y;
    const char *contains, *type, *name, *masterSlave, *combatants;
  };
  for (const Case& c : {Case{1, 1, "True", "Building", "CASTLE", "isMaster", "0"},
                        Case{slave.x, slave.y, "True", "Building", "CASTLE", "isSlave", "0"},
                        Case{5, 5, "False", "None", "None", "None", "1"}}) {
    CityCell* cell = Cell(c.x, c.y);
    ASSERT_NE(cell, nullptr);
    // Whole lists are compared, so the order of the rows is checked as well. The fog value is read
    // from the cell itself, which means only its name as text is under test here.
    const std::vector<DrawContent> expected = {
        T("---- City Cell ----"),
        R("position:", ("[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]").c_str()),
        R("obj contains:", c.contains),
        R("obj type:", c.type),
        R("obj name:", c.name),
        R("obj master/slave:", c.masterSlave),
        R("combatants:", c.combatants),
        R("fogState:", Engine::EnumToString(cell->fogState()).c_str()),
    };
    EXPECT_EQ(DebugDrawer::CityCellRows(*cell), expected) << c.x << "," << c.y;
  }
}

// The list of craft orders is null at first and shows as "NONE"; with two orders in it, the row
// shows their count. That row must stay last, because the test replaces it through back().
TEST_F(Inspector, BuildingRowsCountCraftOrdersOrSayNone) {
  CityObject* environment = Cell(1, 1)->Environment();
  ASSERT_NE(environment, nullptr);
  CityObjectBuilding* castle = environment->GetBuilding();
  ASSERT_NE(castle, nullptr);
  std::vector<DrawContent> expected = {
      T("---- Building ----"), R("type:", "CASTLE"),     R("level:", "1"),      R("size:", "[3, 3]"),
      R("position:", "[1, 1]"), R("maxLevel:", "1"),     R("health:", "100"),   R("state:", "OK"),
      R("seconds:", "0"),      R("secondsMax:", "0"),   R("craftOrders:", "NONE"),
  };
  EXPECT_EQ(DebugDrawer::BuildingRows(*castle), expected);
  castle->model()->craftOrders = Wire::NewList<std::shared_ptr<CraftOrderModel>>();
  castle->model()->craftOrders->push_back(std::make_shared<CraftOrderModel>());
  castle->model()->craftOrders->push_back(std::make_shared<CraftOrderModel>());
  expected.back() = R("craftOrders:", "2");
  EXPECT_EQ(DebugDrawer::BuildingRows(*castle), expected);
}

TEST_F(Inspector, OneArmyOnAMovingOrderShowsItsPathWarAndArmyRows) {
  // Pins the clock to a fixed moment, as the order's rows include times that depend on how far the
  // march has come.
  pump.SetUtc(testing_support::FramePump::kDefaultUtcMilliseconds);
  auto army = Army(1, 5, 5, AttitudeKind::Owner, 12);
  army->aggression = std::string("AGGRESSIVE");
  // The march has two steps and stands at step 0, going from (5, 5) to (6, 5), while the war
  // target is a different cell, (6, 6). The differing move factors, 1 and 2, show which step a row
  // was taken from.
  combat_test::GiveOrder(*army, 1, combat_test::Order(
      R"({"orderType":"ATTACK","movementSpeed":2,"remainingStepTime":1.5,"totalTime":3.5,"currentStep":0,)"
      R"("path":{"steps":[{"position":{"x":5,"y":5},"moveFactor":1},{"position":{"x":6,"y":5},"moveFactor":2}]},)" +
      combat_test::TargetAt(6, 6) + "}"));
  Register(army);
  pump.Step();
  AbstractCombatEntity* entity = EntityOn(5, 5);
  ASSERT_NE(entity, nullptr);
  auto rows = DebugDrawer::CombatEntityRows(*entity);
  // These rows are compared with their values. Whether the renderer is already moving is asked of
  // the entity, so the test does not depend on when that movement starts.
  const std::vector<DrawContent> head = {
      T("________ Combat Entity ________"), R("name:", "Army 1"),  R("att:", "Owner"), R("pos:", "[5, 5]"),
      R("isMoving:", "True"),             R("isRendererMoving:", entity->IsRendererMoving() ? "True" : "False"),
      R("\u25BCOrder", ""),
  };
  // Has to stop the test when there are too few rows, since the slice below would otherwise run
  // past the end of the list.
  ASSERT_GE(rows.size(), head.size());
  EXPECT_EQ(std::vector<DrawContent>(rows.begin(), rows.begin() + static_cast<long>(head.size())), head);
  std::vector<std::string> lefts;
  // Title rows carry their text in the centre and have an empty left side, so the centre stands in
  // for them.
  for (const auto& row : rows) lefts.push_back(row.left.empty() ? row.center : row.left);
  const std::vector<std::string> expectedLefts = {
      "________ Combat Entity ________", "name:", "att:", "pos:", "isMoving:", "isRendererMoving:", "\u25BCOrder",
      "   \u25BCPath", "       stepTimeLeft:", "       totalTimeLeft:", "       progress:", "       currentTime:",
      "       currentStep:", "       length:", "       movement :", "       moveSpeed:", "       moveFactor:",
      "   \u25BCWar", "       warTarget:", "       warDistance:",
      "____________ Army ____________", "modelId:", "aggression:", "formationId:", "troops:"};
  EXPECT_EQ(lefts, expectedLefts);
  // Finds a row by its exact left text, leading spaces included. A wrong indent gives "missing"
  // instead of a value.
  auto value = [&](const char* left) {
    for (const auto& row : rows)
      if (row.left == left) return row.right;
    return std::string("missing");
  };
  EXPECT_EQ(value("       length:"), "2");
  EXPECT_EQ(value("       currentStep:"), "0");
  // The row joins the current step's cell with the next one. The factor shown is 2, the one of the
  // step being walked to, and not the 1 of step 0.
  EXPECT_EQ(value("       movement :"), "[5, 5]->[6, 5]");
  EXPECT_EQ(value("       moveFactor:"), "2");
  EXPECT_EQ(value("       currentTime:").find('.') != std::string::npos, true) << value("       currentTime:");
  // Four characters means one digit before the point, such as "0.25". The exact number is left
  // open because it depends on the elapsed time.
  EXPECT_EQ(value("       progress:").size(), 4u) << "format 0.00: " << value("       progress:");
  EXPECT_EQ(value("       warDistance:"), std::to_string(army->WarDistance()));
  EXPECT_EQ(value("modelId:"), army->modelId->ToString());
  EXPECT_EQ(value("aggression:"), "AGGRESSIVE");
  EXPECT_EQ(value("troops:"), "12");
}

// Three entities give three forms. An army without an order goes straight to its army rows; one
// with an order but no path or target shows both sections with NULL; a group shows a single NULL
// and then its owners.
TEST_F(Inspector, AStandingArmyWithoutOwnOrderAndAGroupGetTheirShortForms) {
  Register(Army(2, 3, 6, AttitudeKind::Enemy));
  auto still = Army(3, 6, 2, AttitudeKind::Owner);
  combat_test::GiveOrder(*still, 3, combat_test::Order(R"({"orderType":"MOVE"})"));
  Register(still);
  auto group = Group(6, 6, AttitudeKind::Enemy, {11, 12});
  group->ownerNames = Wire::NewList<Wire::Text>();
  group->ownerNames->push_back(std::string("Ann"));
  group->ownerNames->push_back(std::string("Bo"));
  group->playerCount = 2;
  Register(group);
  pump.Step();

  auto lefts = [](const std::vector<DrawContent>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.left.empty() ? row.center : row.left);
    return out;
  };
  const std::vector<std::string> common = {"________ Combat Entity ________", "name:", "att:", "pos:", "isMoving:",
                                           "isRendererMoving:", "\u25BCOrder"};
  // Appends the rows special to one entity to the seven that all three share.
  auto with = [&](std::vector<std::string> tail) {
    auto all = common;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  ASSERT_NE(EntityOn(3, 6), nullptr);
  EXPECT_EQ(lefts(DebugDrawer::CombatEntityRows(*EntityOn(3, 6))),
            with({"____________ Army ____________", "modelId:", "aggression:", "formationId:", "troops:"}))
      << "no order of its own adds nothing";
  ASSERT_NE(EntityOn(6, 2), nullptr);
  EXPECT_EQ(lefts(DebugDrawer::CombatEntityRows(*EntityOn(6, 2))),
            with({"   \u25BCPath", "       NULL", "   \u25BCWar", "       NULL", "____________ Army ____________",
                  "modelId:", "aggression:", "formationId:", "troops:"}))
      << "an order that goes nowhere";
  AbstractCombatEntity* groupView = EntityOn(6, 6);
  ASSERT_NE(groupView, nullptr);
  auto groupRows = DebugDrawer::CombatEntityRows(*groupView);
  EXPECT_EQ(lefts(groupRows), with({"     NULL", "_________ Army Group _________", "armies:", "players:",
                                    "\u25BCOwners", "     Ann", "     Bo"}));
  // Counted from the end: Bo is 1, Ann 2, the owners' heading 3, the players 4 and the armies 5. A
  // new row at the tail of the group's panel shifts these positions.
  EXPECT_EQ(groupRows[groupRows.size() - 3], R("\u25BCOwners", "(2)"));
  EXPECT_EQ(groupRows[groupRows.size() - 5], R("armies:", "2"));

  // The view reads the group's model anew on each call, so the change shows without another frame.
  // A null list gives a heading without a count and one NULL row, where a filled list gives "(2)"
  // and the names.
  group->ownerNames = nullptr;
  auto noList = DebugDrawer::CombatEntityRows(*groupView);
  EXPECT_EQ(noList[noList.size() - 2], R("\u25BCOwners", ""));
  EXPECT_EQ(noList.back(), R("     NULL", ""));
}

TEST_F(Inspector, ThePointerOverTheCityShowsThePanelsInOrderAndNothingOverUiOrWithTheSwitchesOff) {
  const MapPosition slave = SlaveCell();
  // The army stands on a castle cell that is not the origin, so one pointer position brings up the
  // cell, entity and building panels together.
  Register(Army(1, slave.x, slave.y, AttitudeKind::Owner));
  // A free cell in view, clear of the city's UI, for the crowd.
  MapPosition free(-1, -1);
  for (int y = 0; y < 8 && free.x < 0; ++y)
    for (int x = 0; x < 8 && free.x < 0; ++x)
      if (Cell(x, y)->Environment() == nullptr && !AppService::IsOverUI(OnScreen(x, y))) free = MapPosition(x, y);
  // The start value of -1 means that no cell was found. Stopping here avoids placing armies off
  // the grid.
  ASSERT_GE(free.x, 0);
  // Two enemies and one ally share the free cell. With the army on the castle that makes four
  // entities in the city, which is the length of the list in both descriptions.
  Register(Army(2, free.x, free.y, AttitudeKind::Enemy));
  Register(Army(3, free.x, free.y, AttitudeKind::Ally));
  Register(Army(4, free.x, free.y, AttitudeKind::Enemy));
  pump.Step();

  // Over the castle's cell with one army on it: cell, the list of all entities, the long entity panel, building.
  const Vector2 castle = OnScreen(slave.x, slave.y);
  const std::string slaveText = slave.ToString();
  ASSERT_FALSE(AppService::IsOverUI(castle)) << "the test needs the cell clear of the city's UI";
  auto panels = DebugDrawer::Describe(castle);
  std::vector<float> heights;
  for (const auto& panel : panels) heights.push_back(panel.rect.height);
  // The height tells the panels apart: 250 for the cell, four times 32 for the list, 570 for the
  // single entity and 300 for the building. These make the seven panels that the indices below
  // rely on.
  EXPECT_EQ(heights, (std::vector<float>{250.0f, 32.0f, 32.0f, 32.0f, 32.0f, 570.0f, 300.0f}));
  ASSERT_EQ(panels.size(), 7u);
  EXPECT_EQ(panels[0].rows[0], T("---- City Cell ----"));
  EXPECT_EQ(panels[0].rows[1], R("position:", slaveText.c_str()));
  EXPECT_EQ(panels[6].rows[1], R("type:", "CASTLE"));
  // The panels hang 40 below the pointer, centred on it (GUI space: y down from the top).
  const float screenHeight = static_cast<float>(platform::Screen::height());
  // Index 0 is the cell, 5 the entity and 6 the building. Indices 1 to 4 belong to the list, which
  // is placed by the screen and not by the pointer.
  for (std::size_t i : {0u, 5u, 6u}) {
    const Rect& r = panels[i].rect;
    EXPECT_FLOAT_EQ(r.width, 310.0f);
    EXPECT_FLOAT_EQ(r.x + r.width / 2, castle.x);
    EXPECT_FLOAT_EQ(r.y, screenHeight - castle.y + 40.0f);
  }
  // The list of every entity: 200 x 32 each, 37 apart, left of the centre.
  for (std::size_t i = 1; i <= 4; ++i) {
    const Rect& r = panels[i].rect;
    EXPECT_FLOAT_EQ(r.x, static_cast<float>(platform::Screen::width()) * 0.5f - 500.0f);
    // The first entry starts at mid-height and the fourth is 3 x 37 = 111 below it. A pitch of 37
    // for entries 32 high leaves a gap of 5.
    EXPECT_FLOAT_EQ(r.y, screenHeight * 0.5f + 37.0f * static_cast<float>(i - 1));
    ASSERT_TRUE(panels[i].label.has_value());
  }
  EXPECT_EQ(*panels[1].label, "0. Army 1   " + slaveText);

  // A crowded cell: the short count panel by attitude.
  auto crowded = DebugDrawer::Describe(OnScreen(free.x, free.y));
  // One cell panel, four list entries and one count panel. There is no building panel because the
  // cell was chosen empty.
  ASSERT_EQ(crowded.size(), 6u);
  // With three entities on the cell, the 160 high count panel takes the place of the 570 high
  // panel for a single entity.
  EXPECT_FLOAT_EQ(crowded[5].rect.height, 160.0f);
  EXPECT_EQ(crowded[5].rows, (std::vector<DrawContent>{R("Combat entities:", "3"), R("    - owned:", "0"),
                                                         R("    - enemy:", "2"), R("    - allied:", "1")}));

  // Drawing: background then rows, the style's alignment put back.
  auto style = hub->hub->_debug->guiStyle();
  ASSERT_NE(style, nullptr);
  // None of the labels checked below uses this alignment, so a drawing call that failed to restore
  // the style would show in the check at the end.
  style->alignment = platform::TextAnchor::LowerRight;
  auto* drawer = platform::GameObject::Create("Inspector")->AddComponent<DebugDrawer>();
  pump.Step();
  // One GUI pass, as the frame's draw list runs it, drawing the cell panel as the inspector does.
  int id = platform::GUI::AddDrawer([&] {
    platform::GUI::DrawTexture(panels[0].rect, drawer->backgroundTexture());
    DebugDrawer::DrawContents(panels[0].rows, panels[0].rect);
  });
  auto pass = [] {
    platform::DrawList list;
    platform::GUI::RunPass(list);
  };
  pass();
  platform::GUI::RemoveDrawer(id);
  const auto& calls = platform::GUI::calls();
  // The pointer's panels in order: the cell's background, then its rows in a group 5 inside it.
  std::size_t g = 0;
  while (g < calls.size() && calls[g].kind != platform::GUI::Call::Kind::BeginGroup) ++g;
  // The background call is read at g - 1, so the group must not be the first call; the next check
  // makes sure that g + 6 exists. Both stop the test before an index can go out of range.
  ASSERT_GE(g, 1u);
  ASSERT_LT(g + 6, calls.size());
  EXPECT_EQ(calls[g - 1].kind, platform::GUI::Call::Kind::Texture);
  EXPECT_FLOAT_EQ(calls[g - 1].rect.y, panels[0].rect.y);
  EXPECT_FLOAT_EQ(calls[g].rect.x, calls[g - 1].rect.x + 5.0f);
  // The panel is 310 wide, and 5 on each side leaves 300.
  EXPECT_FLOAT_EQ(calls[g].rect.width, 300.0f);
  // Row 2 ("position:") in three labels, 20 below the title's row.
  EXPECT_EQ(calls[g + 4].text, "position:");
  // Each row makes three labels in the order left, right, centre. The title row takes g + 1 to g +
  // 3 and the position row g + 4 to g + 6, so the title's text sits in the centre label at g + 3.
  EXPECT_EQ(calls[g + 4].alignment, platform::TextAnchor::MiddleLeft);
  EXPECT_EQ(calls[g + 5].alignment, platform::TextAnchor::MiddleRight);
  EXPECT_EQ(calls[g + 3].alignment, platform::TextAnchor::MiddleCenter);
  EXPECT_EQ(calls[g + 3].text, "---- City Cell ----");
  // Compares the first label of each row, as labels of one row would say nothing about the
  // distance between rows.
  EXPECT_FLOAT_EQ(calls[g + 4].rect.y - calls[g + 1].rect.y, 20.0f);
  EXPECT_EQ(style->alignment, platform::TextAnchor::LowerRight);
  // The background carries the table's colour.
  ASSERT_FALSE(drawer->backgroundTexture()->pixels().empty());
  EXPECT_EQ(drawer->backgroundTexture()->pixels()[3], 153);

  // Over UI: nothing.
  platform::GameObject* blocker = platform::ui::CreateImage("Blocker", view->uiRoot->transform(), {4000.0f, 4000.0f})->gameObject();
  // The blocker was created after the last frame; this step brings the UI up to date before it is
  // asked what lies under the pointer.
  pump.Step();
  EXPECT_TRUE(DebugDrawer::Describe(castle).empty());
  // Removed at once, so that the next empty result is owed to the switches and not to the blocker.
  platform::Object::DestroyImmediate(blocker);

  // Every switch off: nothing.
  SO_Debug::ClearOverrides();
  hub->hub->_debug = std::make_shared<SO_Debug>();
  EXPECT_TRUE(DebugDrawer::Describe(castle).empty());
}

// Covers the map marker without opening a city. Unlike the city rows, the position is printed
// without brackets, as "4, 9".
TEST_F(Inspector, AValleyCityNamesItsOwnerOrNull) {
  auto* marker = platform::GameObject::Create("City")->AddComponent<WorldMapCity>();
  auto model = std::make_shared<WorldMapCityModel>();
  model->cityId = 42;
  model->image = std::string("city_small");
  marker->SetOrUpdateModel(model, MapPosition(4, 9));
  EXPECT_EQ(DebugDrawer::ValleyCityRows(*marker),
            (std::vector<DrawContent>{T("---- Durira City ----"), R("cityId:", "42"), R("ownerId:", "NULL"),
                                      R("ownerName:", "NULL"), R("image:", "city_small"), R("position:", "4, 9")}));
  auto owner = std::make_shared<PlayerModelId>();
  owner->id = 5;
  // The marker shares this model, so the owner appears in the rows without a second
  // SetOrUpdateModel.
  model->owner = owner;
  model->ownerName = std::string("Edith");
  auto rows = DebugDrawer::ValleyCityRows(*marker);
  EXPECT_EQ(rows[2], R("ownerId:", owner->ToString().c_str()));
  EXPECT_EQ(rows[3], R("ownerName:", "Edith"));
  EXPECT_EQ(DebugDrawer::ValleyCellRows(), std::vector<DrawContent>{T("---- Durira Cell ----")});
}

// Each step moves the shown time a tenth of the way towards the new frame time. From 0, a frame of
// 0.1 s gives 0.01 s, which reads as 10.0 ms and 100 fps although the frame itself took 100 ms.
TEST(FPSDisplayTest, TheFirstFrameShowsZeroAndInfinityThenTheTimeSmoothsByATenth) {
  FPSDisplay display;
  std::vector<std::string> shown;
  auto step = [&](float dt) {
    display.Step(dt);
    shown.push_back(FPSDisplay::FormatText(display.deltaTime));
  };
  // The rate is one divided by the time, so a time of zero gives infinity. The expected text is
  // built with the same formatter, and the next check makes sure that it is not just empty.
  EXPECT_EQ(FPSDisplay::FormatText(0.0f), "0.0 ms (" + Engine::Format("{0:0.}", INFINITY) + " fps)");
  EXPECT_NE(Engine::Format("{0:0.}", INFINITY), "") << "the formatter's infinity text";
  step(0.1f);
  EXPECT_FLOAT_EQ(display.deltaTime, 0.01f);
  EXPECT_EQ(shown.back(), "10.0 ms (100 fps)");
  // After 200 steps only 0.9^200 of the starting difference is left, less than a billionth, so the
  // text has settled on the true frame time.
  for (int i = 0; i < 200; ++i) step(0.02f);
  EXPECT_EQ(shown.back(), "20.0 ms (50 fps)");
  EXPECT_EQ(FPSDisplay::FormatText(1.0f / 60.0f), "16.7 ms (60 fps)");
}

// Starts without a host, since a missing host is what the shortcut reacts to. The two requests it
// sends, setup and authorize, get fixed answers.
class EditorStartup : public ::testing::Test {
 protected:
  EditorStartup() {
    Engine::RegisterAllDecoders();
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    platform::PlayerPrefs::SetStore(nullptr);
    The::config()->lobbyServerAddress = fixture.BaseUrl();
    auto& server = fixture.server();
    server.ScriptOnly("/rest/setup", localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
    server.ScriptOnly("/rest/authorize", localserver::ScriptedAnswer::Json(R"({"result":"Ok"})"));
  }
  // The platform setting is global and one test switches it to the player, so it is put back to
  // the editor here for whatever runs next.
  ~EditorStartup() override {
    platform::Application::SetPlatform(platform::RuntimePlatform::LinuxEditor);
    Server::SetInstance(nullptr);
    testing_support::ResetClientState();
  }
  std::size_t Count(const char* path) { return fixture.server().RequestsTo(path).size(); }

  testing_support::FramePump pump{0.05};
  testing_support::LocalServerFixture fixture;
};

// Either condition alone must stop the shortcut. In the player no host may appear; in the editor
// an existing host must remain the very same object, and nothing may be sent for it.
TEST_F(EditorStartup, OutsideTheEditorOrWithAHostNothingHappens) {
  platform::Application::SetPlatform(platform::RuntimePlatform::LinuxPlayer);
  DebugServerInitializer::Init();
  EXPECT_EQ(Server::instance(), nullptr);

  platform::Application::SetPlatform(platform::RuntimePlatform::LinuxEditor);
  platform::GameObject* host = platform::GameObject::Create("Host");
  Server* server = host->AddComponent<Server>();
  Server::SetInstance(server);
  DebugServerInitializer::Init();
  EXPECT_EQ(Server::instance(), server);
  // Gives a request sent by mistake the time to arrive, without which the zero counts would prove
  // little.
  testing_support::LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(100));
  EXPECT_EQ(Count("/rest/setup"), 0u);
  EXPECT_EQ(Count("/rest/authorize"), 0u);
}

TEST_F(EditorStartup, ASceneOpenedDirectlyMakesTheHostSetsUpLogsInByTheStoredNameAndStartsTheSocket) {
  platform::Application::SetPlatform(platform::RuntimePlatform::LinuxEditor);
  // Stored before Init, which reads it for the login.
  platform::PlayerPrefs::SetString("PlayerLogin", "edith");
  DebugServerInitializer::Init();
  Server* host = Server::instance();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->gameObject()->name(), "Server");
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] { return Count("/rest/authorize") >= 1; }));
  EXPECT_EQ(Count("/rest/setup"), 1u);
  // Kept as a copy, because the list it comes from is a temporary that ends with this statement.
  const auto login = fixture.server().RequestsTo("/rest/authorize").at(0);
  EXPECT_EQ(login.QueryValue("authType"), std::optional<std::string>("edith"));
  // The fallback "absent" separates a missing parameter from an empty one: the login must send
  // uniqueId, with no value.
  EXPECT_EQ(login.QueryValue("uniqueId").value_or("absent"), "") << "no second argument: an empty value";
  // Waits until the socket carries the session id that the login produced. The has_value check
  // comes first, since two ids that are both unset could otherwise pass as a match.
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(
      pump, [] { return RequestSender::sessionId().has_value() && The::webSocketManager().sessionId() == RequestSender::sessionId(); }));
}

// The views are below the developer tools and reach the shortcut only through what these install at start-up.
TEST_F(EditorStartup, ACityOrWorldMapViewOpenedOnItsOwnMakesTheHost) {
  platform::Application::SetPlatform(platform::RuntimePlatform::LinuxEditor);
  // Lambdas without captures convert to plain function pointers, so each view type needs only one
  // line here.
  const struct {
    const char* name;
    void (*open)(platform::GameObject&);
  } views[] = {
      {"city", [](platform::GameObject& o) { o.AddComponent<CityView>(); }},
      {"world map", [](platform::GameObject& o) { o.AddComponent<WorldMapView>(); }},
  };
  for (const auto& view : views) {
    SCOPED_TRACE(view.name);
    platform::GameObject* object = platform::GameObject::Create("View");
    view.open(*object);
    // The host is made by the view's own start-up and not by AddComponent's caller, so frames have
    // to run before it is looked for.
    pump.Step(2);
    Server* host = Server::instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->name(), "Server");
    platform::Object::DestroyImmediate(object);
    // The view goes first, then the host, and then the instance is cleared. The next view must
    // start without a host, or finding one would prove nothing about it.
    platform::Object::DestroyImmediate(host->gameObject());
    Server::SetInstance(nullptr);
  }
}

}  // namespace

namespace {

class CameraDrag : public ui_test::UiFixture {};

// Follows one drag from press to release. The camera keeps moving for as long as the pointer is
// held away from the press point, even when the pointer itself rests.
TEST_F(CameraDrag, ThePressSetsTheOriginAndEachHeldFrameMovesByTheDistanceFromIt) {
  platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<platform::Camera>();
  auto* mover = cameraObject->AddComponent<DebugMoveCamera>();
  testing_support::LogCapture captured;
  // Lets the new components run a frame before the first input reaches them.
  pump.Step();

  Press({100.0f, 100.0f});
  EXPECT_TRUE(mover->isPanning);
  EXPECT_TRUE(captured.Contains("Move"));
  // The origin stays at the press: two frames 72 x 128 pixels away (a tenth of the 720 x 1280 screen) move
  // twice by (0.1 x 4, 0, -0.1 x 4).
  const platform::Vector3 start = cameraObject->transform()->position();
  MoveTo({172.0f, 228.0f});
  // The same point again on purpose. Were the origin to follow the pointer, this frame would add
  // nothing and the total would be 0.4 instead of 0.8.
  MoveTo({172.0f, 228.0f});
  platform::Vector3 moved = cameraObject->transform()->position() - start;
  EXPECT_NEAR(moved.x, 0.8f, 1e-4f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
  // Moving up the screen lowers z, and y stays untouched, so the camera keeps its height.
  EXPECT_NEAR(moved.z, -0.8f, 1e-4f);

  Release();
  EXPECT_FALSE(mover->isPanning);
  // Read after the release, so that only movement caused by the later pointer move could make the
  // comparison fail.
  const platform::Vector3 released = cameraObject->transform()->position();
  MoveTo({300.0f, 300.0f});
  EXPECT_EQ(cameraObject->transform()->position(), released);
}

}  // namespace

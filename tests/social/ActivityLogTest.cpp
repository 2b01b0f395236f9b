// The activity log: tabs and counts over fixture containers, the building, craft-order, terraforming and
// campaign rows in the city screen's panel, and the containers' collapse, filters and release.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ActivityLog.h"
#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "data/models/CampaignModel.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/CityTerraformsModel.h"
#include "data/models/ModelManager.h"
#include "data/models/WorldMapTerraformCellModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "presentation/views/View.h"
#include "presentation/views/ViewManager.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "social/ActivityContainers.h"
#include "social/ActivityLogElements.h"
#include "social/UIActivityLog.h"
#include "tests/city/BuildingFixture.h"
#include "tests/data/WireForms.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/Translations.h"

namespace {

using building_test::BuildingWorld;
using Types = std::vector<ActivityType>;

// The building config handed to BuildingWorld in the fixture's constructor. Its buildingKind is
// the name the tests pass to BuildingWorld::Model, so the two must stay the same.
constexpr std::string_view kFarm = R"({"buildingKind":"foodfarm","levels":[{"size":{"x":1,"y":1}}]})";

// Parses the text and wraps it in the object form that ServerModel::DeserializeJson takes, so a
// test can write a server model as literal JSON.
Engine::ITovObjectPtr Json(const std::string& text) {
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text));
}

// A container whose count the test sets.
class FixtureContainer : public ActivityContainerBase {
 public:
  ENGINE_TYPE_NAME(FixtureContainer)
  ActivityType type = ActivityType::Armies;
  // Returned as it stands by the override below, so the count does not depend on any rows being
  // present. The base class's own count over rows is reached only by a qualified call, as the
  // release test does.
  int active = 0;
  // Starts true, so a later false proves that Show(false) was really called; a later true alone
  // could still be this default.
  bool shown = true;
  ActivityType GetActivityType() const override { return type; }
  int GetActiveItemsAmount() const override { return active; }
  // Only records the wish and leaves the object's active flag alone, so a test can tell a hidden
  // container from one it made inactive itself.
  void Show(bool show) override { shown = show; }
};

// A row whose activity the test sets.
class FixtureRow : public UIActivityLogElement {
 public:
  ENGINE_TYPE_NAME(FixtureRow)
  bool valid = true;
  // A counter rather than a flag, so that the release test can demand exactly one call per row.
  int released = 0;
  bool IsValidForRendering() const override { return valid; }
  void OnPointerClick(platform::PointerEventData&) override {}
  // Leaves the container from inside the call, which changes the container's row list while that
  // container is still releasing its rows.
  void Release() override {
    ++released;
    LeaveContainer();
  }
};

// A current view that is not the world map.
class MenuView : public View {
 public:
  // Made current by the world-map terraforming test, so that a row's click finds some other view
  // than the map.
  ENGINE_TYPE_NAME(MenuView)
  ViewKind GetViewKind() const override { return ViewKind::Menu; }
};

// The click handlers take the event by non-const reference, which a temporary cannot bind to, so
// calls share one static event. The tests here never set anything in it; a test that did would
// pass its changes on to later clicks.
platform::PointerEventData& NoEvent() {
  static platform::PointerEventData data;
  return data;
}

// Sets up the world a log needs: building data, a local HTTP server, the Server object and an
// event system. A test opens the log, then feeds it by giving a model to a building or by
// registering a model, and reads the result back from the rows' labels, the active flags and the
// tab badges. Many changes show at once; starting the panel, running the rows' timers and removing
// destroyed objects need a pump step.
class ActivityLogTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the local server already has an address when
  // the config is pointed at it below.
  ActivityLogTest() : world({kFarm}) {
    Engine::RegisterAllDecoders();
    // Requests travel as plain text, which lets the cancel test compare the body the server
    // received with literal JSON. The switch is global, so the destructor turns it on again.
    Engine::GlobalSetup::encryptRequests = false;
    RequestSender::ResetForTesting();
    The::config()->lobbyServerAddress = fixture.BaseUrl();
    platform::GameObject* object = platform::GameObject::Create("Server");
    Server::SetInstance(object->AddComponent<Server>());
    object->AddComponent<TaskManagerUpdater>();
    // Just the two texts whose wording is checked: the action of a terraforming row and the state
    // shown for a campaign in PROCESS.
    testing_support::Translate("en", R"({"panel.activity.terraformingInProgress":"Terraforming",
        "campaign.state.PROCESS":"Fighting"})");
    platform::ui::EnsureEventSystem();
  }
  // The body runs before the members are destroyed, so the Server instance and the request sender
  // are dropped while the building world and the local server still exist. The singleton slots are
  // reset last, after the calls that may still need them.
  ~ActivityLogTest() override {
    Server::SetInstance(nullptr);
    RequestSender::ResetForTesting();
    Engine::GlobalSetup::encryptRequests = true;
    Engine::ResetSingletonSlots();
  }

  // The city screen's panel under a fresh canvas, started.
  UIActivityLog* OpenLog() {
    // The panel chooses its tab and fills its badges at start, and start happens in the pump step
    // below. Without that step a test would look at a log with no selected tab.
    canvas = platform::ui::CreateCanvas("LogCanvas", {1280.0f, 720.0f});
    log = AddActivityLog(canvas->transform(), {495.0f, 40.0f});
    world.pump.Step();
    return log;
  }
  template <class C>
  std::vector<C*> Find() const {
    // The true asks for inactive objects as well. Finished rows and rows in collapsed containers
    // stay in the hierarchy switched off, and the tests need to see them. OpenLog must have run,
    // since log is null until then.
    return log->gameObject()->GetComponentsInChildren<C>(true);
  }
  template <class C>
  C* First() const {
    auto all = Find<C>();
    return all.empty() ? nullptr : all.front();
  }
  // Looks a tab up by its object's name, not by its types, because two tabs may count the same
  // type. Gives null for an unknown name, and the callers use the result unchecked.
  UIActivityLogTabButton* Tab(const char* name) const {
    for (auto* tab : Find<UIActivityLogTabButton>())
      if (tab->gameObject()->name() == name) return tab;
    return nullptr;
  }
  // A hidden badge reads as 0 whatever text it still holds, because the log hides the badge at 0
  // and a stale number may remain in it. A visible badge must hold a number, or std::stoi throws.
  static int Badge(UIActivityLogTabButton* tab) {
    return tab->_count->activeSelf() ? std::stoi(tab->_textCount->text) : 0;
  }

  // Gives a new building its model in one go, after which its row can be found without a pump
  // step. The full time is fixed at 60, so the default 30 seconds means halfway.
  CityObjectBuilding* Building(BuildingState state, std::int32_t level, std::int32_t seconds = 30) {
    CityObjectBuilding* building = BuildingWorld::MakeBuilding();
    auto model = BuildingWorld::Model("foodfarm", level);
    model->state = state;
    model->seconds = seconds;
    model->secondsMax = 60;
    building->SetOrUpdateModel(model);
    return building;
  }

  static std::shared_ptr<CampaignModel> Campaign(std::int64_t id, CampaignType type, CampaignState state,
                                                 AttitudeKind attitude, std::int64_t left = 90) {
    // The campaign comes back unregistered: the log learns of it only when the caller registers
    // it, which lets a test choose whether that happens before or after the log starts.
    auto campaign = std::make_shared<CampaignModel>();
    auto modelId = std::make_shared<CampaignModelId>();
    modelId->id = id;
    campaign->modelId = modelId;
    campaign->type = type;
    campaign->state = state;
    campaign->attitude = attitude;
    campaign->sourceName = "Alderbrook";
    campaign->targetName = "Greyfen";
    campaign->timeLeft = left;
    campaign->totalTime = 120;
    // Called by hand because the model is filled in code and never goes through the parser, which
    // would otherwise be the one to finish it.
    campaign->OnDeserialized(nullptr);
    return campaign;
  }

  BuildingWorld world;
  testing_support::LocalServerFixture fixture;
  // Kept so that a test can destroy the whole scene at once. Both pointers are null until OpenLog,
  // and both dangle after such a destruction.
  platform::Canvas* canvas = nullptr;
  UIActivityLog* log = nullptr;
};

// ---- The log and its tabs, over fixture containers ----

TEST_F(ActivityLogTest, TabsCountTheirTypesAndTheSelectedOneIsToldByItsList) {
  platform::GameObject* root = platform::GameObject::Create("Log");
  auto* content = platform::ui::CreateRect("Content", root->transform());
  auto* buttons = platform::ui::CreateRect("Buttons", root->transform());
  // Builds a tab by hand with the parts the log touches: the toggle, the badge and the types it
  // counts. The text sits on the badge object itself, so switching the badge off hides the number
  // too.
  auto tab = [&](const char* name, Types types) {
    auto* button = platform::GameObject::Create(name)->AddComponent<UIActivityLogTabButton>();
    button->transform()->SetParent(buttons, false);
    button->_toggle = button->gameObject()->AddComponent<platform::Toggle>();
    auto* badge = platform::GameObject::Create("Badge");
    badge->transform()->SetParent(button->transform(), false);
    button->_count = badge;
    button->_textCount = badge->AddComponent<platform::Text>();
    button->_activityTypes = std::move(types);
    return button;
  };
  // The first two tabs count the same type on purpose: a log that told tabs apart by comparing
  // their types would light both toggles. The third adds up several types and the last one has
  // nothing to count.
  auto* construction = tab("Construction", {ActivityType::Construction});
  auto* sameTypes = tab("AlsoConstruction", {ActivityType::Construction});
  auto* both = tab("Both", {ActivityType::Construction, ActivityType::Crafting, ActivityType::TradeCampaigns});
  auto* armies = tab("Armies", {ActivityType::Armies});
  auto container = [&](ActivityType type, int active, bool inactive = false) {
    auto* made = platform::GameObject::Create("Container")->AddComponent<FixtureContainer>();
    made->transform()->SetParent(content, false);
    made->type = type;
    made->active = active;
    if (inactive) made->gameObject()->SetActive(false);
    return made;
  };
  auto* buildings = container(ActivityType::Construction, 12);
  auto* crafting = container(ActivityType::Crafting, 2, true);  // inactive containers count too
  auto* army = container(ActivityType::Armies, 0);
  auto* panel = root->AddComponent<UIActivityLog>();
  // The two parents must be set before the pump step, since at start the log looks for its
  // containers under one and its tabs under the other.
  panel->_content = content;
  panel->_buttonsContainer = buttons;
  EXPECT_TRUE(panel->ActivityTypes().empty()) << "no tab before start";
  world.pump.Step();

  // Compares addresses, not contents. The list of AlsoConstruction is equal to this one, so only
  // the address tells which tab is selected.
  EXPECT_EQ(&panel->ActivityTypes(), &construction->GetActivityTypes()) << "the first tab at start";
  EXPECT_EQ(Badge(construction), 12);
  EXPECT_EQ(construction->_textCount->text, "12");
  EXPECT_EQ(Badge(sameTypes), 12);
  // 12 from construction plus 2 from the inactive crafting container. TradeCampaigns has no
  // container here and adds nothing.
  EXPECT_EQ(Badge(both), 14);
  EXPECT_FALSE(armies->_count->activeSelf()) << "no badge at 0";
  EXPECT_TRUE(construction->_toggle->isOn());
  EXPECT_FALSE(sameTypes->_toggle->isOn());
  EXPECT_TRUE(buildings->shown);
  EXPECT_FALSE(crafting->shown);
  EXPECT_FALSE(army->shown);

  sameTypes->OnPointerClick(NoEvent());
  EXPECT_TRUE(sameTypes->_toggle->isOn()) << "the same types, but another tab";
  EXPECT_FALSE(construction->_toggle->isOn());

  both->OnPointerClick(NoEvent());
  EXPECT_TRUE(buildings->shown);
  EXPECT_TRUE(crafting->shown);
  EXPECT_FALSE(army->shown);

  // While the panel goes, nothing is recounted.
  panel->destroying = true;
  // With a real recount the badge would turn to 3; the 12 that stays shows that Refresh did
  // nothing while the panel was being destroyed.
  buildings->active = 3;
  panel->Refresh();
  EXPECT_EQ(Badge(construction), 12);
  platform::Object::DestroyImmediate(root);
}

// ---- Building rows ----

TEST_F(ActivityLogTest, BuildingRowsFollowTheStateAndLeaveTheCountWhenDone) {
  OpenLog();
  struct Case {
    BuildingState state;
    std::int32_t level;
    const char* action;
    bool shown;
  };
  // The level in the text is the one being worked towards: from level 2, BUILDING gives 2 + 1 = 3
  // and DOWNGRADING gives 2 - 1 = 1. An OK building names its own level, and demolition leads to
  // no level, so its text is empty.
  const Case cases[] = {
      {BuildingState::OK, 2, "LVL 2", false},
      {BuildingState::BUILDING, 2, "LVL 3", true},
      {BuildingState::DOWNGRADING, 2, "LVL 1", true},
      {BuildingState::DEMOLISHING, 2, "", true},
  };
  std::vector<CityObjectBuilding*> buildings;
  // The checks below pair rows[i] with cases[i], so the buildings must be made in the order of the
  // cases.
  for (const Case& c : cases) buildings.push_back(Building(c.state, c.level));
  auto rows = Find<UIActivityLogElementBuilding>();
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->_textAction->text, cases[i].action) << i;
    EXPECT_EQ(rows[i]->gameObject()->activeSelf(), cases[i].shown) << i;
    EXPECT_EQ(rows[i]->IsValidForRendering(), cases[i].shown) << i;
  }
  UIActivityLogTabButton* tab = Tab("TabConstruction");
  // Four rows exist, but the OK building's row is not valid for rendering, which leaves 3.
  EXPECT_EQ(Badge(tab), 3);

  // The upgrade finishes: its row hides and the count drops.
  auto done = BuildingWorld::Model("foodfarm", 3);
  // This is the BUILDING case, now with a level 3 model that has no work under way. The row hides
  // in the same call, with no pump step, and the badge goes from 3 to 2.
  buildings[1]->SetOrUpdateModel(done);
  EXPECT_FALSE(rows[1]->gameObject()->activeSelf());
  EXPECT_EQ(Badge(tab), 2);

  // A destroyed building's row leaves before the recount.
  platform::Object::Destroy(buildings[2]->gameObject());
  world.pump.Step();
  EXPECT_EQ(Find<UIActivityLogElementBuilding>().size(), 3u);
  EXPECT_EQ(Badge(tab), 1);
  // The container's own label must agree with the tab's badge, as both show the same count.
  EXPECT_EQ(First<ActivityContainerBuildings>()->amountLabel->text, "1");
}

TEST_F(ActivityLogTest, TheTimeTextIsRewrittenOnlyWhenItsSecondsChange) {
  OpenLog();
  CityObjectBuilding* building = Building(BuildingState::BUILDING, 1, 30);
  auto* row = First<UIActivityLogElementBuilding>();
  Tab("TabConstruction")->OnPointerClick(NoEvent());  // rows of hidden tabs do not run
  world.pump.Step();
  const std::string shown = row->_textTimeLeft->text;
  EXPECT_FALSE(shown.empty());
  // A marker the row would never write itself: it survives a step only if the row left its text
  // alone.
  row->_textTimeLeft->text = "scribbled";
  world.pump.Step();
  EXPECT_EQ(row->_textTimeLeft->text, "scribbled") << "same seconds: not rewritten";
  // One second less is the smallest change that must reach the label, so the next step replaces
  // the marker with the readable form of 29.
  building->SetConstruction(29, 60, BuildingState::BUILDING);
  world.pump.Step();
  EXPECT_EQ(row->_textTimeLeft->text, AppService::GetReadableTime(29));
}

// ---- Craft orders ----

TEST_F(ActivityLogTest, ACraftOrderRowHidesWhenDoneAndComesBackForTheNextOrder) {
  OpenLog();
  CityObjectBuilding* building = BuildingWorld::MakeBuilding();
  auto model = BuildingWorld::Model("foodfarm", 1);
  auto order = std::make_shared<CraftOrderModel>();
  order->amount = 4;
  // The progress bar shows current over full time: 15 / 60 = 0.25.
  order->timeCur = 15.0f;
  order->timeMax = 60.0f;
  model->craftOrders = Wire::NewList<std::shared_ptr<CraftOrderModel>>();
  model->craftOrders->push_back(order);
  building->SetOrUpdateModel(model);
  auto rows = Find<UIActivityLogElementBuildingCraftOrder>();
  ASSERT_EQ(rows.size(), 1u);
  UIActivityLogElementBuildingCraftOrder* row = rows[0];
  UIActivityLogTabButton* tab = Tab("TabCrafting");
  EXPECT_EQ(row->_textCraftAmount->text, "x4");
  EXPECT_FLOAT_EQ(row->_progress->percentage(), 0.25f);
  EXPECT_EQ(Badge(tab), 1);

  // Fires the order's own signal while the building's model stays as it is, so the row must be
  // listening to the order itself. It hides and leaves the count at once.
  order->OnFinished().Trigger();
  EXPECT_FALSE(row->gameObject()->activeSelf());
  EXPECT_EQ(Badge(tab), 0);

  // Offered again (twice): the same row shows the new order.
  auto next = BuildingWorld::Model("foodfarm", 1);
  auto second = std::make_shared<CraftOrderModel>();
  second->amount = 2;
  second->timeMax = 10.0f;
  next->craftOrders = Wire::NewList<std::shared_ptr<CraftOrderModel>>();
  next->craftOrders->push_back(second);
  building->SetOrUpdateModel(next);
  // Repeats the notice for an order the row already shows. It must not add a second row, hence the
  // size of 1 below, and the earlier row pointer must be the one showing "x2".
  log->OnBuildingCraftOrderChanged(building);
  ASSERT_EQ(Find<UIActivityLogElementBuildingCraftOrder>().size(), 1u);
  EXPECT_TRUE(row->gameObject()->activeSelf());
  EXPECT_EQ(row->_textCraftAmount->text, "x2");
  EXPECT_EQ(Badge(tab), 1);
  // The finished order no longer reaches the row.
  order->OnAmountChanged().Trigger();
  // The first order still holds amount 4, so a row still bound to it would go back to "x4" here.
  EXPECT_EQ(row->_textCraftAmount->text, "x2");
}

// ---- Containers ----

TEST_F(ActivityLogTest, AnExpandedContainerShowsOnlyItsActiveRows) {
  OpenLog();
  Building(BuildingState::OK, 1);
  Building(BuildingState::BUILDING, 1);
  auto* container = First<ActivityContainerBuildings>();
  auto rows = Find<UIActivityLogElementBuilding>();
  // The container starts expanded, so the first click collapses it and hides both rows, and the
  // second expands it. Expanding must ask each row whether it is valid instead of switching all of
  // them on.
  container->OnPointerClick(NoEvent());
  EXPECT_FALSE(container->isExpanded);
  EXPECT_FALSE(rows[0]->gameObject()->activeSelf());
  EXPECT_FALSE(rows[1]->gameObject()->activeSelf());
  container->OnPointerClick(NoEvent());
  EXPECT_TRUE(container->isExpanded);
  EXPECT_FALSE(rows[0]->gameObject()->activeSelf()) << "an OK building stays hidden";
  EXPECT_TRUE(rows[1]->gameObject()->activeSelf());
}

TEST_F(ActivityLogTest, ASecondTerraformsModelReplacesEveryTerraformingRow) {
  OpenLog();
  // Makes a model with the given number of entries at x = 0, 1, 2 and so on, so that no two share
  // a position. Each one carries the model id 1, which makes a second model take the place of the
  // first.
  auto terraforms = [](int count) {
    std::string list;
    for (int i = 0; i < count; ++i) {
      if (i > 0) list += ",";
      list += R"({"position":{"_t":"MapPosition","x":)" + std::to_string(i) +
              R"(,"y":1},"toTile":"GRASS","seconds":20,"secondsMax":40})";
    }
    // The parser picks the class from "_t", and the cast gives null if that is not the expected
    // one. The first model is checked for null before it is registered.
    auto model = std::dynamic_pointer_cast<CityTerraformsModel>(ServerModel::DeserializeJson(
        Json(R"({"_t":"CityTerraformsModel","modelId":{"_t":"CityTerraformsModelId","id":1},"terraforms":[)" + list +
             "]}")));
    return model;
  };
  auto first = terraforms(3);
  ASSERT_NE(first, nullptr);
  first->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(Find<UIActivityLogElementTerraforming>().size(), 3u);
  EXPECT_EQ(Badge(Tab("TabConstruction")), 3);
  EXPECT_EQ(First<UIActivityLogElementTerraforming>()->_textAction->text, "Terraforming");

  terraforms(2)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(First<ActivityContainerBuildings>()->_instances.size(), 2u);
  EXPECT_EQ(First<ActivityContainerBuildings>()->renderers.size(), 2u) << "the old rows left before they go";
  EXPECT_EQ(Badge(Tab("TabConstruction")), 2);
  // Only the container's lists and the badge are checked before this step, since the replaced
  // rows' objects may stay in the hierarchy until it has run.
  world.pump.Step();
  EXPECT_EQ(Find<UIActivityLogElementTerraforming>().size(), 2u);
}

TEST_F(ActivityLogTest, ReleaseReachesEveryRowWhileRowsLeave) {
  platform::GameObject* object = platform::GameObject::Create("Container");
  auto* container = object->AddComponent<FixtureContainer>();
  std::vector<FixtureRow*> rows;
  for (int i = 0; i < 4; ++i) {
    auto* row = platform::GameObject::Create("Row")->AddComponent<FixtureRow>();
    row->transform()->SetParent(object->transform(), false);
    // The row must know its container before it is added, because its Release later leaves through
    // that link.
    row->SetContainer(container);
    // Rows 0 and 2 are valid and rows 1 and 3 are not, so the base class must count 2.
    row->valid = i % 2 == 0;
    container->RendererAdded(row);
    rows.push_back(row);
  }
  // The qualified call goes past the fixture's override, which would answer with its own field, 0
  // here.
  EXPECT_EQ(container->ActivityContainerBase::GetActiveItemsAmount(), 2);
  // Each row removes itself as it is released. A loop by index over the live list would release
  // row 0, see the rest move down, release row 2 next and then stop, missing rows 1 and 3. The
  // exact count of 1 per row catches that, and also a double release.
  container->Release();
  for (FixtureRow* row : rows) EXPECT_EQ(row->released, 1);
  EXPECT_TRUE(container->renderers.empty());
  platform::Object::DestroyImmediate(object);
}

// ---- Campaigns ----

TEST_F(ActivityLogTest, CampaignContainersKeepTheirTypesAndAttitude) {
  Campaign(1, CampaignType::ATTACK, CampaignState::MOVE_TO, AttitudeKind::Owner)
      ->RegisterModel(ModelRegisterKind::ReceivedFromServer);  // registered before the log starts
  OpenLog();
  Campaign(2, CampaignType::ATTACK, CampaignState::MOVE_TO, AttitudeKind::Enemy)
      ->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  Campaign(3, CampaignType::TRADE, CampaignState::MOVE_TO, AttitudeKind::Owner)
      ->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // The log has one container for the player's own attacks and one for the enemy's, in this order.
  // The trade campaign fits neither, so the badge counts two of the three campaigns.
  auto containers = Find<CampaignsContainer>();
  ASSERT_EQ(containers.size(), 2u);
  EXPECT_EQ(containers[0]->renderers.size(), 1u) << "own attacks only";
  EXPECT_EQ(containers[1]->renderers.size(), 1u) << "the enemy's attack";
  EXPECT_EQ(Badge(Tab("TabCampaigns")), 2);
  for (auto* container : containers) EXPECT_EQ(container->GetActivityType(), ActivityType::CombatCampaigns);
}

TEST_F(ActivityLogTest, TheCampaignRowShowsItsStateDirectionAndTime) {
  OpenLog();
  struct Case {
    CampaignState state;
    std::int64_t left;
    const char* source;
    const char* target;
    float direction;
    const char* time;
    bool bar;
  };
  // On the way back the names swap and the arrow is mirrored by a scale of -1. A campaign in
  // PROCESS shows its state in place of the time and has no bar. With no time left the bar goes
  // even while the state is still MOVE_TO. A null time means the readable form of the seconds
  // left.
  const Case cases[] = {
      {CampaignState::MOVE_TO, 60, "Alderbrook", "Greyfen", 1.0f, nullptr, true},
      {CampaignState::MOVE_FROM, 60, "Greyfen", "Alderbrook", -1.0f, nullptr, true},
      {CampaignState::PROCESS, 60, "Alderbrook", "Greyfen", 1.0f, "Fighting", false},
      {CampaignState::MOVE_TO, 0, "Alderbrook", "Greyfen", 1.0f, nullptr, false},
  };
  // Each case gets an id of its own, from 11 on, so its campaign is a new one and not an update of
  // the last.
  std::int64_t id = 10;
  for (const Case& c : cases) {
    auto campaign = Campaign(++id, CampaignType::ATTACK, c.state, AttitudeKind::Owner, c.left);
    campaign->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    // The campaigns of earlier cases stay registered and keep their rows, so the newest row is the
    // last one found.
    auto* row = Find<ActivityCampaignRendererCombat>().back();
    EXPECT_EQ(row->_textSource->text, c.source) << id;
    EXPECT_EQ(row->_textTarget->text, c.target) << id;
    EXPECT_EQ(row->_iconDirection->transform()->localScale().x, c.direction) << id;
    const std::string time = c.time ? c.time : AppService::GetReadableTime(c.left);
    EXPECT_EQ(row->_textTimeLeft->text, time) << id;
    EXPECT_EQ(row->_progress->gameObject()->activeSelf(), c.bar) << id;
  }
}

TEST_F(ActivityLogTest, TwoQuickClicksCancelOnceAndTheRowGoesWithItsCampaign) {
  fixture.server().Script("/rest/campaign/cancel", localserver::ScriptedAnswer::Json(R"({"tasks":[]})"));
  OpenLog();
  auto campaign = Campaign(7, CampaignType::ATTACK, CampaignState::MOVE_TO, AttitudeKind::Owner);
  campaign->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  auto* row = First<ActivityCampaignRendererCombat>();
  // Both clicks come before any pump step, so the answer to the first cannot have been handled
  // yet. The row's anticipant is still waiting at the second click, and only one request may go
  // out.
  row->OnPointerClick(NoEvent());
  row->OnPointerClick(NoEvent());
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(
      world.pump, [&] { return !row->anticipant->IsAnticipating(); }));
  const auto sent = fixture.server().Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/rest/campaign/cancel");
  EXPECT_EQ(sent[0].BodyText(), wire_test::Printed(R"({"campaignId":{"_t":"CampaignModelId","id":7}})"));

  // Unregistering takes the row out of its container and out of the count at once; the row's
  // object goes with the next pump step.
  campaign->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_TRUE(Find<CampaignsContainer>()[0]->renderers.empty());
  EXPECT_EQ(Badge(Tab("TabCampaigns")), 0);
  world.pump.Step();
  EXPECT_TRUE(Find<ActivityCampaignRendererCombat>().empty());
}

// ---- World-map terraforming ----

TEST_F(ActivityLogTest, AWorldTerraformRowOffTheMapOnlyLogsAndOutlivesNothing) {
  auto cell = std::dynamic_pointer_cast<WorldMapTerraformCellModel>(ServerModel::DeserializeJson(
      Json(R"({"_t":"WorldMapTerraformCellModel","modelId":{"_t":"WorldMapTileModelId","x":3,"y":5,"worldmapId":1},)"
           R"("position":{"_t":"MapPosition","x":3,"y":5},"action":"FOREST","seconds":30,"secondsMax":60})")));
  ASSERT_NE(cell, nullptr);
  // Registered before the log opens, so the row has to come from the models already known at start
  // and not from a later notice.
  cell->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  OpenLog();
  auto* row = First<UIActivityLogElementWorldTerraforming>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Badge(Tab("TabTerraforming")), 1);
  platform::GameObject::Create("Menu")->AddComponent<MenuView>();
  // Emptied just before the click, so that any line found afterwards comes from the click and not
  // from the setup.
  world.log.Clear();
  row->OnPointerClick(NoEvent());
  EXPECT_FALSE(world.log.Lines().empty()) << "the view accessor says the world map is not shown";

  // The scene goes; the cell model stays with the player and changes later.
  platform::Object::DestroyImmediate(canvas->gameObject());
  auto changed = std::dynamic_pointer_cast<WorldMapTerraformCellModel>(ServerModel::DeserializeJson(
      Json(R"({"_t":"WorldMapTerraformCellModel","modelId":{"_t":"WorldMapTileModelId","x":3,"y":5,"worldmapId":1},)"
           R"("position":{"_t":"MapPosition","x":3,"y":5},"action":"FOREST","seconds":10,"secondsMax":60})")));
  // The same model id as the first cell with 10 seconds in place of 30, so this is a change to a
  // known cell. The removal that follows is the other notice a row could still be listening for.
  // The test passes if neither reaches the destroyed row.
  changed->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  changed->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  SUCCEED();
}

}  // namespace

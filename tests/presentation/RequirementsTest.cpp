// Requirement panels and resource widgets: the compact panel's slots, the full row met and missing on a
// reused row, resource events after a refill or a destroy, the requirement list's rows reused across
// keystrokes and its missing test on the shown amount; the resource counters' read side.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/ResourceManager.h"
#include "data/models/CityModel.h"
#include "data/models/CityResourcesModel.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/ids/ModelIds.h"
#include "platform/render/RectTransform.h"
#include "presentation/gui/GuiPanelRequirements.h"
#include "city/ResourceWidgets.h"
#include "tests/presentation/FieldKindsFixture.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/support/LogCapture.h"

using namespace gui_test;
using platform::GameObject;
using testing_support::LogCapture;

namespace {

// Checks how costs are shown and judged, from a single compact panel through a reusable full row
// to a list of such rows, and then the resource counters they are compared with. Costs come in as
// models or as JSON, and the results are read back from texts, sprites, active flags and
// CanPurchase. Rows and listeners also hang on the static resource events, one per kind, so a
// refill must move the subscription and a destroy must end it. The asset hub supplies the database
// with colours and building configurations, and has to exist before anything is drawn.
std::shared_ptr<ResourceRequirementModel> Cost(ResourceKind kind, int amount, bool missing = false) {
  auto cost = std::make_shared<ResourceRequirementModel>();
  cost->resourceType = kind;
  cost->resourceAmount = amount;
  cost->isMissing = missing;
  return cost;
}

// Serves as the player's amounts as well as the city's. A kind left out gets no entry here, and
// the counters read that as 0.
std::shared_ptr<ResRequirements> Amounts(std::initializer_list<std::pair<ResourceKind, int>> amounts) {
  auto set = std::make_shared<ResRequirements>();
  for (const auto& [kind, amount] : amounts) set->map->Set(kind, amount);
  return set;
}

// Raises the event alone and sets no held amount. The last argument is the new amount, the one a
// listener shows.
void FireCurrent(ResourceKind kind, int amount) {
  EventManager::FireEventCityResourceCurrentChanged(std::make_shared<EventManager::CityResourceEvent>(kind, 0, amount));
}

class RequirementsTest : public GuiSceneTest {
 protected:
  void SetUp() override {
    // The base scene comes first, then clean events, then the hub; TearDown undoes them in the
    // opposite order, so the hub is gone before the scene it was built on.
    GuiSceneTest::SetUp();
    EventManager::ResetForTesting();
    hub = std::make_unique<asset_test::AssetHub>(FieldKindsDatabase());
  }
  void TearDown() override {
    hub.reset();
    EventManager::ResetForTesting();
    GuiSceneTest::TearDown();
  }

  // A full row with its texts and icons, as a row template would build it.
  static GuiPanelResourceRequirement* Row(GameObject* parent) {
    // A null parent makes a root object, which is what the list's row template relies on.
    GameObject* object = Node(parent, "row");
    auto* row = Add<GuiPanelResourceRequirement>(object, "");
    row->_icon = Node(object, "icon")->AddComponent<platform::Image>();
    row->_textResource = Node(object, "amount")->AddComponent<platform::Text>();
    // Set before the row is first filled, because this is the default colour that a met
    // requirement must return to.
    row->_textResource->color = platform::Color::white;
    row->_textBuilding = Node(object, "building")->AddComponent<platform::Text>();
    row->_textBuildingLevel = Node(object, "level")->AddComponent<platform::Text>();
    row->_stateIcon = Node(object, "state")->AddComponent<platform::Image>();
    return row;
  }
  // Read from the database, so it can be called only while the hub is alive.
  platform::Color Missing() const { return AppService::Database()->Colors()->missingRequirement()->value(); }

  std::unique_ptr<asset_test::AssetHub> hub;
};

TEST_F(RequirementsTest, TheCompactPanelPutsTheValueInTheChosenSlot) {
  struct Case {
    GuiPanelResRequirement::RenderMethod method;
    const char* json;
    const char* left;
    const char* right;
    bool iconLeft;
    bool iconRight;
  };
  using M = GuiPanelResRequirement::RenderMethod;
  // The method places the value, and the name or icon takes the other slot: 1500 wood becomes
  // "1,500" beside the wood icon, while a building gives "lvl 3" and its name with no icon at all.
  // An unknown requirement type is reported as text on the left with its value left out.
  const Case cases[] = {
      {M::ValueToRight, R"({"resourceType":"WOOD","resourceAmount":1500})", "", "1,500", true, false},
      {M::ValueToLeft, R"({"resourceType":"WOOD","resourceAmount":1500})", "1,500", "", false, true},
      {M::ValueToLeft, R"({"requirementType":"BUILDING","buildingType":"barracks","buildingLevel":3})", "lvl 3",
       "barracks", false, false},
      {M::ValueToRight, R"({"requirementType":"BUILDING","buildingType":"barracks","buildingLevel":3})",
       "barracks", "lvl 3", false, false},
      {M::ValueToRight, R"({"requirementType":"GLORY","resourceAmount":5})", "UNKNOWN <GLORY>", "", false, false},
  };
  // The same rows run through each wire form, since a field must show the same thing however its
  // value arrived.
  for (const auto& form : wire_test::WireForms()) {
    for (const Case& c : cases) {
      // A fresh panel for each row, so that no text or icon from the previous row can satisfy a
      // check.
      GameObject* object = Node(nullptr, "cost");
      auto* panel = Add<GuiPanelResRequirement>(object, "cost");
      panel->_renderMethod = c.method;
      panel->_iconLeft = Node(object, "il")->AddComponent<platform::Image>();
      panel->_iconRight = Node(object, "ir")->AddComponent<platform::Image>();
      panel->_textLeft = Node(object, "tl")->AddComponent<platform::Text>();
      panel->_textRight = Node(object, "tr")->AddComponent<platform::Text>();
      panel->SetValueToField(ValueOf(form, c.json));
      // A disabled text counts as empty, whatever string it still holds, because the player sees
      // nothing of it.
      auto shown = [](const platform::Ref<platform::Text>& t) { return t->enabled() ? t->text : std::string(); };
      EXPECT_EQ(shown(panel->_textLeft), c.left) << form.name << " " << c.json;
      EXPECT_EQ(shown(panel->_textRight), c.right) << form.name << " " << c.json;
      EXPECT_EQ(panel->_iconLeft->enabled(), c.iconLeft) << c.json;
      EXPECT_EQ(panel->_iconRight->enabled(), c.iconRight) << c.json;
      if (c.iconLeft) {
        EXPECT_EQ(SpriteName(panel->_iconLeft->sprite), "resource-wood");
      }
    }
  }
}

TEST_F(RequirementsTest, AReusedRowShowsMissingThenMetInItsOwnColours) {
  GuiPanelResourceRequirement* row = Row(nullptr);
  row->SetResource(Cost(ResourceKind::WOOD, 500, true));
  EXPECT_FALSE(row->CanPurchase());
  EXPECT_EQ(row->_textResource->text, "500");
  // Compared as Color32, in 8 bits per channel, so tiny float differences do not matter.
  EXPECT_EQ(platform::Color32(row->_textResource->color), platform::Color32(Missing()));
  EXPECT_EQ(SpriteName(row->_stateIcon->sprite), "requirement-failed");
  EXPECT_EQ(SpriteName(row->_icon->sprite), "resource-wood");
  EXPECT_EQ(row->gameObject()->name(), "UI Resource Requirement 'RESOURCE' (missing = True) WOOD - 500");

  // The same row is filled again on purpose: colour, state icon and answer must all be turned
  // back, not just the amount.
  row->SetResource(Cost(ResourceKind::WOOD, 200, false));
  EXPECT_TRUE(row->CanPurchase());
  EXPECT_EQ(platform::Color32(row->_textResource->color), platform::Color32(platform::Color::white))
      << "the default colour, not the one the missing refresh left";
  EXPECT_EQ(SpriteName(row->_stateIcon->sprite), "requirement-met");

  LogCapture log;
  auto building = std::make_shared<ResourceRequirementModel>();
  building->requirementType = RequirementType::BUILDING;
  building->buildingType = "castle";
  // The database has no configuration for this building, so the row logs the failure and hides
  // itself instead of showing an incomplete requirement.
  row->SetResource(building);
  EXPECT_TRUE(log.Contains("Failed to get building config for building requirement type <castle>"));
  EXPECT_FALSE(row->gameObject()->activeSelf());
}

TEST_F(RequirementsTest, ARowFollowsOnlyTheKindItShowsNowAndNothingOnceDestroyed) {
  GuiPanelResourceRequirement* row = Row(nullptr);
  row->SetValueToField(JsonValue(R"({"resourceType":"WOOD","resourceAmount":10})"));
  EXPECT_EQ(row->subscribedKind(), ResourceKind::WOOD);
  // A marker text: it survives unless the row redraws, which makes a delivered event visible.
  row->_textResource->text = "stale";
  // The event carries 3 but the row shows 10 again. It redraws its own cost and takes the event
  // only as a sign that the held amount changed.
  FireCurrent(ResourceKind::WOOD, 3);
  EXPECT_EQ(row->_textResource->text, "10") << "redrawn on a change of its kind";

  // Refilling must drop the wood subscription before the gold one counts; otherwise the row would
  // go on redrawing for both kinds.
  row->SetValueToField(JsonValue(R"({"resourceType":"GOLD","resourceAmount":20})"));
  row->_textResource->text = "stale";
  FireCurrent(ResourceKind::WOOD, 4);
  EXPECT_EQ(row->_textResource->text, "stale") << "the earlier kind no longer reaches it";
  FireCurrent(ResourceKind::GOLD, 4);
  EXPECT_EQ(row->_textResource->text, "20");

  // A unit requirement has no resource kind, so the row ends up with no subscription, and its icon
  // is picked by the unit key.
  row->SetValueToField(JsonValue(R"({"requirementType":"UNIT","unitKey":"ogre"})"));
  EXPECT_EQ(row->subscribedKind(), std::nullopt);
  EXPECT_EQ(SpriteName(row->_icon->sprite), "mercenaryRequirement_ogre");

  // Subscribes once more, so that the destroy below has a live subscription to end.
  row->SetValueToField(JsonValue(R"({"resourceType":"WOOD","resourceAmount":10})"));
  platform::Object::Destroy(row->gameObject());
  // Destroy takes effect with the frame, so the events are fired only after this step.
  pump.Step();
  FireCurrent(ResourceKind::WOOD, 5);  // a dead row would be called here
  FireCurrent(ResourceKind::GOLD, 5);
  EXPECT_EQ(EventManager::eventCityResourceCurrentChanged().at(ResourceKind::WOOD)->Count(), 0u);
  EXPECT_EQ(EventManager::eventCityResourceCurrentChanged().at(ResourceKind::GOLD)->Count(), 0u);
}

class ResourceListTest : public RequirementsTest {
 protected:
  void SetUp() override {
    RequirementsTest::SetUp();
    // The list makes its rows from the template by name, and the builder returns a new parentless
    // row on each call.
    platform::Template::Register("CostRow", [] { return Row(nullptr)->gameObject(); });
    GameObject* object = Node(nullptr, "costs");
    // Created with a RectTransform from the start, which is what makes the static_cast below
    // valid.
    GameObject* content = GameObject::Create<platform::RectTransform>("content");
    content->transform()->SetParent(object->transform(), false);
    list = object->AddComponent<UI_ResourceList>();
    list->_content = static_cast<platform::RectTransform*>(content->transform());
    // Needed before the first Refresh, which builds the rows from it.
    list->_template = platform::Template("CostRow");
  }
  // Gives one entry per child of the content, in order: the amount, with "!" added when the row
  // cannot be bought, or "-" for an inactive row. Hidden rows are listed too, so the length also
  // shows how many rows were ever kept.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    platform::Transform* content = list->_content.get();
    for (int i = 0; i < content->childCount(); ++i) {
      GameObject* row = content->GetChild(i)->gameObject();
      auto* panel = row->GetComponent<GuiPanelResourceRequirement>();
      out.push_back(row->activeSelf() ? panel->_textResource->text + (panel->CanPurchase() ? "" : "!") : "-");
    }
    return out;
  }
  UI_ResourceList* list = nullptr;
};

TEST_F(ResourceListTest, RowsAreReusedAcrossKeystrokesAndHiddenWhenUnused) {
  auto barracks = std::make_shared<ResourceRequirementModel>();
  barracks->requirementType = RequirementType::BUILDING;
  // The building cost is filtered out before rows are given out, so three costs fill two rows.
  list->SetHideResourcesOfType(std::set<RequirementType>{RequirementType::BUILDING});
  UI_ResourceList::Requirements costs = {barracks, Cost(ResourceKind::WOOD, 10), Cost(ResourceKind::GOLD, 3)};
  list->SetResources(costs);
  costs[1]->resourceAmount = 999;  // the list keeps its own copies
  list->Refresh();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"10", "3"}));
  for (const char* typed : {"2", "20", "x"}) list->AmountChanged(typed);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "0"})) << "a text that is no number multiplies by 0";
  list->AmountChanged("5");
  // Each amount is multiplied from the original cost, not from the last shown one: 10 x 5 = 50 and
  // 3 x 5 = 15, even though the text before gave 0. Two entries also prove that the keystrokes
  // added no rows.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"50", "15"}));

  list->SetResources({Cost(ResourceKind::GOLD, 1)});
  list->Refresh();
  // The typed 5 outlives the new costs, so 1 gold shows 5. The second row is kept but inactive.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"5", "-"}));
  list->SetResources({Cost(ResourceKind::GOLD, 1), Cost(ResourceKind::WOOD, 2), Cost(ResourceKind::FOOD, 3)});
  list->Refresh();
  // The hidden row is taken back into use and only the third has to be made: 1, 2 and 3 times 5.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"5", "10", "15"}));
}

TEST_F(ResourceListTest, MissingIsTestedOnTheShownAmountAndTheServersListRules) {
  The::resourceManager().ResetResources();
  The::resourceManager().cityResources()->current->map->Set(ResourceKind::WOOD, 30);
  // Plenty of food is held, so a food row marked missing below can owe that only to the server's
  // list.
  The::resourceManager().cityResources()->current->map->Set(ResourceKind::FOOD, 100);
  list->SetResources({Cost(ResourceKind::WOOD, 10), Cost(ResourceKind::FOOD, 10)});
  list->Refresh();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"10", "10"})) << "no missing list: nothing is missing";

  // The entry's amount is 0: naming the kind is enough to mark its row.
  list->SetMissingResources({Cost(ResourceKind::FOOD, 0, true)});
  list->AmountChanged("5");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"50!", "50!"}))
      << "five times 10 wood with 30 held is missing; the server names the food row";
  list->AmountChanged("3");
  // Wood needs 3 x 10 = 30 and exactly 30 is held, which is enough. Food stays missing whatever
  // the multiplier.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"30", "30!"}));
  // One missing row is enough to refuse the whole list.
  EXPECT_FALSE(list->CanPurchase());
}

class ResourceManagerTest : public GuiSceneTest {};

TEST_F(ResourceManagerTest, TheReadSideAnswersFromThePlayerAndTheHeldCity) {
  ResourceManager& manager = The::resourceManager();
  ASSERT_NE(manager.cityResources(), nullptr) << "never null";
  EXPECT_EQ(manager.GetCurrent(ResourceKind::GOLD), 0) << "no player yet";
  EXPECT_EQ(manager.GetCurrent(ResourceKind::WOOD), 0) << "a city kind not held";
  // An empty answer differs from 0: the amount is unknown, not used up.
  EXPECT_EQ(manager.GetCurrent(ResourceKind::DIAMONDS), std::nullopt) << "a kind without a counter";

  auto player = std::make_shared<PlayerLocalModel>();
  auto id = std::make_shared<PlayerModelId>();
  id->id = 7;
  player->modelId = id;
  // The 999 wood is a decoy that would show up if a city kind were read from the player.
  player->current = Amounts({{ResourceKind::GOLD, 250}, {ResourceKind::WOOD, 999}});
  // Registering is what makes this the player the counters ask, so the id and the amounts are set
  // first.
  player->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  manager.cityResources()->current = Amounts({{ResourceKind::WOOD, 40}});
  EXPECT_EQ(manager.GetCurrent(ResourceKind::GOLD), 250);
  EXPECT_EQ(manager.GetCurrent(ResourceKind::GLORY), 0);
  EXPECT_EQ(manager.GetCurrent(ResourceKind::WOOD), 40) << "a city kind comes from the city, not the player";

  struct Case {
    ResourceKind kind;
    int amount;
    bool fits;
  };
  // An amount equal to the held one fits: 40 wood of 40 does, 41 does not. A kind not held counts
  // as 0, so 0 stone fits and 1 does not. A kind without a counter never fits, not even for 0.
  const Case cases[] = {{ResourceKind::WOOD, 40, true},  {ResourceKind::WOOD, 41, false},
                        {ResourceKind::GOLD, 250, true}, {ResourceKind::STONE, 0, true},
                        {ResourceKind::STONE, 1, false}, {ResourceKind::DIAMONDS, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(manager.Fits(*Cost(c.kind, c.amount)), c.fits) << c.amount;

  auto cityId = std::make_shared<CityModelId>();
  cityId->id = 1;
  auto cityModel = std::make_shared<CityModel>();
  cityModel->modelId = cityId;
  // The registered city replaces the held amounts, and having none itself it clears the 40 wood
  // set above.
  cityModel->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(manager.GetCurrent(ResourceKind::WOOD), 0) << "a city without resources empties the held model";
  EXPECT_EQ(manager.cityResources()->current->Count(), 0);
}

TEST_F(RequirementsTest, AResourceListenerFollowsItsKindAndIsEmptyWhileUnknown) {
  GameObject* object = nullptr;
  platform::Text* label = nullptr;
  {
    // Kind and label have to be set before the listener wakes, since waking decides what it
    // subscribes to and writes its first text. That happens at the closing brace, which is why
    // "old" is already gone at the first check.
    platform::detail::BuildScope build;
    object = Node(nullptr, "diamonds");
    auto* listener = object->AddComponent<UiResourceListener>();
    listener->Kind = ResourceKind::DIAMONDS;
    label = Node(object, "label")->AddComponent<platform::Text>();
    label->text = "old";
    listener->label = label;
  }
  EXPECT_EQ(label->text, "") << "unknown amount";
  // Unlike a cost row, the listener shows the amount carried by the event, so 12 appears although
  // the manager has no counter for diamonds.
  FireCurrent(ResourceKind::DIAMONDS, 12);
  EXPECT_EQ(label->text, "12");
  platform::Object::Destroy(object);
  pump.Step();
  EXPECT_EQ(EventManager::eventCityResourceCurrentChanged().at(ResourceKind::DIAMONDS)->Count(), 0u);
}

}  // namespace

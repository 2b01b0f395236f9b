// The building object: what each model change raises and plays, the countdown of its bar to a level
// change, its craft orders frame by frame, and the radial menu's job buttons from the kind's jobs and the
// model's overrides.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/combat/CityCombatEntities.h"
#include "city/CityComponents.h"
#include "city/CityView.h"
#include "city/GuiStateCityDefault.h"
#include "data/events/EventManager.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "platform/core/GameObject.h"
#include "city/DefaultSelectionButtons.h"
#include "presentation/selection/SelectionButtons.h"
#include "social/UIActivityLog.h"
#include "tests/city/BuildingFixture.h"
#include "tests/presentation/SelectionTemplates.h"
#include "tests/support/Translations.h"

namespace {

using building_test::BuildingWorld;

// Three levels leave room to go up from level 2 to 3 as well as down to 1. REPAIR alone brings an
// icon of its own, which the job button test expects to see when the override gives none.
constexpr std::string_view kBarracks =
    R"({"buildingKind":"barracks","levels":[{"size":{"x":1,"y":1}},{"size":{"x":2,"y":2}},{"size":{"x":2,"y":2}}],)"
    R"("jobs":[{"jobId":"TRAIN"},{"jobId":"REPAIR","icon":"hammer"},{"jobId":""},{"jobId":"UPGRADE"}]})";

// A building object whose events are written down in order, each with the number of buildings the
// activity log had been given by then.
class BuildingRecorder : public ::testing::Test {
 protected:
  // The subscriptions are made before any model is set, so the events of the first assignment are
  // recorded too.
  BuildingRecorder() {
    building = BuildingWorld::MakeBuilding();
    building->onStateChanged.Subscribe(nullptr, [this](CityObjectBuilding* const&) { Note("state"); });
    building->onLevelChanged.Subscribe(nullptr, [this](CityObjectBuilding* const&) { Note("level"); });
    building->onCraftOrdersChanged.Subscribe(nullptr, [this](CityObjectBuilding* const&) { Note("craft"); });
  }
  // The number after the @ shows the order against the activity log: "state@0" came before the
  // building was added to it, "state@1" after.
  void Note(const char* event) {
    events.push_back(std::string(event) + "@" + std::to_string(UIActivityLog::addedBuildings().size()));
  }
  // The id stays the same for each model, so a later one counts as an update of the same building.
  // With 60 seconds in all, 40 remaining means the bar stands at one third.
  static std::shared_ptr<CityBuildingModel> Model(BuildingState state, std::int32_t seconds, std::int32_t level) {
    auto model = BuildingWorld::Model("barracks", level);
    model->modelId = std::make_shared<BuildingModelId>(2, 1);
    model->state = state;
    model->seconds = seconds;
    model->secondsMax = 60;
    model->health = 100;
    return model;
  }
  // A copy of the model with the same lists.
  static std::shared_ptr<CityBuildingModel> Copy(const std::shared_ptr<CityBuildingModel>& model) {
    // The lists are shared by pointer, so a plain copy counts as unchanged. A test that wants a
    // craft change has to put in a new list.
    auto copy = BuildingWorld::Model(model->type.value_or(""), model->level);
    copy->modelId = model->modelId;
    copy->state = model->state;
    copy->health = model->health;
    copy->style = model->style;
    copy->seconds = model->seconds;
    copy->secondsMax = model->secondsMax;
    copy->position = model->position;
    copy->craftOrders = model->craftOrders;
    copy->jobStates = model->jobStates;
    return copy;
  }
  bool SiteShown() const {
    // Inactive children are searched too, so a site that exists but is hidden is found and then
    // judged by whether it is active.
    auto* site = building->GetComponentInChildren<CityBuildingConstructionRenderer>(true);
    return site != nullptr && site->gameObject()->activeInHierarchy();
  }
  bool BarShown() const {
    ProgressRenderer* bar = building->GetProgressRenderer();
    return bar != nullptr && bar->gameObject()->activeInHierarchy();
  }
  std::shared_ptr<SO_Audio> started() const { return world.database->Audio()->buildingConstructionStarted(); }
  std::shared_ptr<SO_Audio> finished() const { return world.database->Audio()->buildingConstructionFinished(); }

  // Members are made before the constructor's body runs, so the world with its configuration
  // exists when the building is created there.
  BuildingWorld world{{kBarracks}};
  CityObjectBuilding* building = nullptr;
  std::vector<std::string> events;
};

TEST_F(BuildingRecorder, EachModelChangeRaisesWhatChangedAndPlaysSoundsOnlyAfterTheFirstModel) {
  // The first model, while it is being built: no sound, the site and the bar, and the activity log last.
  auto first = Model(BuildingState::BUILDING, 40, 1);
  building->SetOrUpdateModel(first);
  // All three events carry @0, which proves that the log gets the building after them. The level
  // event comes twice, and it is not tied to the level alone: a change of health raises it too, as
  // a case below shows.
  EXPECT_EQ(events, (std::vector<std::string>{"state@0", "level@0", "level@0"}));
  EXPECT_EQ(UIActivityLog::addedBuildings().size(), 1u);
  // The two spaces before the arrow are where the former state would stand; the first model has
  // none.
  EXPECT_TRUE(world.log.Contains("building state changed  -> BUILDING firstAssign(True) time 40/60"));
  EXPECT_EQ(BuildingWorld::Playing(started()), 0);
  EXPECT_TRUE(SiteShown());
  EXPECT_TRUE(BarShown());
  EXPECT_NEAR(building->GetProgressRenderer()->_progress->percentage(), 1.0f - 40.0f / 60.0f, 1e-5f);
  EXPECT_EQ(building->gameObject()->name(), "Building - barracks lvl 1");
  EXPECT_EQ(building->gameObject()->layer(), CityObjectBuilding::kLayer);

  // Each maker gets the model of the case before and returns a changed copy, so a case differs
  // from its predecessor in the named point alone.
  struct Change {
    const char* name;
    std::shared_ptr<CityBuildingModel> (*make)(const std::shared_ptr<CityBuildingModel>& previous);
    std::vector<std::string> events;
    int startedSounds;
  };
  // The order matters, since the cases build on each other: BUILDING becomes OK, then BUILDING
  // again with the one start sound, then the health falls. The craft case replaces no list with an
  // empty one, and even that counts as a change.
  const Change changes[] = {
      {"built: back to OK",
       [](const std::shared_ptr<CityBuildingModel>& p) {
         auto m = Copy(p);
         m->state = BuildingState::OK;
         m->seconds = 0;
         return m;
       },
       {"state@1"}, 0},
      {"OK to BUILDING",
       [](const std::shared_ptr<CityBuildingModel>& p) {
         auto m = Copy(p);
         m->state = BuildingState::BUILDING;
         m->seconds = 50;
         return m;
       },
       {"state@1"}, 1},
      {"health only",
       [](const std::shared_ptr<CityBuildingModel>& p) {
         auto m = Copy(p);
         m->health = 70;
         return m;
       },
       {"level@1"}, 0},
      {"a new craft list only",
       [](const std::shared_ptr<CityBuildingModel>& p) {
         auto m = Copy(p);
         m->craftOrders = Wire::NewList<std::shared_ptr<CraftOrderModel>>();
         return m;
       },
       {"craft@1"}, 0},
      {"the same everything",
       [](const std::shared_ptr<CityBuildingModel>& p) { return Copy(p); }, {}, 0},
  };
  std::shared_ptr<CityBuildingModel> previous = first;
  for (const Change& change : changes) {
    events.clear();
    // Sounds are counted as a difference, because one started in an earlier case may still be
    // playing.
    const int before = BuildingWorld::Playing(started());
    std::shared_ptr<CityBuildingModel> next = change.make(previous);
    building->SetOrUpdateModel(next);
    EXPECT_EQ(events, change.events) << change.name;
    EXPECT_EQ(BuildingWorld::Playing(started()) - before, change.startedSounds) << change.name;
    // The building takes over the new object even when nothing differs, so it must not keep the
    // old one after comparing them as equal.
    EXPECT_EQ(building->model(), next) << change.name;
    previous = next;
  }
  EXPECT_EQ(UIActivityLog::addedBuildings().size(), 1u) << "only the first model goes to the activity log";
  EXPECT_TRUE(world.log.Contains("firstAssign(False)"));
}

TEST_F(BuildingRecorder, AModelChangeReopensTheMenuOfTheSelectedBuildingOnly) {
  // The templates have to be registered before they are used by name below.
  selection_test::RegisterButtonTemplates();
  world.database->_templateSelectionButton = platform::Template("TestSelectionButton");
  auto* menu = platform::Instantiate<SelectionButtons>(platform::Template("TestMenu"));
  int opens = 0;
  // The menu raises this signal when it shows the TRAIN button, so counting it counts how often
  // the menu was opened.
  auto shown = EventManager::OnSignal().Subscribe(
      nullptr, [&opens](const std::string& signal) { opens += signal == "TRAIN.job_button.show"; });
  building->SetOrUpdateModel(Model(BuildingState::OK, 0, 1));
  GuiStateCityDefault::SelectBuilding(building);
  ASSERT_EQ(opens, 1);
  // A changed copy is used because changing the model in place would alter the one the building
  // already holds.
  auto healthier = Copy(building->model());
  healthier->health = 120;
  building->SetOrUpdateModel(healthier);
  EXPECT_EQ(opens, 2) << "selected, with the menu open: opened again";
  menu->Close();
  building->SetOrUpdateModel(Copy(building->model()));
  EXPECT_EQ(opens, 2) << "the menu is closed";
  // The handler refers to a local counter while the event lives on after the test, so it has to be
  // removed before the counter goes away.
  EventManager::OnSignal().UnSubscribe(nullptr, shown);
  // The selection is shared state and would otherwise carry a building of this test into the next
  // one.
  GuiStateCityDefault::ResetForTesting();
}

TEST_F(BuildingRecorder, WhenTheBarRunsOutTheBuildingChangesLevelByItsState) {
  struct Case {
    BuildingState state;
    std::int32_t levelAfter;
    BuildingState stateAfter;
  };
  // Each case starts at level 2. Building ends at 3 and downgrading at 1, both back in OK, while
  // demolishing changes neither level nor state when its time is over.
  const Case cases[] = {
      {BuildingState::BUILDING, 3, BuildingState::OK},
      {BuildingState::DOWNGRADING, 1, BuildingState::OK},
      {BuildingState::DEMOLISHING, 2, BuildingState::DEMOLISHING},
  };
  for (const Case& c : cases) {
    // Each case gets a building of its own, so the renderers found below it cannot come from the
    // case before.
    CityObjectBuilding* object = BuildingWorld::MakeBuilding();
    object->SetOrUpdateModel(Model(c.state, 2, 2));
    // One frame of a full second takes the remaining time from 2 to 1. The next one reaches 0, and
    // the level changes within that frame.
    world.pump.StepWith(1.0);
    EXPECT_EQ(object->model()->seconds, 1) << "the remaining whole seconds are written back";
    EXPECT_EQ(object->level(), 2);
    world.pump.StepWith(1.0);
    const std::string name(Engine::EnumToString(c.state));
    EXPECT_EQ(object->level(), c.levelAfter) << name;
    EXPECT_EQ(object->state(), c.stateAfter) << name;
    // The bar is hidden and its maximum cleared for the states that end in OK; a demolished
    // building is left out of this check.
    if (c.stateAfter == BuildingState::OK) {
      EXPECT_EQ(object->model()->secondsMax, 0) << name;
      EXPECT_FALSE(object->GetProgressRenderer()->gameObject()->activeSelf()) << name;
    }
    // Inactive children count as well, so for the other states this proves that no column was
    // made, not merely that none is visible.
    const bool column = object->GetComponentInChildren<LevelUpRenderer>(true) != nullptr;
    EXPECT_EQ(column, c.state == BuildingState::BUILDING) << name << ": the level-up column";
    if (c.state == BuildingState::BUILDING) {
      EXPECT_EQ(BuildingWorld::Playing(finished()), 1) << "the construction-finished sound, for the upgrade";
    }
  }
}

TEST_F(BuildingRecorder, ABuildingWhoseTimeHasRunOutGoesUpAsSoonAsItsBarIsSet) {
  // With 0 seconds left the change happens inside this call: no frame is stepped before the
  // checks.
  building->SetOrUpdateModel(Model(BuildingState::BUILDING, 0, 1));
  EXPECT_EQ(building->level(), 2);
  EXPECT_EQ(building->state(), BuildingState::OK);
  EXPECT_FALSE(SiteShown());
  EXPECT_FALSE(BarShown());
  // The first three events belong to the assignment and the last two to the level change that
  // follows from it. The @0 on all of them shows that the log gets the building after both.
  EXPECT_EQ(events, (std::vector<std::string>{"state@0", "level@0", "level@0", "state@0", "level@0"}));
}

TEST_F(BuildingRecorder, OnlyTheLaterCraftOrderFinishingThisFrameIsRemovedAndAnOrderOfAmountZeroWaits) {
  auto model = Model(BuildingState::OK, 0, 1);
  model->craftOrders = Wire::NewList<std::shared_ptr<CraftOrderModel>>();
  auto order = [](std::int32_t amount, float timeCur) {
    auto o = std::make_shared<CraftOrderModel>();
    o->amount = amount;
    o->timeCur = timeCur;
    o->timeMax = 10.0f;
    return o;
  };
  // All orders take 10 seconds. After a frame of 0.5 s the late one is at 10.25 and finishes, the
  // early one is at 0.5, and the frozen one stays at 2 because its amount is 0.
  auto early = order(1, 0.0f);
  auto frozen = order(0, 2.0f);
  auto late = order(1, 9.75f);
  *model->craftOrders = {early, nullptr, frozen, late};
  int lateFinished = 0;
  // The order raises its own event as it finishes, and that has to happen once even though it
  // leaves the list in the same frame.
  late->OnFinished().Subscribe(nullptr, [&] { ++lateFinished; });
  building->SetOrUpdateModel(model);
  platform::Transform* markerTransform = building->renderersStatic()->Find("TestCraftMarker(Clone)");
  ASSERT_NE(markerTransform, nullptr) << "among the lasting visuals";
  platform::GameObject* marker = markerTransform->gameObject();
  EXPECT_TRUE(marker->activeSelf());

  world.pump.StepWith(0.5);
  ASSERT_NE(building->model()->craftOrders, nullptr);
  // The two remaining orders keep their sequence, and they are the same objects as before,
  // compared by pointer.
  EXPECT_EQ(*building->model()->craftOrders, (std::vector<std::shared_ptr<CraftOrderModel>>{early, frozen}))
      << "the null entry and the finished order are gone";
  EXPECT_EQ(lateFinished, 1);
  EXPECT_FLOAT_EQ(early->timeCur, 0.5f);
  EXPECT_FLOAT_EQ(frozen->timeCur, 2.0f);

  // With an amount the frozen order runs on from 2 and ends in the eighth one-second frame. The
  // early one goes from 0.5 to 10.5 and ends in the tenth, so they finish in different frames and
  // both are gone.
  frozen->amount = 1;
  world.pump.StepWith(1.0, 10);
  EXPECT_EQ(building->model()->craftOrders, nullptr) << "an emptied list becomes none";
  // The marker depends on there being orders: it was active from the first model on and is hidden
  // once the list is gone.
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(BuildingRecorder, JobButtonsAreTheKindsJobsWithTheModelsOverridesAndNoDisabledOnes) {
  // A button's title is looked up under "action." followed by its title key, so the key LEVEL
  // gives "Level up" for the job UPGRADE.
  testing_support::Translate("en", R"({"action.REPAIR":"Repair","action.LEVEL":"Level up"})");
  auto model = Model(BuildingState::OK, 0, 1);
  model->jobStates = std::make_shared<BuildingServiceStateModel>();
  model->jobStates->jobList = Wire::NewList<std::shared_ptr<JobButtonDetails>>();
  auto job = [](const char* json) {
    return JobButtonDetails::DeserializeJson(std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(json)));
  };
  *model->jobStates->jobList = {
      job(R"({"jobId":"TRAIN","state":"Disabled"})"),
      job(R"({"jobId":"REPAIR","state":"Enabled","title":""})"),
      job(R"({"jobId":"UPGRADE","state":"Enabled","icon":"up","title":"LEVEL"})"),
      std::make_shared<JobButtonDetails>(),  // made without a job id
      job(R"({"jobId":"NOPE","state":"Enabled"})"),
  };
  building->SetOrUpdateModel(model);

  // Five overrides leave two buttons: TRAIN is disabled, one override has no job id, and NOPE is
  // not among the kind's jobs. The remaining two keep the order of the kind's list.
  const std::vector<SelectionButtonDataPtr> buttons = building->GetJobButtons();
  ASSERT_EQ(buttons.size(), 2u);
  struct Expected {
    const char* jobId;
    const char* iconKey;
    const char* titleKey;
    const char* title;
  };
  // REPAIR's override names no icon, so the kind's hammer stays, and its title key is the job id.
  // UPGRADE takes both icon and title key from its override.
  const Expected expected[] = {{"REPAIR", "hammer", "REPAIR", "Repair"}, {"UPGRADE", "up", "LEVEL", "Level up"}};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->jobId, expected[i].jobId);
    EXPECT_EQ(buttons[i]->iconKey, expected[i].iconKey);
    EXPECT_EQ(buttons[i]->titleKey, expected[i].titleKey);
    EXPECT_EQ(buttons[i]->title, expected[i].title);
    EXPECT_EQ(buttons[i]->state, CityServiceState::Enabled);
    EXPECT_FALSE(buttons[i]->autoCloseOnClick);
    EXPECT_FALSE(buttons[i]->autoSubmit);
    // The ids are compared by value, so a button may hold a copy of the building's id.
    EXPECT_TRUE(Wire::NullSafeEquals(buttons[i]->modelId, model->modelId));
  }
  // Overrides that cannot be used are reported and skipped, and the buttons after them are still
  // made.
  EXPECT_TRUE(world.log.Contains("Building barracks contains override with null jobId"));
  EXPECT_TRUE(world.log.Contains(
      "Building override job with jobId <NOPE> does not exist in building config, skipping.."));
}

TEST_F(BuildingRecorder, TheDefaultJobLeavesTheModelForTheBuildingsScreenButton) {
  selection_test::RegisterButtonTemplates();
  // The screen button takes its job from the building's model, so this component and the building
  // work on the same job list.
  auto* buttons = platform::GameObject::Create("Defaults")->AddComponent<UIDefaultSelectionButtons>();
  buttons->_templateButton = platform::Template("TestDefaultButton");
  auto model = Model(BuildingState::OK, 0, 1);
  model->jobStates = std::make_shared<BuildingServiceStateModel>();
  // Two jobs are in the Default state, so the test can tell which one is taken. TRAIN comes first
  // in the list but is not set to that state and has to be passed over.
  auto harvest = std::make_shared<JobButtonDetails>("HARVEST");
  harvest->state = CityServiceState::Default;
  auto second = std::make_shared<JobButtonDetails>("SECOND");
  second->state = CityServiceState::Default;
  auto train = std::make_shared<JobButtonDetails>("TRAIN");
  model->jobStates->jobList = Wire::NewList<std::shared_ptr<JobButtonDetails>>();
  *model->jobStates->jobList = {train, harvest, second};

  EXPECT_EQ(building->GetDefaultJob(false), nullptr) << "no model yet";
  building->SetOrUpdateModel(model);
  // The first request takes HARVEST out of the model. The second still returns HARVEST, so the
  // button made before is kept; taking a job again would give SECOND.
  ASSERT_NE(buttons->GetBuildingService(building), nullptr);
  EXPECT_EQ(buttons->GetBuildingService(building)->GetButtonId(), "HARVEST") << "the first default job";
  EXPECT_EQ(*model->jobStates->jobList, (std::vector<std::shared_ptr<JobButtonDetails>>{train, second}));
  // The argument says whether the job is removed from the list. With false the call only looks, so
  // it can be repeated with the same answer.
  EXPECT_EQ(building->GetDefaultJob(false), second);
  EXPECT_EQ(model->jobStates->jobList->size(), 2u) << "without remove the job stays";
}

TEST_F(BuildingRecorder, TheTextsOfABuilding) {
  // A building without a model has to be printable too, since its text may be needed before the
  // first update.
  EXPECT_EQ(building->ToString(), "position<NULL>  building<NULL>");
  auto model = Model(BuildingState::OK, 0, 2);
  model->position = MapPosition::Create(3, 4);
  building->SetOrUpdateModel(model);
  EXPECT_EQ(building->ToString(), "position<[3, 4]>  building<barracks>");
  // The log text names the building by its kind and wraps the whole line in colour markup, so a
  // search for plain text has to allow for the tags.
  EXPECT_EQ(building->FormatLog("hi"), "<color=#D13E9BFF>Building <barracks> hi</color>");
}

TEST(CityTemplatesTest, EachViewComesFromItsOwnTemplateAndAMissingOneIsAnError) {
  BuildingWorld world;
  // The root carries a group component and nothing else, so this template fits one of the create
  // calls and is the wrong kind for another.
  platform::Template::Register("TestGroupView", [] {
    platform::GameObject* root = platform::GameObject::Create("Group");
    root->AddComponent<CityCombatEntityGroup>();
    return root;
  });
  auto* templates = platform::GameObject::Create("Templates")->AddComponent<CityTemplates>();
  templates->combatEntityGroupObject = platform::Template("TestGroupView");
  // At this point one template is set. Each create call looks at its own field, so the group can
  // be made while the others are still empty.
  EXPECT_NE(templates->CreateCombatEntityGroup(), nullptr) << "the army's template is not needed";
  EXPECT_EQ(templates->CreateCombatEntityObject(), nullptr);
  EXPECT_TRUE(world.log.Contains("CityTemplates.CreateCombatEntityObject: combatEntityObject is not set"));
  // The template exists now but has the wrong component on its root. That also ends in null, with
  // a message of its own, so the log tells a template that is not set from an unsuitable one.
  templates->temporaryCombatEntityObject = platform::Template("TestGroupView");
  EXPECT_EQ(templates->CreateTemporaryCombatEntity(), nullptr) << "its root is no temporary entity";
  EXPECT_TRUE(world.log.Contains("CityTemplates.CreateTemporaryCombatEntity: made nothing"));
}

}  // namespace

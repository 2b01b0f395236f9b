// The city tutorial's task kinds: both wire forms, driver keys (duplicates, release on every exit, also
// outside the city and when the host goes), the call each step makes, and the lane going on after a step
// that was stopped with its host.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/RegisterAllDecoders.h"
#include "server/tasks/TaskManager.h"
#include "server/tasks/TaskSequence.h"
#include "tests/data/WireForms.h"
#include "tests/tutorials/TutorialCityFixture.h"
#include "city/tutorial/TutorialCityTasks.h"
#include "tutorials/TutorialTasks.h"

namespace {

using tutorial_test::TutorialCityTest;
using wire_test::Printed;
using wire_test::WireForm;

// Checks the city tutorial's tasks first as data, then as running steps. The wire tests decode
// each kind in both forms and compare text, output, equality and hash. The running tests call
// Update by hand: the first call registers the task's text as driver key and starts a routine on
// the host, Continue means it is still running, and Done means it ended or was refused. The last
// test leaves the calls to the task manager's lane.
class TutorialCityTaskWireTest : public ::testing::TestWithParam<WireForm> {
 protected:
  // The reset comes first so that the decoders are registered into fresh global state; decoding by
  // "_t" depends on them.
  TutorialCityTaskWireTest() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  ~TutorialCityTaskWireTest() override { The::ResetForTesting(); }
  // The cases are written once as JSON and converted by the suite's parameter, so each runs in
  // both wire forms.
  std::shared_ptr<Task> Decode(std::string_view json) { return Task::DeserializeJson(GetParam().fromJson(json)); }
  testing_support::LogCapture log;
};

// The text matters beyond logging, because the same string serves as the driver key: two tasks
// that print alike block each other.
TEST_P(TutorialCityTaskWireTest, EachKindReadsAndWritesItsKeysAndNamesItsDriver) {
  struct Case {
    const char* json;
    const char* text;
  };
  for (const Case& c : {
           Case{R"({"_t":"TaskTutorialArmyAdvance","buildingType":"CASTLE"})", "TaskTutorialArmyAdvance[CASTLE]"},
           Case{R"({"_t":"TaskTutorialArmySelect"})", "TaskTutorialArmySelect"},
           Case{R"({"_t":"TaskTutorialArmySetAggression","aggression":"HOLD"})",
                "TaskTutorialArmySetAggression[HOLD]"},
           Case{R"({"_t":"TaskTutorialArmySetRange","range":"FAR"})", "TaskTutorialArmySetRange[FAR]"},
           Case{R"({"_t":"TaskTutorialBuildingAdd","buildingId":"foodfarm","hintId":"tutorial.build"})",
                "TaskTutorialBuildingAdd[foodfarm, tutorial.build]"},
           Case{R"({"_t":"TaskTutorialBuildingJob","buildingType":"CASTLE","jobId":"JOB_TRAIN"})",
                "TaskTutorialBuildingJob[CASTLE,JOB_TRAIN]"},
           Case{R"({"_t":"TaskTutorialBuildingUpgrade","buildingId":"CASTLE","level":2,"hintId":"a","hintId2":"b"})",
                "TaskTutorialBuildingUpgrade[CASTLE, 2, a, b]"},
           Case{R"({"_t":"TaskTutorialBuildingUpgrade","buildingId":"CASTLE","hintId":"a","hintId2":"b"})",
                "TaskTutorialBuildingUpgrade[CASTLE, 0, a, b]"},
           Case{R"({"_t":"TaskTutorialHireHero","hint":"tutorial.hero"})", "TaskTutorialHireHero[tutorial.hero]"},
           Case{R"({"_t":"TaskTutorialHireUnits","buildingType":"BARRACKS","unit":"archer"})",
                "TaskTutorialHireUnits[BARRACKS, archer]"},
           Case{R"({"_t":"TaskTutorialHighlightBuilding","buildingType":"CASTLE"})",
                "TaskTutorialHighlightBuilding['CASTLE']"},
       }) {
    std::shared_ptr<Task> task = Decode(c.json);
    ASSERT_TRUE(task) << c.json;
    EXPECT_EQ(task->ToString(), c.text);
    // The expected side is passed through Printed, so the comparison is with the form's own
    // printing and not with the literal as typed here.
    EXPECT_EQ(task->Serialize(), Printed(c.json)) << "a level of 0 is not written";
    EXPECT_TRUE(task->Equals(*Decode(c.json)));
    EXPECT_EQ(task->GetHashCode(), Decode(c.json)->GetHashCode());
  }
  auto upgrade = std::dynamic_pointer_cast<TaskTutorialBuildingUpgrade>(
      Decode(R"({"_t":"TaskTutorialBuildingUpgrade","buildingId":"CASTLE","hintId":"a"})"));
  ASSERT_TRUE(upgrade);
  EXPECT_EQ(upgrade->level, 0);
  // The two tasks differ only in level, 0 by default against 1, so equality has to take the level
  // into account.
  EXPECT_FALSE(
      upgrade->Equals(*Decode(R"({"_t":"TaskTutorialBuildingUpgrade","buildingId":"CASTLE","level":1,"hintId":"a"})")));
}

INSTANTIATE_TEST_SUITE_P(Forms, TutorialCityTaskWireTest, ::testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

class TutorialCityTasksTest : public TutorialCityTest {
 protected:
  TaskManager& manager() { return The::taskManager(); }
  static std::shared_ptr<TaskTutorialBuildingAdd> Add(const char* kind, const char* hint = "") {
    auto task = std::make_shared<TaskTutorialBuildingAdd>();
    task->buildingId = kind;
    task->hintId = hint;
    return task;
  }
  // The text of Add("foodfarm") with its empty hint, which is why a comma and a space stand before
  // the bracket. It has to match the task's ToString exactly.
  static constexpr const char* kKey = "TaskTutorialBuildingAdd[foodfarm, ]";
};

TEST_F(TutorialCityTasksTest, ASecondIdenticalStepIsRefusedAndTheKeyComesBackWhenTheFirstEnds) {
  auto first = Add("foodfarm");
  auto second = Add("foodfarm");
  EXPECT_EQ(first->Update(), TaskResult::Continue);
  EXPECT_EQ(focus->currentTarget()->cid.context, "Add.foodfarm");
  // The refused step answers Done, not Continue, so a lane would move on. It must not release the
  // key on its way out, as that still belongs to the first step.
  EXPECT_EQ(second->Update(), TaskResult::Done);
  EXPECT_TRUE(log.Contains(std::string("TaskManager.RegisterDriverSafe: trying to register duplicate driver '") + kKey));
  EXPECT_TRUE(manager().IsRegistered(kKey));

  // Stopping the routine does not tell the task directly; its next Update finds the routine ended
  // and answers Done, and by then the key is free.
  host->StopAllCoroutines();
  EXPECT_EQ(first->Update(), TaskResult::Done) << "stopped from outside";
  EXPECT_FALSE(manager().IsRegistered(kKey));
  auto again = Add("foodfarm");
  EXPECT_EQ(again->Update(), TaskResult::Continue) << "the same step sent again runs";
  host->StopAllCoroutines();
  EXPECT_EQ(again->Update(), TaskResult::Done);

  // A step that ends by itself (the city has the kind) gives its key back too.
  auto present = Add("CASTLE");
  // A single Update covers the whole life of this step: the castle is already there, so the
  // routine ends during its start.
  EXPECT_EQ(present->Update(), TaskResult::Done);
  EXPECT_FALSE(manager().IsRegistered("TaskTutorialBuildingAdd[CASTLE, ]"));
}

TEST_F(TutorialCityTasksTest, OutsideTheCityTheStepIsRefusedAndRunsWhenSentAgainInTheCity) {
  // Without a current view the step ends before it holds a key, so nothing is left that could
  // block the same step later.
  The::viewManager().UnsetCurrentView(view);
  auto refused = Add("foodfarm");
  EXPECT_EQ(refused->Update(), TaskResult::Done);
  EXPECT_TRUE(log.Contains(std::string(kKey) + ": not in CityView"));
  EXPECT_FALSE(manager().IsRegistered(kKey));
  for (std::shared_ptr<Task> army : std::initializer_list<std::shared_ptr<Task>>{
           std::make_shared<TaskTutorialArmySelect>(), std::make_shared<TaskTutorialBuildingJob>()}) {
    log.Clear();
    EXPECT_EQ(army->Update(), TaskResult::Done);
    EXPECT_TRUE(log.Contains(army->ToString() + ": not in CityView"));
  }
  // None of the refused steps may leave this flag active, since no routine is running that would
  // clear it.
  EXPECT_FALSE(The::flagManager().IsActiveFlag("TAP_DOWN"));

  The::viewManager().SetCurrentView(view);
  auto sentAgain = Add("foodfarm");
  EXPECT_EQ(sentAgain->Update(), TaskResult::Continue);
  EXPECT_TRUE(manager().IsRegistered(kKey));
}

TEST_F(TutorialCityTasksTest, EachStepMakesItsOwnCall) {
  // The fixture's city has only a castle, so the army steps need an army of the player's own to
  // work with.
  AddArmy(7, 4, 4);
  struct Case {
    std::shared_ptr<TaskTutorialCity> task;
    const char* context;
  };
  auto job = std::make_shared<TaskTutorialBuildingJob>();
  job->buildingType = "CASTLE";
  job->jobId = "JOB_TRAIN";
  auto advance = std::make_shared<TaskTutorialArmyAdvance>();
  advance->buildingType = "CASTLE";
  auto upgrade = std::make_shared<TaskTutorialBuildingUpgrade>();
  upgrade->buildingId = "CASTLE";
  // The castle stands at level 1, so level 2 is still ahead and the step has something to wait
  // for.
  upgrade->level = 2;
  for (const Case& c : {Case{Add("foodfarm"), "Add.foodfarm"}, Case{std::make_shared<TaskTutorialArmySelect>(), "ArmySelect"},
                        Case{job, "BuildingJob.CASTLE.JOB_TRAIN"}, Case{advance, "ArmyAdvance.CASTLE"},
                        Case{upgrade, "Upgrade.CASTLE"}}) {
    // No step of the pump comes between Update and the focus checks: the routine must reach its
    // first focus inside Update. The context string then tells which host call was made.
    EXPECT_EQ(c.task->Update(), TaskResult::Continue) << c.context;
    ASSERT_TRUE(focus->HasFocus()) << c.context;
    EXPECT_EQ(focus->currentTarget()->cid.context, c.context);
    // Ends the routine, lets the task notice it and runs one step, so the next case does not start
    // with this one's focus.
    host->StopAllCoroutines();
    EXPECT_EQ(c.task->Update(), TaskResult::Done);
    pump.Step();
  }
}

TEST_F(TutorialCityTasksTest, TheHighlightBuildingKindFindsTheFirstBuildingOfAnyLevel) {
  auto highlight = std::make_shared<TaskTutorialHighlightBuilding>();
  highlight->buildingType = "CASTLE";
  EXPECT_EQ(highlight->Update(), TaskResult::Continue);
  EXPECT_EQ(focus->currentTarget()->cid.context, "Highlight.CASTLE");
  // The click ends the routine only at the following step, and the task reports it at the Update
  // after that.
  Signal("CASTLE.click");
  pump.Step();
  EXPECT_EQ(highlight->Update(), TaskResult::Done);

  auto missing = std::make_shared<TaskTutorialHighlightBuilding>();
  missing->buildingType = "wall";
  // A missing building ends the step at once with a log line, so the lane is not held up by it.
  EXPECT_EQ(missing->Update(), TaskResult::Done);
  EXPECT_TRUE(log.Contains("[Tutorial] TaskTutorialHighlightBuilding: no building of type wall"));
}

TEST_F(TutorialCityTasksTest, TheLaneGoesOnAfterAStepStoppedWithItsHost) {
  auto command = std::make_shared<TaskTutorialCommand>();
  command->cmd = "SHOW_UI_ALL";
  auto sequence = std::make_shared<TaskTutorialSequence>();
  sequence->tasks = std::make_shared<std::vector<std::shared_ptr<Task>>>(
      std::vector<std::shared_ptr<Task>>{Add("foodfarm"), command});
  // The sequence is Done as soon as it has handed over its tasks; they run later, through the
  // manager's own Update.
  EXPECT_EQ(sequence->Update(), TaskResult::Done);
  manager().Update();
  ASSERT_TRUE(manager().IsRegistered(kKey));
  // Destroys the host while the first step's routine is running on it, so that routine can no
  // longer finish by itself.
  platform::Object::DestroyImmediate(host->gameObject());
  // Several turns, because ending the first step and running the second need not fall into the
  // same Update.
  for (int i = 0; i < 4; ++i) manager().Update();
  EXPECT_FALSE(manager().IsRegistered(kKey)) << "the key is given back with the host";
  EXPECT_TRUE(log.Contains("TaskTutorialCommand['SHOW_UI_ALL']: no Tutorial")) << "the next step ran";
}

}  // namespace

// The tutorial task kinds: both wire forms, the tutorial lane, driver keys and their release.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/RegisterAllDecoders.h"
#include "server/tasks/TaskManager.h"
#include "tests/data/WireForms.h"
#include "tests/tutorials/TutorialFixture.h"
#include "tutorials/TutorialTasks.h"

namespace {

using tutorial_test::TutorialScreen;
using wire_test::Printed;
using wire_test::WireForm;

// Covers the tutorial tasks from their wire text to their effect on the screen. The first part
// decodes each kind in each wire form and writes it back, the second compares task values, and the
// last runs tasks against the host and the task manager. A task is driven by repeated Update
// calls: it starts its work, answers Continue while a signal or a host routine is pending, and
// answers Done afterwards. Tasks that must not run twice at once hold a driver key in the manager
// until they end.
class TutorialTaskWireTest : public ::testing::TestWithParam<WireForm> {
 protected:
  // The decoders are registered after the reset, so the reset cannot undo them, and before a test
  // asks for a task.
  TutorialTaskWireTest() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  ~TutorialTaskWireTest() override { The::ResetForTesting(); }
  // Cases are written once as JSON and turned here into the form under test, so one table serves
  // each form.
  std::shared_ptr<Task> Decode(std::string_view json) { return Task::DeserializeJson(GetParam().fromJson(json)); }
  testing_support::LogCapture log;
};

TEST_P(TutorialTaskWireTest, EachKindReadsAndWritesItsKeys) {
  struct Case {
    const char* json;
    const char* text;
  };
  for (const Case& c : {
           Case{R"({"_t":"TaskHint","text":"tutorial.welcome"})", "TaskHint[tutorial.welcome]"},
           Case{R"({"_t":"TaskTutorialHighlightGui","gui":"BUILDING_CONSTRUCTION"})",
                "TaskTutorialHighlightGui['BUILDING_CONSTRUCTION']"},
           Case{R"({"_t":"TaskTutorialCommand","cmd":"HIDE_UI"})", "TaskTutorialCommand['HIDE_UI']"},
           Case{R"({"_t":"TaskSignalWait","eventId":"hint.close"})", "TaskSignalWait['hint.close']"},
       }) {
    std::shared_ptr<Task> task = Decode(c.json);
    ASSERT_TRUE(task) << c.json;
    EXPECT_EQ(task->ToString(), c.text);
    // Writing the decoded task must give back the same keys and values, so a key that is lost,
    // renamed or added on the way shows up here.
    EXPECT_EQ(task->Serialize(), Printed(c.json));
  }
}

TEST_P(TutorialTaskWireTest, ASequenceKeepsAnElementThatDoesNotDecodeAsNull) {
  // The middle element names a kind that no decoder knows.
  auto task = std::dynamic_pointer_cast<TaskTutorialSequence>(
      Decode(R"({"_t":"TaskTutorialSequence","tasks":[{"_t":"TaskTutorialCommand","cmd":"BEGIN"},)"
             R"({"_t":"TaskNoSuchKind","cmd":"x"},{"_t":"TaskHint","text":"a"}]})"));
  ASSERT_TRUE(task);
  ASSERT_TRUE(task->tasks);
  ASSERT_EQ(task->tasks->size(), 3u);
  // The null keeps its place in the list, so the elements around it keep their positions and the
  // list is written back with three entries.
  EXPECT_EQ((*task->tasks)[1], nullptr);
  EXPECT_EQ(task->Serialize(),
            Printed(R"({"_t":"TaskTutorialSequence","tasks":[{"_t":"TaskTutorialCommand","cmd":"BEGIN"},null,)"
                    R"({"_t":"TaskHint","text":"a"}]})"));
  // A missing list is kept apart from an empty one: it is written without the key and not as an
  // empty array.
  auto empty = Decode(R"({"_t":"TaskTutorialSequence"})");
  EXPECT_EQ(empty->Serialize(), Printed(R"({"_t":"TaskTutorialSequence"})")) << "no list, no key";
}

INSTANTIATE_TEST_SUITE_P(Forms, TutorialTaskWireTest, ::testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

TEST(TutorialTaskValues, KindsCompareAndHashByTheirFields) {
  // The text of the last one stays unset, to compare a set text with an unset one.
  TaskHint a, b, c, none;
  a.text = b.text = "x";
  c.text = "y";
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_FALSE(a.Equals(c));
  EXPECT_FALSE(a.Equals(none));
  TaskTutorialCommand command;
  command.cmd = "x";
  EXPECT_FALSE(a.Equals(command)) << "another kind with the same text";
  TaskTutorialSequence s1, s2;
  // Both lists are empty and so equal in content, yet the sequences differ until they share one
  // list object.
  s1.tasks = std::make_shared<std::vector<std::shared_ptr<Task>>>();
  s2.tasks = std::make_shared<std::vector<std::shared_ptr<Task>>>();
  EXPECT_FALSE(s1.Equals(s2)) << "lists by identity";
  s2.tasks = s1.tasks;
  EXPECT_TRUE(s1.Equals(s2));
}

class TutorialTasksTest : public TutorialScreen {
 protected:
  // The base constructor has already reset the shared state when this runs, so the decoders are
  // registered on the fresh one.
  TutorialTasksTest() { Engine::RegisterAllDecoders(); }
  TaskManager& manager() { return The::taskManager(); }
  std::shared_ptr<TaskSignalWait> Wait(const char* id) {
    auto task = std::make_shared<TaskSignalWait>();
    task->eventId = id;
    return task;
  }
  std::shared_ptr<TaskHint> Hint(const char* text) {
    auto task = std::make_shared<TaskHint>();
    task->text = text;
    return task;
  }
};

TEST_F(TutorialTasksTest, TheLaneRunsTheStepsOfASequenceInTurnAndSequencesOneAfterAnother) {
  auto a = Wait("a"), b = Wait("b"), c = Wait("c"), later = Wait("later");
  auto first = std::make_shared<TaskTutorialSequence>();
  first->tasks = std::make_shared<std::vector<std::shared_ptr<Task>>>(std::vector<std::shared_ptr<Task>>{a, b, c});
  auto second = std::make_shared<TaskTutorialSequence>();
  second->tasks = std::make_shared<std::vector<std::shared_ptr<Task>>>(std::vector<std::shared_ptr<Task>>{later});
  // Done says that the steps were handed to the tutorial lane, not that they have run; the lane
  // starts them as the manager is updated.
  EXPECT_EQ(first->Update(), TaskResult::Done) << "queued in the lane at once";
  EXPECT_EQ(second->Update(), TaskResult::Done);

  auto raise = [](const char* s) { EventManager::OnSignal().Trigger(s); };
  // From here each signal is raised after the update that starts its wait. A wait does not hear
  // signals raised before it began, so "b" and "later" are lost the first time and must be raised
  // again.
  manager().Update();  // "a" starts waiting
  raise("b");          // not its turn: missed
  raise("later");
  raise("a");
  manager().Update();  // "a" done
  manager().Update();  // "b" starts
  manager().Update();
  // Calling Update on a waiting step just reports its state; it neither restarts the wait nor ends
  // it, and the next "b" still counts.
  EXPECT_EQ(b->Update(), TaskResult::Continue) << "the early signal was missed";
  raise("b");
  manager().Update();
  manager().Update();  // "c" starts
  raise("c");
  manager().Update();
  manager().Update();
  manager().Update();  // the second sequence's step starts only now
  raise("later");
  manager().Update();
  manager().Update();
  // A finished step answers Done again when asked, so the outcome can be read after the lane has
  // dropped it.
  EXPECT_EQ(later->Update(), TaskResult::Done);
  EXPECT_EQ(c->Update(), TaskResult::Done);
}

TEST_F(TutorialTasksTest, ADuplicateHintEndsAtOnceAndTheKeyIsGivenBackAtTheEnd) {
  auto first = Hint("tutorial.welcome");
  auto second = Hint("tutorial.welcome");
  manager().Add(first);
  manager().Add(second);
  // The key is the kind followed by the text, here "TaskHinttutorial.welcome". The first hint
  // holds it, so the second is refused and reports Done, which keeps a repeated hint from blocking
  // what comes after it.
  EXPECT_EQ(first->Update(), TaskResult::Continue);
  EXPECT_EQ(second->Update(), TaskResult::Done);
  EXPECT_TRUE(log.Contains("TaskManager.RegisterDriverSafe: trying to register duplicate driver 'TaskHinttutorial.welcome'"));
  EXPECT_TRUE(manager().IsRegistered("TaskHinttutorial.welcome"));
  // A click on the faded area closes the hint, and the step after it lets the host's routine run
  // to its end.
  focus->OnFadedClick();
  pump.Step();
  EXPECT_EQ(first->Update(), TaskResult::Done);
  EXPECT_FALSE(manager().IsRegistered("TaskHinttutorial.welcome"));
  auto again = Hint("tutorial.welcome");
  EXPECT_EQ(again->Update(), TaskResult::Continue) << "the same hint later runs";
}

TEST_F(TutorialTasksTest, AHintStoppedWithItsHostGivesItsKeyBack) {
  auto hint = Hint("gone");
  EXPECT_EQ(hint->Update(), TaskResult::Continue);
  ASSERT_TRUE(manager().IsRegistered("TaskHintgone"));
  // Destroying the host stops the hint's routine before it can finish. The task must still end and
  // release its key, or the same text would be refused as a duplicate from then on.
  platform::Object::DestroyImmediate(host->gameObject());
  EXPECT_EQ(hint->Update(), TaskResult::Done);
  EXPECT_FALSE(manager().IsRegistered("TaskHintgone"));
}

TEST_F(TutorialTasksTest, TheHighlightAndCommandKindsRunOnTheHost) {
  Button("BUILDING_CONSTRUCTION");
  auto highlight = std::make_shared<TaskTutorialHighlightGui>();
  highlight->gui = "BUILDING_CONSTRUCTION";
  EXPECT_EQ(highlight->Update(), TaskResult::Continue);
  ASSERT_TRUE(focus->HasFocus());
  // The context is "HighlightGui." followed by the task's gui key, which ties the focus to the
  // task that asked for it.
  EXPECT_EQ(focus->currentTarget()->cid.context, "HighlightGui.BUILDING_CONSTRUCTION");
  EventManager::OnSignal().Trigger("BUILDING_CONSTRUCTION.click");
  pump.Step();
  EXPECT_EQ(highlight->Update(), TaskResult::Done);

  auto command = std::make_shared<TaskTutorialCommand>();
  command->cmd = "SHOW_UI_ALL";
  // A command has nothing to wait for, so one Update completes it.
  EXPECT_EQ(command->Update(), TaskResult::Done);
  platform::Object::DestroyImmediate(host->gameObject());
  // Without a host the command logs and still answers Done, so a sequence would move on to its
  // next step instead of waiting for a host.
  EXPECT_EQ(command->Update(), TaskResult::Done);
  EXPECT_TRUE(log.Contains("TaskTutorialCommand['SHOW_UI_ALL']: no Tutorial"));
}

}  // namespace

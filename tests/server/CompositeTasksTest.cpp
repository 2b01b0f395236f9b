// Composite and timed tasks: sequences advancing one child per step, parallel groups, null and failing
// children, their logs and error records, the UTC and game-time waits, and routine tasks on the tutorial
// host.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/SingletonSlot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "server/requests/ErrorContainer.h"
#include "server/tasks/TaskError.h"
#include "foundation/tasks/TaskProcess.h"
#include "tutorials/TaskRoutine.h"
#include "server/tasks/TaskSequence.h"
#include "tests/server/TaskProbe.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tutorials/Tutorial.h"

using task_test::Journal;
using task_test::MakeProbe;
using testing_support::FramePump;
using testing_support::LogCapture;

namespace {

// Drives composite and timed tasks by hand, one Update call per step, and checks the result, the
// remaining child list and a journal after each. Probe children write their names into the shared
// journal as they run, so its order is the order in which the composite updated them. The list
// helper wraps children, nulls included, in the shared vector a composite takes. The timed tests
// move the clocks with a FramePump. Routine tasks also need a Tutorial component as host, and
// their fixture resets the singleton slots before and after each test.
TaskList ListOf(std::vector<std::shared_ptr<Task>> tasks) {
  return std::make_shared<std::vector<std::shared_ptr<Task>>>(std::move(tasks));
}

}  // namespace

TEST(TaskSequenceTest, OnlyTheHeadRunsAndTheNextChildStartsWithTheNextStep) {
  Journal journal;
  // The number is how many updates a probe needs: A ends on its first, B on its second, so three
  // steps journal A, B, B.
  TaskSequence sequence{MakeProbe("A", &journal, 1), MakeProbe("B", &journal, 2)};
  EXPECT_EQ(sequence.Update(), TaskResult::Continue);
  EXPECT_EQ(journal, (Journal{"A"})) << "B waits for the next step";
  EXPECT_EQ(sequence.Update(), TaskResult::Continue);
  EXPECT_EQ(sequence.Update(), TaskResult::Done) << "done in the step in which the last child finishes";
  EXPECT_EQ(journal, (Journal{"A", "B", "B"}));
  EXPECT_TRUE(sequence.tasks->empty());
}

TEST(TaskSequenceTest, NullHeadsAreDroppedSilentlyWithinTheSameStep) {
  LogCapture log;
  Journal journal;
  // A has no step count and is still running after its update, so the one entry left is A itself
  // and only the nulls went.
  TaskSequence sequence(ListOf({nullptr, nullptr, MakeProbe("A", &journal)}));
  EXPECT_EQ(sequence.Update(), TaskResult::Continue);
  EXPECT_EQ(journal, (Journal{"A"}));
  EXPECT_EQ(sequence.tasks->size(), 1u);
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_EQ(TaskSequence().Update(), TaskResult::Done) << "no list";
}

TEST(TaskSequenceTest, NullsAroundChildrenKeepTheOrderAndTheStepsOfTheChildren) {
  Journal journal;
  // The list becomes 1000 nulls, A, 1000 nulls, B, 1000 nulls: 3002 entries. The first step
  // removes the leading nulls and A, 1001 entries, which leaves 2001.
  std::vector<std::shared_ptr<Task>> tasks(1000);
  tasks.push_back(MakeProbe("A", &journal, 1));
  tasks.resize(2001);
  tasks.push_back(MakeProbe("B", &journal, 1));
  tasks.resize(3002);
  TaskSequence sequence(ListOf(std::move(tasks)));
  EXPECT_EQ(sequence.Update(), TaskResult::Continue);
  EXPECT_EQ(journal, (Journal{"A"}));
  EXPECT_EQ(sequence.tasks->size(), 2001u) << "the nulls behind A wait for the next step";
  // The step ends with the child that finished, even if only nulls follow. It therefore still
  // answers Continue, and the next step drops the last 1000 and answers Done.
  EXPECT_EQ(sequence.Update(), TaskResult::Continue) << "B finished, nulls are left";
  EXPECT_EQ(journal, (Journal{"A", "B"}));
  EXPECT_EQ(sequence.Update(), TaskResult::Done);
  EXPECT_TRUE(sequence.tasks->empty());

  TaskSequence onlyNulls(ListOf(std::vector<std::shared_ptr<Task>>(5000)));
  EXPECT_EQ(onlyNulls.Update(), TaskResult::Done) << "dropped in one step";
  EXPECT_TRUE(onlyNulls.tasks->empty());
}

TEST(TaskSequenceTest, AFailingHeadLeavesTheListAsItWas) {
  Journal journal;
  auto failing = MakeProbe("failing", &journal, 1);
  failing->throws = true;
  TaskSequence sequence{failing, MakeProbe("next", &journal, 1)};
  EXPECT_THROW(sequence.Update(), std::runtime_error);
  // Both children are still listed, so another update would begin with the same failing head and
  // not skip to the next child.
  EXPECT_EQ(sequence.tasks->size(), 2u);
}

TEST(TaskParallelTest, EveryChildRunsEachStepFromTheLastToTheFirst) {
  Journal journal;
  TaskParallel parallel{MakeProbe("A", &journal, 1), MakeProbe("B", &journal, 1)};
  EXPECT_EQ(parallel.Update(), TaskResult::Done) << "both finished in the same step";
  EXPECT_EQ(journal, (Journal{"B", "A"}));

  journal.clear();
  // Step one runs C, B, A and B leaves; step two runs C, A and A leaves; step three runs C alone
  // and the group is done.
  TaskParallel longer{MakeProbe("A", &journal, 2), MakeProbe("B", &journal, 1), MakeProbe("C", &journal, 3)};
  EXPECT_EQ(longer.Update(), TaskResult::Continue);
  EXPECT_EQ(longer.Update(), TaskResult::Continue);
  EXPECT_EQ(longer.Update(), TaskResult::Done);
  EXPECT_EQ(journal, (Journal{"C", "B", "A", "C", "A", "C"}));
  EXPECT_EQ(TaskParallel().Update(), TaskResult::Done);
}

TEST(TaskParallelTest, NullChildrenAreLoggedAndDropped) {
  LogCapture log;
  Journal journal;
  TaskParallel parallel(ListOf({nullptr, MakeProbe("A", &journal), nullptr}));
  EXPECT_EQ(parallel.Update(), TaskResult::Continue);
  // A sequence drops nulls silently, but a parallel group writes one line for each, here two.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"NULL task!!!", "NULL task!!!"}));
  ASSERT_EQ(parallel.tasks->size(), 1u);
  EXPECT_EQ(journal, (Journal{"A"}));
}

TEST(TaskParallelTest, AFailingChildKeepsItselfAndTheChildrenBeforeItButDropsFinishedOnesBehind) {
  Journal journal;
  auto failing = MakeProbe("failing", &journal);
  failing->throws = true;
  auto first = MakeProbe("first", &journal, 1);
  auto finished = MakeProbe("finished", &journal, 1);
  auto running = MakeProbe("running", &journal);
  // The group goes from the back: running stays, finished is removed, failing throws. The child
  // named first is never reached, so it stays listed although one update would have finished it.
  TaskParallel parallel{first, failing, finished, running};
  EXPECT_THROW(parallel.Update(), std::runtime_error);
  EXPECT_EQ(journal, (Journal{"running", "finished", "failing"}));
  EXPECT_EQ(*parallel.tasks, (std::vector<std::shared_ptr<Task>>{first, failing, running}))
      << "a finished child is never updated again";
}

TEST(CompositeTest, LogsNameEveryChildAndErrorRecordsComeFromEveryDepth) {
  auto error = std::make_shared<TaskError>();
  error->msg = "first";
  error->type = "Kind";
  auto inner = std::make_shared<TaskParallel>(ListOf({std::make_shared<TaskNotImplemented>(), nullptr}));
  // There is a null at both depths: the log prints each as "null", while collecting error records
  // passes over them.
  TaskSequence tree(ListOf({error, inner, std::make_shared<TaskOk>(), nullptr}));
  EXPECT_EQ(tree.GetLog(), "TaskSequence[TaskError[first,Kind], TaskParallel[TaskNotImplemented, null], TaskOk, null]");
  EXPECT_EQ(tree.ToString(), "TaskSequence");
  EXPECT_EQ(TaskParallel().GetLog(), "TaskParallel[]");

  ErrorContainer errors;
  tree.CollectErrorMessages(errors);
  ASSERT_TRUE(errors.HasError());
  // Only the error and the unimplemented task give a record; TaskOk and the nulls give none. The
  // records follow the order of the tree, the nested one second.
  ASSERT_EQ(errors.Get()->size(), 2u);
  EXPECT_EQ((*errors.Get())[0].msg, "first");
  EXPECT_EQ((*errors.Get())[0].type, "Kind");
  EXPECT_EQ((*errors.Get())[1].msg, "This functionality is not fully implemented yet.");
  EXPECT_EQ((*errors.Get())[1].type, "NotImplemented");
}

namespace {

class CountedProcess : public TaskProcess {
 public:
  using TaskProcess::TaskProcess;
  // Counts the completion hook, so a test can see that it ran once and not before the moment came.
  void OnDone() override { ++done; }
  int done = 0;
};

class CountedWait : public TaskWait {
 public:
  using TaskWait::TaskWait;
  void OnDone() override { ++done; }
  int done = 0;
};

}  // namespace

TEST(TimedTasksTest, AProcessEndsWhenTheUtcClockReachesItsMomentWhateverTheFrameRate) {
  FramePump pump(0.25);
  pump.SetUtc(FramePump::kDefaultUtcMilliseconds);
  CountedProcess past(FramePump::kDefaultUtcMilliseconds - 1);
  EXPECT_EQ(past.Update(), TaskResult::Done);
  EXPECT_EQ(CountedProcess(0).Update(), TaskResult::Done);

  // The moment is 1000 ms away and a frame is 250 ms. After three frames 250 ms remain; the fourth
  // lands exactly on the moment, and reaching it is enough.
  CountedProcess future(FramePump::kDefaultUtcMilliseconds + 1000);
  platform::Time::SetTimeScale(0.0f);  // a paused game does not hold the wall clock
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(future.Update(), TaskResult::Continue) << "frame " << frame;
    pump.Step();
  }
  EXPECT_EQ(future.done, 0);
  pump.Step();
  EXPECT_EQ(future.Update(), TaskResult::Done);
  EXPECT_EQ(future.done, 1);
  EXPECT_EQ(past.done, 1);
  // The time scale is global, so it has to be put back or later tests would run with game time
  // stopped.
  platform::Time::SetTimeScale(1.0f);
  EXPECT_EQ(future.ToString(), "TaskProcess[1704067201000]");
}

TEST(TimedTasksTest, AWaitCountsGameTimeFromItsFirstUpdate) {
  FramePump pump(0.5);
  CountedWait wait(2.0f);
  pump.StepSeconds(5.0);  // decoded long before it first runs
  int continues = 0;
  // Updates at 0, 0.5, 1 and 1.5 s after the first one continue, and the one at 2 s ends the wait.
  // Had the count begun at construction, the 5 s before would have used it up and no update would
  // continue.
  while (wait.Update() == TaskResult::Continue) {
    ++continues;
    pump.Step();
    ASSERT_LT(continues, 100);
  }
  EXPECT_EQ(continues, 4) << "2 s of 0.5 s frames from the first update";
  EXPECT_EQ(wait.done, 1);
  EXPECT_EQ(CountedWait(0.0f).Update(), TaskResult::Done);
  EXPECT_EQ(wait.ToString(), "TaskWait[2]");
  EXPECT_EQ(TaskWait(0.25f).ToString(), "TaskWait[0.25]");

  CountedWait paused(1.0f);
  // This update starts the count. The 3 s at time scale 0 add nothing to it, so the full second is
  // still owed once the scale is back at 1.
  EXPECT_EQ(paused.Update(), TaskResult::Continue);
  platform::Time::SetTimeScale(0.0f);
  pump.StepSeconds(3.0);
  EXPECT_EQ(paused.Update(), TaskResult::Continue) << "game time stands still at time scale 0";
  platform::Time::SetTimeScale(1.0f);
  pump.StepSeconds(1.0);
  EXPECT_EQ(paused.Update(), TaskResult::Done);
}

namespace {

// A routine of a given number of frames.
class FrameSteps : public TaskRoutine {
 public:
  ENGINE_TYPE_NAME(FrameSteps)
  explicit FrameSteps(int frames) : frames(frames) {}

  // Each pass counts a step and then gives up the frame. With 2 frames the start makes step one,
  // the first pump step two, and the second pump leaves the loop and ends the routine; with 0 it
  // ends without waiting at all.
  platform::Routine UpdateRoutine() override {
    for (int i = 0; i < frames; ++i) {
      ++steps;
      co_await platform::NextFrame{};
    }
    co_return;
  }
  void OnEndRoutine() override { ++ends; }

  int frames;
  int steps = 0;
  int ends = 0;
};

class RoutineTaskTest : public ::testing::Test {
 protected:
  // The host is looked up through a singleton slot, so a host left by an earlier test must not be
  // found here.
  RoutineTaskTest() { Engine::ResetSingletonSlots(); }
  ~RoutineTaskTest() override { Engine::ResetSingletonSlots(); }

  Tutorials::Tutorial* MakeHost() {
    return platform::GameObject::Create("Tutorial")->AddComponent<Tutorials::Tutorial>();
  }

  FramePump pump;
  LogCapture log;
};

}  // namespace

TEST_F(RoutineTaskTest, TheTaskRunsWhileItsRoutineRunsOnTheHost) {
  MakeHost();
  auto task = std::make_shared<FrameSteps>(2);
  auto next = std::make_shared<FrameSteps>(1);
  // The first update starts the routine and runs it up to its first NextFrame. From then on the
  // pump resumes it, and further updates only ask whether it has ended.
  EXPECT_EQ(task->Update(), TaskResult::Continue);
  EXPECT_EQ(next->Update(), TaskResult::Continue);
  EXPECT_EQ(next->id, task->id + 1) << "one counter for every routine task";
  EXPECT_TRUE(task->started);
  pump.Step();
  EXPECT_EQ(task->Update(), TaskResult::Continue);
  pump.Step();
  // The end hook runs in the frame that finishes the routine, before the task is updated again.
  EXPECT_EQ(task->ends, 1);
  EXPECT_EQ(task->Update(), TaskResult::Done);
  EXPECT_EQ(task->Update(), TaskResult::Done) << "never restarted";
  EXPECT_EQ(task->steps, 2);
  EXPECT_EQ(task->ends, 1);
}

TEST_F(RoutineTaskTest, ARoutineThatEndsInsideItsStartFinishesAtTheFirstUpdate) {
  MakeHost();
  auto task = std::make_shared<FrameSteps>(0);
  EXPECT_EQ(task->Update(), TaskResult::Done);
  EXPECT_EQ(task->ends, 1);
  // No routine is left to wait for, so the task holds no valid handle and can answer Done at once.
  EXPECT_FALSE(task->routine.valid());
}

TEST_F(RoutineTaskTest, WithoutAHostTheTaskFinishesWithoutItsRoutine) {
  auto task = std::make_shared<FrameSteps>(3);
  EXPECT_EQ(task->Update(), TaskResult::Done);
  // The routine body was not entered: without a host the task gives up at once instead of waiting
  // for one.
  EXPECT_EQ(task->steps, 0);
  EXPECT_TRUE(log.Contains("Singleton <Tutorial> does not exist"));
}

TEST_F(RoutineTaskTest, ARoutineStoppedWithItsHostCountsAsEnded) {
  Tutorials::Tutorial* host = MakeHost();
  auto task = std::make_shared<FrameSteps>(100);
  EXPECT_EQ(task->Update(), TaskResult::Continue);
  // The routine has made only the first of its 100 steps. Destroying its host stops it, and the
  // end hook still runs once, as it does for a routine that finishes by itself.
  platform::Object::DestroyImmediate(host->gameObject());
  EXPECT_EQ(task->Update(), TaskResult::Done) << "a scene unload must not leave the task queued for ever";
  EXPECT_EQ(task->ends, 1);
}

// The task manager: the order of a pass, the first update inside Add, the tutorial lane, failing tasks,
// tasks scheduled from another thread, drivers, owner-driven updates, the debug logs and the per-frame
// driver component.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "data/assets/AssetTables.h"
#include "data/assets/SO_Debug.h"
#include "content/RegisterAllDecoders.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "server/tasks/TaskError.h"
#include "server/tasks/TaskManager.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "server/tasks/TaskSequence.h"
#include "tests/server/TaskProbe.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using task_test::Journal;
using task_test::MakeProbe;
using task_test::Probe;
using testing_support::LogCapture;

namespace {

// Each test drives its own manager, separate from The::taskManager(). Probes append their name to
// the journal on every update, so its contents give the exact order of updates; tests clear it to
// look at one pass alone.
class TaskManagerTest : public ::testing::Test {
 protected:
  testing_support::FramePump pump;
  LogCapture log;
  TaskManager manager;
  Journal journal;
};

}  // namespace

TEST_F(TaskManagerTest, AddRunsTheFirstUpdateAtOnceAndQueuesOnlyWhatIsNotDone) {
  // The last argument is the number of the update at which the probe reports Done: with 1, the
  // update inside Add already finishes it. Probes made without it stay queued throughout these
  // tests.
  auto once = MakeProbe("once", &journal, 1);
  auto running = MakeProbe("running", &journal);
  auto later = MakeProbe("later", &journal);
  manager.Add(once);
  manager.Add(running);
  manager.Add(later, true);
  EXPECT_EQ(journal, (Journal{"once", "running"})) << "skipFrame defers the first update";
  EXPECT_EQ(manager.Count(), 2);

  journal.clear();
  manager.Update();
  // The newest entry goes first. "later" gets its first update here, "running" its second.
  EXPECT_EQ(journal, (Journal{"later", "running"}));
  EXPECT_EQ(once->updates, 1) << "a task done in Add never enters the queue";
}

TEST_F(TaskManagerTest, APassUpdatesTheNewestFirstAndEachTaskOnce) {
  auto a = MakeProbe("A", &journal);
  // B's first update happens inside Add, so its second, in the pass below, is the one that
  // finishes it. B is then removed in the middle of the walk, and A must still get its turn.
  auto b = MakeProbe("B", &journal, 2);
  manager.Add(a);
  manager.Add(b);
  journal.clear();

  manager.Update();
  EXPECT_EQ(journal, (Journal{"B", "A"})) << "B finishing does not skip A";
  EXPECT_EQ(manager.Count(), 1);
  journal.clear();
  manager.Update();
  EXPECT_EQ(journal, (Journal{"A"}));
}

TEST_F(TaskManagerTest, ATaskAddedDuringAPassRunsInsideAddAndNotAgainInThatPass) {
  auto child = MakeProbe("child", &journal);
  auto scheduled = MakeProbe("scheduled", &journal);
  auto parent = MakeProbe("parent", &journal);
  // The probe is captured by reference; a copied shared_ptr inside its own action would make it
  // own itself and never be freed.
  parent->action = [&] {
    // Without this guard the parent would add both tasks again in the second pass and the expected
    // journal would no longer match.
    if (parent->updates == 1) {
      manager.Add(child);
      manager.Schedule(scheduled);
    }
  };
  manager.Add(parent, true);

  manager.Update();
  // The child appears once, from the update inside Add. The scheduled task is missing because
  // Schedule only places it for a later pass.
  EXPECT_EQ(journal, (Journal{"parent", "child"}));
  journal.clear();
  manager.Update();
  // Newest first again: scheduled was placed after child, and child after parent.
  EXPECT_EQ(journal, (Journal{"scheduled", "child", "parent"}));
}

TEST_F(TaskManagerTest, TheTutorialLaneRunsOneEntryAtATimeAfterTheQueueEvenWhenItIsEmpty) {
  manager.AddTutorial(MakeProbe("T1", &journal, 1));
  manager.AddTutorial(MakeProbe("T2", &journal, 1));
  manager.Update();
  // T1 finishes on its first update, yet T2 does not start in the same pass; the lane moves on by
  // one entry per pass.
  EXPECT_EQ(journal, (Journal{"T1"})) << "an empty queue still updates the lane";

  // With skipFrame set, Q writes nothing before the journal is cleared, so its first entry belongs
  // to the next pass.
  manager.Add(MakeProbe("Q", &journal), true);
  journal.clear();
  manager.Update();
  EXPECT_EQ(journal, (Journal{"Q", "T2"}));
  journal.clear();
  manager.Update();
  EXPECT_EQ(journal, (Journal{"Q"})) << "the drained lane reports Done and waits";
  manager.AddTutorial(MakeProbe("T3", &journal, 1));
  journal.clear();
  manager.Update();
  EXPECT_EQ(journal, (Journal{"Q", "T3"}));
}

TEST_F(TaskManagerTest, AFailingTaskIsLoggedAtMostOnceASecondWhileEverythingElseRuns) {
  auto older = MakeProbe("older", &journal);
  auto failing = MakeProbe("failing", &journal);
  auto newer = MakeProbe("newer", &journal);
  manager.Add(older, true);
  manager.Add(failing, true);
  manager.Add(newer, true);
  manager.AddTutorial(MakeProbe("tutorial", &journal));
  // Set after the tasks are added with skipFrame. An exception inside Add would reach this test
  // instead of being caught by the pass.
  failing->throws = true;

  manager.Update();
  EXPECT_EQ(journal, (Journal{"newer", "failing", "older", "tutorial"}));
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            (std::vector<std::string>{"TaskManager.Update: task <Probe> failed: failing broke"}));

  // Ten retries plus the pass above make the 11 updates expected below. These frames together must
  // stay under one second of pumped time, or a second log line would be due.
  for (int frame = 0; frame < 10; ++frame) {
    pump.Step();
    manager.Update();
  }
  EXPECT_EQ(failing->updates, 11) << "it stays queued and is retried every frame";
  EXPECT_EQ(older->updates, 11);
  EXPECT_EQ(log.Texts(platform::LogType::Error).size(), 1u) << "no log line every frame";

  // A full second on top of the ten frames puts the next failure past the logging interval.
  pump.StepSeconds(1.0);
  manager.Update();
  EXPECT_EQ(log.Texts(platform::LogType::Error).size(), 2u) << "a second later it is logged again";
  EXPECT_EQ(manager.Count(), 3);
}

TEST_F(TaskManagerTest, ANullOrFailingAddIsNotQueued) {
  manager.Add(nullptr);
  manager.Schedule(nullptr);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"added null task"})) << "Schedule(null) is silent";

  auto failing = MakeProbe("failing", &journal);
  failing->throws = true;
  // A pass catches and logs a failing task, but Add does neither: the exception goes to the
  // caller, and the task is left out of the queue.
  EXPECT_THROW(manager.Add(failing), std::runtime_error) << "Add's first update reaches its caller";
  EXPECT_EQ(manager.Count(), 0);
}

TEST_F(TaskManagerTest, AScheduleDuringAPassWaitsForItsEndAndRunsInTheNextPass) {
  auto scheduled = MakeProbe("scheduled", nullptr, 1);
  std::promise<void> inPass;
  std::atomic<bool> returned{false};
  // The thread waits for the promise, so its Schedule call falls inside the running pass and not
  // before it.
  std::thread socket([&] {
    inPass.get_future().wait();
    manager.Schedule(scheduled);
    returned = true;
  });
  auto blocker = MakeProbe("blocker", nullptr, 1);
  bool returnedDuringPass = false;
  // The action may run only once, since a second set_value on the same promise would throw. The
  // probe is done after one update, which ensures that.
  blocker->action = [&] {
    inPass.set_value();
    // The pause gives the other thread time to get through Schedule if nothing holds it back. In
    // that case returned would already be true when it is read on the next line.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    returnedDuringPass = returned;
  };
  manager.Add(blocker, true);

  manager.Update();
  // Joined before the checks, so Schedule has certainly finished and the task is waiting for the
  // second pass.
  socket.join();
  EXPECT_FALSE(returnedDuringPass) << "Schedule holds off until the pass releases the queue";
  EXPECT_EQ(scheduled->updates, 0) << "never half way through a pass";
  manager.Update();
  EXPECT_EQ(scheduled->updates, 1);
  EXPECT_EQ(manager.Count(), 0);
}

TEST_F(TaskManagerTest, SchedulingFromAnotherThreadWhileTasksAddTasksLosesNothing) {
  constexpr int kScheduled = 3000;
  std::vector<std::shared_ptr<Probe>> pushed;
  std::vector<std::shared_ptr<Probe>> added;
  // Both vectors are filled before the second thread starts and are not resized afterwards, so
  // both threads can read them without a lock.
  for (int i = 0; i < kScheduled; ++i) {
    pushed.push_back(MakeProbe("pushed", nullptr, 2));
    added.push_back(MakeProbe("added", nullptr, 2));
    // Each pushed task adds one more from inside its first update.
    pushed.back()->action = [this, &pushed, &added, i] {
      // The condition makes each pushed task add its partner exactly once, although it is updated
      // twice. The partner gets its first update inside this Add and its second in a later pass.
      if (pushed[i]->updates == 1) manager.Add(added[i]);
    };
  }
  std::atomic<bool> allScheduled{false};
  std::thread socket([&] {
    for (const auto& task : pushed) manager.Schedule(task);
    allScheduled = true;
  });
  // An empty queue alone proves nothing, as the manager may simply have caught up while the other
  // thread is still scheduling. The loop therefore also asks for allScheduled and for every probe
  // to have had its two updates.
  auto allDone = [&] {
    for (int i = 0; i < kScheduled; ++i) {
      if (pushed[i]->updates < 2 || added[i]->updates < 2) return false;
    }
    return true;
  };
  // Bounded by time, not by passes: on a loaded machine the other thread may start late.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && !(allScheduled && manager.Count() == 0 && allDone())) {
    manager.Update();
  }
  socket.join();
  // One more pass after the join picks up a task that arrived late. If all are finished already,
  // it must change nothing.
  manager.Update();
  for (int i = 0; i < kScheduled; ++i) {
    // Exactly 2: a lower count means a lost task, a higher one a task updated again after it was
    // done.
    ASSERT_EQ(pushed[i]->updates, 2) << "pushed task " << i;
    ASSERT_EQ(added[i]->updates, 2) << "added task " << i;
  }
  EXPECT_EQ(manager.Count(), 0);
}

TEST_F(TaskManagerTest, ADriverKeyIsHeldOnceAndUnregisteringIgnoresTheTask) {
  auto first = MakeProbe("first", nullptr);
  auto second = MakeProbe("second", nullptr);
  EXPECT_TRUE(manager.RegisterDriverSafe("hint.1", first));
  // The first holder keeps the key; the refused call returns false and logs the task that came
  // second.
  EXPECT_FALSE(manager.RegisterDriverSafe("hint.1", second));
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "TaskManager.RegisterDriverSafe: trying to register duplicate driver 'hint.1': Probe second"}));
  EXPECT_TRUE(manager.IsRegistered("hint.1"));
  // The key alone decides. The task passed here is second, which was never registered, and the
  // entry is still removed.
  manager.UnRegisterDriver("hint.1", second);
  EXPECT_FALSE(manager.IsRegistered("hint.1")) << "the first driver leaves, whatever task is named";
  // Removing a key that is not held is simply ignored.
  manager.UnRegisterDriver("missing", first);
  EXPECT_TRUE(manager.RegisterDriverSafe("a", first));
  manager.ClearDrivers();
  EXPECT_FALSE(manager.IsRegistered("a"));
}

TEST_F(TaskManagerTest, OwnerDrivenUpdatesRunTheOwnersTasksAndDropFinishedOnes) {
  auto list = std::make_shared<std::vector<std::shared_ptr<Probe>>>();
  list->push_back(MakeProbe("A", &journal, 2));
  list->push_back(MakeProbe("B", &journal, 1));
  list->push_back(MakeProbe("C", &journal));
  manager.Update(list);
  // The owner's list is walked from the back. B is done at once and leaves; A needs two updates
  // and leaves in the next call; C remains. The sizes therefore go from 3 to 2 to 1.
  EXPECT_EQ(journal, (Journal{"C", "B", "A"}));
  ASSERT_EQ(list->size(), 2u);
  manager.Update(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0]->name, "C");
  // The typed empty pointer selects the list overload, which must accept a missing list.
  manager.Update(std::shared_ptr<std::vector<std::shared_ptr<Probe>>>());  // nothing to do

  EXPECT_TRUE(manager.Update(std::shared_ptr<Probe>())) << "no task: nothing left to do";
  // The two calls treat null differently: Update reports that nothing is left to do, while IsDone
  // does not call a missing task done.
  EXPECT_FALSE(manager.IsDone(std::shared_ptr<Probe>()));
  auto timer = MakeProbe("timer", nullptr, 2);
  EXPECT_FALSE(manager.Update(timer));
  EXPECT_TRUE(manager.Update(timer));
  EXPECT_TRUE(manager.IsDone(MakeProbe("once", nullptr, 1)));
  EXPECT_EQ(manager.Count(), 0) << "owner-driven tasks never enter the queue";
}

TEST_F(TaskManagerTest, TheDebugSwitchesLogAddsAndCompletionsOnlyWhenOn) {
  manager.Add(std::make_shared<TaskOk>());
  EXPECT_EQ(log.Count(), 0u) << "no developer-switch table: the switches are off, silently";

  // The slots are emptied first so that the AppService created below can take its place as the
  // current one.
  Engine::ResetSingletonSlots();
  testing_support::TempDir assets;
  assets.Write("Debug.json", R"({"debugTaskAdd": true, "debugTaskDone": true})");
  // Cached tables are dropped before the new root is set, so that Debug is loaded from the
  // temporary directory.
  AssetTables::Clear();
  platform::Resources::SetRoot(assets.path());
  auto* hub = platform::GameObject::Create("Hub")->AddComponent<AppService>();
  hub->_debug = AssetTables::Load<SO_Debug>("Debug");
  ASSERT_NE(hub->_debug, nullptr);

  manager.Add(std::make_shared<TaskOk>());
  // The first update, inside Add, leaves the probe running, and the pass finishes it. This
  // exercises the second completion message: "task type<...>" is logged for a task done in Add,
  // "task <...>" for one done in a pass.
  auto process = MakeProbe("p", nullptr, 2);
  manager.Add(process);
  manager.Update();
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"TaskManager.Add: TaskOk",
                                                   "<color=green>task type<TaskOk> completed</color>",
                                                   "TaskManager.Add: Probe p",
                                                   "<color=green>task <Probe p> completed</color>"}));
  // The tables, the root and the slots are process-wide, so they are put back before the temporary
  // directory disappears at the end of the scope.
  AssetTables::Clear();
  platform::Resources::SetRoot({});
  Engine::ResetSingletonSlots();
}

TEST(TaskManagerUpdaterTest, OneUpdaterRunsOnePassPerFrameAcrossSceneLoads) {
  testing_support::FramePump pump;
  LogCapture log;
  Engine::ResetSingletonSlots();
  The::ResetForTesting();
  auto probe = MakeProbe("queued", nullptr);
  // The updater drives the shared manager, so the probe goes there and not into a local one.
  // skipFrame keeps its count at 0 until the first frame.
  The::taskManager().Add(probe, true);

  platform::GameObject::Create("Updater")->AddComponent<TaskManagerUpdater>();
  auto* second = platform::GameObject::Create("Another")->AddComponent<TaskManagerUpdater>();
  // Three frames with one active updater give 3 updates; two active ones would give 6.
  pump.Step(3);
  EXPECT_EQ(probe->updates, 3) << "the second updater removed itself";
  EXPECT_EQ(platform::Object::FindObjectsOfType<TaskManagerUpdater>().size(), 1u);
  (void)second;

  Engine::ResetSingletonSlots();
  The::ResetForTesting();
}

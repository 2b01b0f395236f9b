// Routines on the fake clock: when each awaitable resumes, nesting, stopping, and failure.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "tests/platform/CoreTestComponents.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::GameObject;
using platform::Routine;

// Records on which frame each step ran; a guard in the frame notes when the frame is freed.
struct Trace {
  std::vector<std::string> steps;
  bool frameFreed = false;
  void Note(const std::string& what) {
    steps.push_back(what + "@" + std::to_string(platform::Time::frameCount()));
  }
};

// Lives as a local inside a routine's body, so its destructor runs when the body is left or the
// suspended frame is destroyed. The trace it points to has to outlive the routine.
struct FreeGuard {
  Trace* trace;
  ~FreeGuard() { trace->frameFreed = true; }
};

// Frames last 0.1 s, which the expected frame numbers in the tests are worked out from. The host
// is a raw pointer, so a test that resets the runtime has to create a new one.
class Routines : public ::testing::Test {
 protected:
  Routines() : pump(0.1) { host = GameObject::Create("Host")->AddComponent<core_test::Plain>(); }
  testing_support::FramePump pump;
  core_test::Plain* host = nullptr;
  Trace trace;
};

// The function is taken by value and so is kept in the coroutine frame, while the trace is a
// reference that must outlive it. The inner routine is created only when this one runs, after
// "begin" is noted.
Routine WaitThen(Trace& t, std::function<Routine()> wait) {
  t.Note("begin");
  co_await wait();
  t.Note("end");
}

// With n = 0 it ends without suspending.
Routine Frames(int n) {
  for (int i = 0; i < n; ++i) co_await platform::NextFrame{};
}

Routine GameSeconds(double s) {
  co_await platform::WaitForSeconds(s);
}
Routine RealSeconds(double s) {
  co_await platform::WaitForSecondsRealtime(s);
}

TEST_F(Routines, TheFirstStepRunsInsideStartAndEachWaitResumesOnTheExpectedFrame) {
  struct Case {
    const char* label;
    float timeScale;
    std::function<Routine()> wait;
    int endFrame;  // frame of the step after the wait; 0: not within 20 frames
  };
  // Game time grows by 0.1 s times the scale per frame. For 0.25 s at scale 1 the third frame is
  // the first to reach it (0.3 s); at scale 0.5 it takes five frames of 0.05 s; at scale 0 it is
  // never reached.
  const Case cases[] = {
      {"next frame", 1.0f, [] { return Frames(1); }, 1},
      {"three frames", 1.0f, [] { return Frames(3); }, 3},
      {"0.25 s of game time at 0.1 s frames", 1.0f, [] { return GameSeconds(0.25); }, 3},
      {"zero seconds still waits a frame", 1.0f, [] { return GameSeconds(0.0); }, 1},
      {"game time at half speed", 0.5f, [] { return GameSeconds(0.25); }, 5},
      {"game time is paused at time scale 0", 0.0f, [] { return GameSeconds(0.1); }, 0},
      {"real time ignores the time scale", 0.0f, [] { return RealSeconds(0.25); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Puts the frame count back to 0, which "begin@0" relies on in each pass. The host from the
    // pass before is replaced along with it.
    platform::Runtime::Reset();
    host = GameObject::Create("Host")->AddComponent<core_test::Plain>();
    platform::Time::SetTimeScale(c.timeScale);
    Trace t;
    host->StartCoroutine(WaitThen(t, c.wait));
    // Checked before any frame is pumped: the first step has to run inside StartCoroutine itself.
    EXPECT_EQ(t.steps, std::vector<std::string>{"begin@0"});
    pump.Step(20);
    if (c.endFrame == 0)
      EXPECT_EQ(t.steps.size(), 1u);
    else
      EXPECT_EQ(t.steps, (std::vector<std::string>{"begin@0", "end@" + std::to_string(c.endFrame)}));
  }
}

TEST_F(Routines, PredicatesAreCheckedFromTheNextFrameOn) {
  int counter = 0;
  // The lambdas in these tests are held in named variables because a coroutine lambda reaches its
  // captures through the closure object, not through a copy in its frame. A closure that died
  // after the call would leave the routine with dangling captures.
  auto until = [&]() -> Routine {
    co_await platform::WaitUntil([&] { return counter >= 3; });
    trace.Note("until");
  };
  auto whileLow = [&]() -> Routine {
    co_await platform::WaitWhile([&] { return counter < 2; });
    trace.Note("while");
  };
  auto alreadyTrue = [&]() -> Routine {
    co_await platform::WaitUntil([] { return true; });
    trace.Note("already");
  };
  host->StartCoroutine(until());
  host->StartCoroutine(whileLow());
  host->StartCoroutine(alreadyTrue());
  EXPECT_TRUE(trace.steps.empty());
  for (int i = 0; i < 4; ++i) {
    // Raised before the step, so in frame n the predicates see counter == n: WaitWhile lets go at
    // 2 and WaitUntil at 3. The predicate that is true from the start still costs one frame.
    ++counter;
    pump.Step();
  }
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"already@1", "while@2", "until@3"}));
}

TEST_F(Routines, ANestedRoutineRunsAtOnceAndItsParentContinuesWhenItEnds) {
  auto child = [&](int frames) -> Routine {
    trace.Note("child begin");
    for (int i = 0; i < frames; ++i) co_await platform::NextFrame{};
    trace.Note("child end");
  };
  auto parent = [&]() -> Routine {
    trace.Note("parent begin");
    co_await child(2);
    trace.Note("parent middle");
    co_await child(0);  // ends within its first step: the parent goes straight on
    trace.Note("parent end");
  };
  platform::RoutineHandle handle = host->StartCoroutine(parent());
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent begin@0", "child begin@0"}));
  EXPECT_TRUE(handle.IsRunning());
  pump.Step(3);
  // The child ends in frame 2 and the parent goes on within that same frame, so the hand-over adds
  // no frame of its own.
  EXPECT_EQ(trace.steps,
            (std::vector<std::string>{"parent begin@0", "child begin@0", "child end@2", "parent middle@2",
                                      "child begin@2", "child end@2", "parent end@2"}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, AwaitingAStartedRoutineWaitsForItsEnd) {
  platform::RoutineHandle worker = host->StartCoroutine(Frames(2));
  auto waiter = [&]() -> Routine {
    // Awaits the handle of a routine that already runs by itself, unlike a nested routine, which
    // the await starts. The waiter resumes in frame 2, the frame in which the worker ends.
    co_await worker;
    trace.Note("worker done");
  };
  host->StartCoroutine(waiter());
  pump.Step(3);
  EXPECT_EQ(trace.steps, std::vector<std::string>{"worker done@2"});
}

TEST_F(Routines, DestroyingOrDeactivatingTheHostStopsItsRoutinesSilently) {
  struct Case {
    const char* label;
    std::function<void(GameObject*)> end;
  };
  const Case cases[] = {
      {"destroyed at frame end", [](GameObject* o) { platform::Object::Destroy(o); }},
      {"destroyed now", [](GameObject* o) { platform::Object::DestroyImmediate(o); }},
      {"deactivated", [](GameObject* o) { o->SetActive(false); }},
      {"a parent deactivated",
       [](GameObject* o) { o->transform()->parent()->gameObject()->SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    platform::Runtime::Reset();
    testing_support::LogCapture log;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* object = GameObject::Create("Host");
    // The parent is there for the last case, where the host's own active flag is untouched and
    // only its parent is switched off.
    object->transform()->SetParent(parent->transform());
    auto* component = object->AddComponent<core_test::Plain>();
    Trace t;
    auto body = [&t]() -> Routine {
      FreeGuard guard{&t};
      while (true) {
        co_await platform::WaitForSeconds(0.15);
        t.Note("tick");
      }
    };
    platform::RoutineHandle handle = component->StartCoroutine(body());
    pump.Step(2);
    // A wait of 0.15 s ends in frame 2, at 0.2 s.
    EXPECT_EQ(t.steps, std::vector<std::string>{"tick@2"});
    c.end(object);
    // The next tick would be due in frame 4, so five more frames would show a routine that is
    // still alive. They also give the deferred Destroy its frame end before the guard is checked.
    pump.Step(5);
    EXPECT_EQ(t.steps, std::vector<std::string>{"tick@2"});
    EXPECT_TRUE(t.frameFreed);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.Count(), 0u);
  }
}

TEST_F(Routines, ARoutineMayDestroyItsOwnHostAndStopsThere) {
  auto body = [&]() -> Routine {
    FreeGuard guard{&trace};
    co_await platform::NextFrame{};
    // The host dies while its routine is executing, so the frame cannot be freed here; it has to
    // last until the routine suspends again.
    platform::Object::DestroyImmediate(host->gameObject());
    trace.Note("after destroy");  // the step finishes; nothing after the next wait runs
    co_await platform::NextFrame{};
    trace.Note("never");
  };
  host->StartCoroutine(body());
  pump.Step(3);
  EXPECT_EQ(trace.steps, std::vector<std::string>{"after destroy@1"});
  EXPECT_TRUE(trace.frameFreed);
}

TEST_F(Routines, StopByHandleStopAllAndRestartAreIndependent) {
  // The name is taken by value, so each ticker owns its copy for as long as it runs.
  auto ticker = [&](std::string name) -> Routine {
    while (true) {
      co_await platform::NextFrame{};
      trace.Note(name);
    }
  };
  platform::RoutineHandle a = host->StartCoroutine(ticker("a"));
  host->StartCoroutine(ticker("b"));
  pump.Step();
  host->StopCoroutine(a);
  pump.Step();
  host->StopAllCoroutines();
  pump.Step();
  host->StartCoroutine(ticker("c"));
  pump.Step();
  // Stopping a leaves b running in frame 2, and frame 3 has no routine at all. Then c starts after
  // frame 3, runs up to its first wait and notes itself in frame 4, so StopAllCoroutines does not
  // bar later starts.
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"a@1", "b@1", "b@2", "c@4"}));
}

TEST_F(Routines, AnEscapingExceptionIsLoggedAndEndsTheChain) {
  testing_support::LogCapture log;
  auto failing = [&]() -> Routine {
    co_await platform::NextFrame{};
    throw std::runtime_error("bad step");
  };
  auto outer = [&]() -> Routine {
    FreeGuard guard{&trace};
    co_await failing();
    trace.Note("never");
  };
  platform::RoutineHandle handle = host->StartCoroutine(outer());
  pump.Step(2);
  EXPECT_TRUE(trace.steps.empty());
  EXPECT_TRUE(trace.frameFreed);
  EXPECT_FALSE(handle.IsRunning());
  // One error for the two routines in the chain, not one for each, and it carries the exception's
  // own text.
  ASSERT_EQ(log.Texts(platform::LogType::Error).size(), 1u);
  EXPECT_NE(log.Texts(platform::LogType::Error)[0].find("bad step"), std::string::npos);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
  testing_support::LogCapture log;
  host->gameObject()->SetActive(false);
  // The refusal comes before the first step, so not even "begin" is noted, and the caller gets a
  // handle that is not valid.
  platform::RoutineHandle handle = host->StartCoroutine(WaitThen(trace, [] { return Frames(1); }));
  EXPECT_FALSE(handle.valid());
  EXPECT_TRUE(trace.steps.empty());
  EXPECT_TRUE(log.Contains("inactive"));
}

}  // namespace

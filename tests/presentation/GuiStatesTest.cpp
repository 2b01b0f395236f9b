// GUI states: the one shared input controller, its re-pointing and clearing, the error of a state that
// skipped the base initialisation, a press that outlives its state, and the army-selected listener.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityGuiStates.h"
#include "city/GuiStateChangeListenerArmySelected.h"
#include "data/events/EventManager.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "presentation/input/InputController.h"
#include "presentation/states/GuiStateChangeListener.h"
#include "presentation/views/ViewManager.h"
#include "tests/presentation/GestureRecorder.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "worldmap/WorldMapView.h"

using platform::InputEvents;
using presentation_test::GestureRecorder;

namespace {

// Drives GUI states with simulated input and compares the gestures they record, the errors logged
// and the actions their listener runs. One input controller is shared by all states through
// GuiState: the base OnInit creates it or points it at the new state, and Update needs it. Because
// it is static, as are the input and the state-changed event, the fixture resets them around each
// test. Input takes effect in a fixed order: queue the events, call BeginFrame, then update the
// state. This class leaves the base OnInit out, so no controller gets made.
class SkipsBaseInit : public GuiState {
 public:
  ENGINE_TYPE_NAME(SkipsBaseInit)
  bool debug() const override { return false; }
  void OnInit() override {}
};

// Adds nothing to its base; it exists to show that the listener accepts derived states and not
// just the exact type.
class ArmyPathState : public GuiStateCityArmySelected {
 public:
  ENGINE_TYPE_NAME(ArmyPathState)
};

class GuiStates : public ::testing::Test {
 protected:
  // A controller left by an earlier test would break the check that none exists before the first
  // OnInit, so everything shared is cleared here too.
  GuiStates() {
    The::ResetForTesting();
    GuiState::ResetInputControllerForTesting();
    platform::Input::Reset();
  }
  ~GuiStates() override {
    platform::Input::Reset();
    // The event outlives the test, so a listener left behind would still be called by later tests.
    EventManager::OnGuiStateChanged().RemoveAllForTesting();
    GuiState::ResetInputControllerForTesting();
    The::ResetForTesting();
  }

  testing_support::FramePump pump;
  testing_support::LogCapture log;
};

}  // namespace

TEST_F(GuiStates, OneSharedControllerIsMadeByTheFirstInitAndRepointedByEachLaterOne) {
  EXPECT_EQ(GuiState::inputController(), nullptr);
  auto a = std::make_shared<GestureRecorder>();
  auto b = std::make_shared<GestureRecorder>();
  a->OnInit();
  InputController* shared = GuiState::inputController();
  ASSERT_NE(shared, nullptr);
  // The controller holds its handler weakly, hence the lock. The test's own pointers keep both
  // states alive, so an empty handler later on means it was cleared, not that the state died.
  EXPECT_EQ(shared->handler.lock(), a);
  b->OnInit();
  EXPECT_EQ(GuiState::inputController(), shared) << "never replaced";
  EXPECT_EQ(shared->handler.lock(), b);
  // The handler is b at this moment, yet releasing a clears it: the release does not check whose
  // handler it is.
  a->OnRelease();
  EXPECT_EQ(shared->handler.lock(), nullptr) << "any release clears the handler";
  EXPECT_EQ(GuiState::inputController(), shared) << "the controller stays";

  EXPECT_EQ(a->GetContext(), nullptr) << "a state without a selection reports no context";
  EXPECT_TRUE(a->IsInputAllowed());
}

TEST_F(GuiStates, UpdateWithoutAControllerLogsEveryFrame) {
  auto state = std::make_shared<SkipsBaseInit>();
  state->OnInit();
  // There is no controller to work with, but Update logs and returns, so the second call can run
  // and log the same error again.
  state->Update();
  state->Update();
  const std::string error = "inputController is null; did you forget to call base.OnInit()?";
  // Compares the whole list of errors, so an additional error of another kind would fail as well.
  EXPECT_EQ(log.Texts(platform::LogType::Error), (std::vector<std::string>{error, error}));
}

TEST_F(GuiStates, APressBegunInOneStateEndsInTheNext) {
  auto first = std::make_shared<GestureRecorder>();
  auto second = std::make_shared<GestureRecorder>();
  auto* view = platform::GameObject::Create("View")->AddComponent<WorldMapView>();
  // The test never calls OnInit on its states itself; the gestures arrive because setting the
  // state on the view makes it the one that receives input.
  view->SetGuiState(first);

  InputEvents::MoveMouse({300, 300});
  InputEvents::PressMouseButton(0);
  platform::Input::BeginFrame();
  view->guiState()->Update();
  // The press is followed at once by the question whether it may become a drag, and only the first
  // state is asked.
  EXPECT_EQ(first->Take(), (std::vector<std::string>{"PointerDown(300,300)", "CanDrag(300,300)"}));

  // The state changes while the button is still held down, with no release in between.
  view->SetGuiState(second);
  // 20 pixels to the right of the press at 300, which gives the "d20,0" in the expected drag.
  InputEvents::MoveMouse({320, 300});
  platform::Input::BeginFrame();
  view->guiState()->Update();
  InputEvents::ReleaseMouseButton(0);
  platform::Input::BeginFrame();
  view->guiState()->Update();
  // The earlier Take emptied this record, so anything in it now would have arrived after the
  // switch.
  EXPECT_TRUE(first->Take().empty());
  // No PointerDown or CanDrag appears: the press belongs to the shared controller, not to the
  // state, and is not started anew.
  EXPECT_EQ(second->Take(), (std::vector<std::string>{"Drag(320,300 d20,0)", "DragRelease(320,300)"}))
      << "the drag the first state allowed goes on in the second";
}

TEST_F(GuiStates, TheArmySelectedListenerActivatesForThatStateAndItsDescendants) {
  auto* listener =
      platform::GameObject::Create("Listener")->AddComponent<GuiStateChangeListenerArmySelected>();
  std::vector<std::string> actions;
  listener->_onActivate = [&actions] { actions.push_back("activate"); };
  listener->_onDeactivate = [&actions] { actions.push_back("deactivate"); };

  // The two army states activate. GuiStateCity, which is neither that state nor derived from it,
  // deactivates, and so does having no state at all.
  const struct {
    std::shared_ptr<GuiState> state;
    const char* action;
  } cases[] = {
      {std::make_shared<GuiStateCityArmySelected>(), "activate"},
      {std::make_shared<ArmyPathState>(), "activate"},
      {std::make_shared<GuiStateCity>(), "deactivate"},
      {nullptr, "deactivate"},
  };
  for (const auto& c : cases) {
    actions.clear();
    EventManager::OnGuiStateChanged().Trigger(c.state);
    // The action is there as soon as Trigger returns, and the exact comparison shows that it ran
    // once and that the opposite action did not run.
    EXPECT_EQ(actions, (std::vector<std::string>{c.action})) << (c.state ? c.state->ToString() : "none");
  }

  actions.clear();
  listener->_onActivate = nullptr;
  EventManager::OnGuiStateChanged().Trigger(std::make_shared<GuiStateCityArmySelected>());
  EXPECT_TRUE(actions.empty()) << "an unset action is skipped";

  // Destroyed at once rather than at the end of a frame, so the very next Trigger already finds no
  // listener and the count is zero.
  platform::Object::DestroyImmediate(listener->gameObject());
  EventManager::OnGuiStateChanged().Trigger(nullptr);
  EXPECT_TRUE(actions.empty()) << "a destroyed listener hears nothing";
  EXPECT_EQ(EventManager::OnGuiStateChanged().Count(), 0u);
}

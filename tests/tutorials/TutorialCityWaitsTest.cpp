// The host's city waits: finding a building within a time (level strictly below the maximum), the
// level-up predicate, the building highlight and the camera move.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/core/Object.h"
#include "city/MoveCamOverMap.h"
#include "tests/tutorials/TutorialCityFixture.h"

namespace {

using tutorial_test::TutorialCityTest;
using Tutorials::TutorialCallId;

// Starts the host's city waits as routines and checks their result, their log lines and the moment
// they end. A wait with nothing to wait for ends inside Start, which is why many checks come
// before any step of the pump. Buildings are handed over through a shared reference that the
// search fills and the level-up predicate reads. Several tests take away the current view to show
// that the waits then do nothing.
class TutorialCityWaitsTest : public TutorialCityTest {};

// The castle has level 1 and the limit is exclusive: a limit of 1 rejects it and 2 accepts it. The
// log line appears exactly when the reference stays empty.
TEST_F(TutorialCityWaitsTest, GetBuildingFindsTheKindBelowTheLevelWithinTheTime) {
  struct Case {
    const char* name;
    const char* kind;
    int maxLevel;
    float timeWait;
    bool found;
  };
  for (const Case& c : {
           Case{"any level", "CASTLE", INT_MAX, 0.0f, true},
           Case{"level 1 is not below 1", "CASTLE", 1, 0.0f, false},
           Case{"level 1 is below 2", "CASTLE", 2, 0.0f, true},
           Case{"another kind", "foodfarm", INT_MAX, 0.0f, false},
       }) {
    // Lines from an earlier case would otherwise still be found and spoil the check for a missing
    // line.
    log.Clear();
    auto found = NewReference();
    platform::RoutineHandle wait = Start(host->WaitGetBuilding(TutorialCallId("Get"), c.kind, found, c.timeWait, c.maxLevel));
    EXPECT_FALSE(wait.IsRunning()) << c.name << ": a time of 0 tries once";
    EXPECT_EQ(found->value.get() != nullptr, c.found) << c.name;
    EXPECT_EQ(log.Contains("WaitGetBuilding: no building with type '" + std::string(c.kind) + "'"), !c.found) << c.name;
  }
}

TEST_F(TutorialCityWaitsTest, GetBuildingPollsUntilTheBuildingAppearsOrTheTimeIsOver) {
  auto found = NewReference();
  platform::RoutineHandle wait = Start(host->WaitGetBuilding(TutorialCallId("Get"), "foodfarm", found, 8.0f, INT_MAX));
  pump.StepSeconds(0.5);
  EXPECT_TRUE(wait.IsRunning());
  CityObjectBuilding* farm = AddBuilding(5, "foodfarm", 5, 5, 1);
  ASSERT_NE(farm, nullptr);
  // The farm appears 0.5 s into the wait and must be noticed within another 0.1 s, long before the
  // 8 s are over.
  pump.StepSeconds(0.1);
  EXPECT_FALSE(wait.IsRunning()) << "found on a later poll";
  EXPECT_EQ(found->value.get(), farm);
  EXPECT_FALSE(log.Contains("no building"));

  auto none = NewReference();
  platform::RoutineHandle never = Start(host->WaitGetBuilding(TutorialCallId("Get"), "wall", none, 8.0f, INT_MAX));
  // The two steps bracket the limit: still waiting at 7.9 s, over by 8.1 s.
  pump.StepSeconds(7.9);
  EXPECT_TRUE(never.IsRunning());
  pump.StepSeconds(0.2);
  EXPECT_FALSE(never.IsRunning());
  EXPECT_EQ(none->value.get(), nullptr);
  // The number is 2 because the fixture resets the id counter and this is the second call id the
  // test makes.
  EXPECT_TRUE(log.Contains("Tutorial[#2 Get]\t WaitGetBuilding: no building with type 'wall'")) << log.Texts().back();
}

TEST_F(TutorialCityWaitsTest, GetBuildingOutsideTheCityLeavesTheReferenceEmptyWithoutAnError) {
  The::viewManager().UnsetCurrentView(view);
  auto found = NewReference();
  // The same call inside the city would log a missing building; without a city view it ends
  // silently, so an empty reference alone does not mean that an error was logged.
  Start(host->WaitGetBuilding(TutorialCallId("Get"), "CASTLE", found, 0.0f, INT_MAX));
  EXPECT_EQ(found->value.get(), nullptr);
  EXPECT_FALSE(log.Contains("WaitGetBuilding"));
}

TEST_F(TutorialCityWaitsTest, TheLevelUpPredicateHoldsUntilExactlyOneLevelMore) {
  enum class Change { OneLevel, TwoLevels, ObjectGone, ModelGone };
  struct Case {
    const char* name;
    Change change;
    bool stillWanted;
    const char* line;
  };
  std::int64_t id = 20;
  for (const Case& c : {
           Case{"one level up", Change::OneLevel, false, "stop: level 3"},
           Case{"two levels at once", Change::TwoLevels, true, nullptr},
           Case{"the object is gone", Change::ObjectGone, false, "stop: no building"},
           Case{"the model is gone", Change::ModelGone, false, "stop: no model"},
       }) {
    log.Clear();
    ++id;
    // The ids 21 to 24 give x = 2, 4, 6 and 8 in row 6, so each case gets a farm on a cell of its
    // own.
    CityObjectBuilding* farm = AddBuilding(id, "foodfarm", 2 * static_cast<int>(id - 20), 6, 2);
    ASSERT_NE(farm, nullptr) << c.name;
    auto ref = NewReference();
    ref->value = farm;
    // The predicate is made while the farm has level 2, so its goal is exactly level 3.
    Tutorials::FuncContinue wanted = host->GetFuncContinueForBuildingLevelUp(TutorialCallId("Up"), ref);
    ASSERT_TRUE(wanted) << c.name;
    EXPECT_TRUE(wanted()) << c.name << ": unchanged";
    // Held separately so that the model can still be changed or unregistered whatever happens to
    // the farm's object.
    std::shared_ptr<CityBuildingModel> model = farm->model();
    switch (c.change) {
      case Change::OneLevel: model->level = 3; break;
      // Level 4 passes over the goal of 3. The comparison is for equality, so the predicate stays
      // true and logs no stop.
      case Change::TwoLevels: model->level = 4; break;
      case Change::ObjectGone: platform::Object::DestroyImmediate(farm->gameObject()); break;
      // The model itself lives on in the local pointer; what counts for the predicate is that it
      // is no longer registered.
      case Change::ModelGone: model->UnregisterModel(ModelRegisterKind::ReceivedFromServer); break;
    }
    EXPECT_EQ(wanted(), c.stillWanted) << c.name;
    if (c.line != nullptr) {
      EXPECT_TRUE(log.Contains(c.line)) << c.name;
    } else {
      EXPECT_FALSE(log.Contains("stop:")) << c.name;
    }
  }

  // A building without a registered model gives no predicate.
  CityObjectBuilding* castle = view->GetBuilding("CASTLE", INT_MAX);
  castle->model()->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  auto ref = NewReference();
  ref->value = castle;
  // The predicate is asked for only if the castle's object still exists after its model was
  // unregistered.
  if (ref->value.get() != nullptr) {
    EXPECT_FALSE(host->GetFuncContinueForBuildingLevelUp(TutorialCallId("Up"), ref));
  }
}

TEST_F(TutorialCityWaitsTest, TheLevelUpPredicateClosesThePopupsWhenItStops) {
  CityObjectBuilding* farm = AddBuilding(30, "foodfarm", 5, 5, 1);
  auto ref = NewReference();
  ref->value = farm;
  Tutorials::FuncContinue wanted = host->GetFuncContinueForBuildingLevelUp(TutorialCallId("Up"), ref);
  int closed = 0;
  Subscription subscription = EventManager::OnRequireToCloseUI().Subscribe(this, {this, [&closed] { ++closed; }});
  // Asking while the level is unchanged must have no side effect; only the call that returns false
  // asks for the popups to close.
  EXPECT_TRUE(wanted());
  EXPECT_EQ(closed, 0);
  farm->model()->level = 2;
  EXPECT_FALSE(wanted());
  EXPECT_EQ(closed, 1);
  // The handler refers to a local counter, so it has to be removed before the test returns.
  EventManager::OnRequireToCloseUI().UnSubscribe(this, subscription);
}

TEST_F(TutorialCityWaitsTest, TheCameraHeadsForThePointWithTheScreenOffset) {
  MoveCamOverMap* mover = view->uiMoveCamOverMap.get();
  ASSERT_NE(mover, nullptr);
  const platform::Vector3 point(4.0f, 0.0f, 3.0f);
  // Cleared first, so that a true value afterwards can come only from the call under test.
  mover->moveToTarget = false;
  platform::RoutineHandle move = Start(host->WaitMoveCamera(point));
  EXPECT_FALSE(move.IsRunning()) << "ends in the same step";
  ASSERT_TRUE(mover->moveToTarget);
  // Copied before the mover is used again, since the next MoveTo overwrites it.
  const platform::Vector3 target = mover->moveTarget;
  // The expected target comes from the mover itself, called with the offset added: (4, 0, 3)
  // becomes (5, 0, 3.7). Whatever MoveTo does to a point then applies to both sides of the
  // comparison.
  mover->MoveTo(point + platform::Vector3(1.0f, 0.0f, 0.7f));
  EXPECT_NEAR(target.x, mover->moveTarget.x, 1e-4);
  EXPECT_NEAR(target.z, mover->moveTarget.z, 1e-4);

  The::viewManager().UnsetCurrentView(view);
  mover->moveToTarget = false;
  Start(host->WaitMoveCamera(point));
  EXPECT_FALSE(mover->moveToTarget) << "no city view, no move";
}

TEST_F(TutorialCityWaitsTest, TheBuildingHighlightLiftsTheBuildingUntilItsClick) {
  CityObjectBuilding* castle = view->GetBuilding("CASTLE", INT_MAX);
  ASSERT_NE(castle, nullptr);
  platform::RoutineHandle wait = Start(host->WaitHighlightBuilding(TutorialCallId("Hl"), castle, {}));
  // Focus, layer and camera target are all set during Start, before the first step.
  EXPECT_EQ(Focused(), castle->gameObject()->name());
  EXPECT_EQ(castle->gameObject()->layer(), LayerManager::LayerHighlighted);
  EXPECT_TRUE(view->uiMoveCamOverMap->moveToTarget) << "the camera heads for it";
  Signal("foodfarm.click");
  pump.Step(2);
  EXPECT_TRUE(wait.IsRunning()) << "another kind's click";
  // The click signal carries the building's kind, not its id. When it ends the wait, focus and
  // layer must both be given back.
  Signal("CASTLE.click");
  pump.Step(2);
  EXPECT_FALSE(wait.IsRunning());
  EXPECT_EQ(Focused(), "");
  EXPECT_NE(castle->gameObject()->layer(), LayerManager::LayerHighlighted);

  bool wanted = false;
  // The predicate is false from the start, so the wait ends at once and leaves no focus behind.
  platform::RoutineHandle refused = Start(host->WaitHighlightBuilding(TutorialCallId("Hl"), castle, [&] { return wanted; }));
  EXPECT_FALSE(refused.IsRunning());
  EXPECT_EQ(Focused(), "");
}

}  // namespace

// The activity log's rows of the city's armies and groups, in the city scene with its log.

#include <gtest/gtest.h>

#include <string>

#include "data/core/AppService.h"

#include "platform/core/GameObject.h"
#include "social/ActivityLogElements.h"
#include "social/UIActivityLog.h"
#include "tests/city/combat/CombatFixture.h"

namespace {

using namespace combat_test;

class ActivityLogArmyRows : public CombatTest {
 protected:
  template <class Row>
  static Row* FirstRow() {
    if (!UIActivityLog::Exists()) return nullptr;
    auto rows = UIActivityLog::Singleton()->gameObject()->GetComponentsInChildren<Row>(true);
    return rows.empty() ? nullptr : rows.front();
  }
};

TEST_F(ActivityLogArmyRows, AGroupNameIsAFormatOfItsArmyCount) {
  auto group = Group(3, 3, AttitudeKind::Owner, {1, 2, 3});
  group->presentation->name = std::string("{0} armies");
  Register(group);
  auto* row = FirstRow<UIActivityLogElementCombatGroup>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->_textArmyName->text, "3 armies");
  EXPECT_FALSE(row->_textArmyName->supportRichText) << "a player's text is shown as typed";
}

TEST_F(ActivityLogArmyRows, AnArmyThatOnlyAttacksShowsItsTargetAndIsNotReactivated) {
  auto army = Army(1, 2, 2, AttitudeKind::Owner);
  Register(army);
  auto* row = FirstRow<UIActivityLogElementCombatArmy>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->_textArmyName->text, "Army 1");
  EXPECT_FALSE(row->_targetContainer->activeSelf()) << "no order: no target";
  EXPECT_FALSE(row->_timeLeft->activeSelf()) << "no order: no time";

  auto attacking = Army(1, 2, 2, AttitudeKind::Owner);
  GiveOrder(*attacking, 1, Order(R"({"orderType":"ATTACK_CELL","warTarget":{"position":{"x":3,"y":2},"name":"Raiders"}})"));
  row->gameObject()->SetActive(false);
  Register(attacking);
  AbstractCombatEntity* view = View(1);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsAttacking());
  ASSERT_FALSE(view->IsMoving());
  view->onArmyOrderChanged.Trigger(view);
  EXPECT_TRUE(row->_targetContainer->activeSelf());
  EXPECT_EQ(row->_textTargetName->text, "Raiders");
  EXPECT_FALSE(row->_timeLeft->activeSelf());
  EXPECT_FALSE(row->gameObject()->activeSelf()) << "the attacking-only case ends before the row is activated";

  // Neither moving nor attacking again: the row shows.
  Register(Army(1, 2, 2, AttitudeKind::Owner));
  view->onArmyOrderChanged.Trigger(view);
  EXPECT_FALSE(row->_targetContainer->activeSelf());
  EXPECT_TRUE(row->gameObject()->activeSelf());
}

// A moving army, with or without a war target: the target box hides, the time and the progress bar show, and
// the row comes back when it was hidden; only a plain move writes the order's seconds into the time text.
TEST_F(ActivityLogArmyRows, AMovingArmyShowsItsTimeAndIsReactivated) {
  struct Case {
    const char* name;
    const char* target;
    bool timeWritten;
  };
  const std::string path = R"("path":{"steps":[{"position":{"x":2,"y":2},"moveFactor":1},)"
                           R"({"position":{"x":3,"y":2},"moveFactor":1},{"position":{"x":4,"y":2},"moveFactor":1}]})";
  Register(Army(1, 2, 2, AttitudeKind::Owner));
  auto* row = FirstRow<UIActivityLogElementCombatArmy>();
  ASSERT_NE(row, nullptr);
  for (const Case& c : {Case{"moving only", "", true},
                        Case{"moving and attacking", R"(,"warTarget":{"position":{"x":3,"y":2},"name":"Raiders"})", false}}) {
    SCOPED_TRACE(c.name);
    // Half a second of margin around the whole seconds, so the clock cannot move the text.
    auto army = Army(1, 2, 2, AttitudeKind::Owner);
    GiveOrder(*army, 1,
              Order(std::string(R"({"orderType":"ADVANCE","movementSpeed":30,"remainingStepTime":20.5,)"
                                R"("totalTime":125.5,"currentStep":0,)") +
                    path + c.target + "}"));
    Register(army);
    AbstractCombatEntity* view = View(1);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsMoving());
    ASSERT_EQ(view->IsAttacking(), c.target[0] != '\0');
    row->gameObject()->SetActive(false);
    row->_targetContainer->SetActive(true);
    row->_timeLeft->SetActive(false);
    row->_textTimeLeft->text = "unchanged";
    view->onArmyOrderChanged.Trigger(view);

    EXPECT_FALSE(row->_targetContainer->activeSelf());
    EXPECT_TRUE(row->_timeLeft->activeSelf());
    EXPECT_TRUE(row->_progress->gameObject()->activeSelf()) << "the progress bar shows while moving";
    EXPECT_TRUE(row->gameObject()->activeSelf()) << "a moving army's row is activated";
    EXPECT_EQ(row->_textTimeLeft->text, c.timeWritten ? AppService::GetReadableTime(126) : std::string("unchanged"));
  }
}

}  // namespace

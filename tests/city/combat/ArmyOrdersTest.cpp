// Army orders and what travels with them: orders with their countdowns on a fake UTC clock, war targets,
// movement notices, unit lines, the armies' GUI context and their job buttons, over every wire form.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/models/ArmiesGuiContext.h"
#include "city/combat/ArmyJobButtonDetails.h"
#include "city/combat/ArmyMovedModel.h"
#include "data/models/ArmyOrderModel.h"
#include "data/models/ArmyUnitEntry.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/core/Time.h"
#include "data/models/GuiContext.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

constexpr std::int64_t kStart = 1704067200000;  // 2024-01-01T00:00:00Z

// Four steps; the third costs twice as long to enter.
constexpr const char* kPath =
    R"({"steps":[{"position":{"x":1,"y":1},"moveFactor":1},{"position":{"x":2,"y":1},"moveFactor":1},)"
    R"({"position":{"x":3,"y":1},"moveFactor":2},{"position":{"x":4,"y":1},"moveFactor":1}]})";

class ArmyOrders : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  // The clock is frozen before a test reads an order, because an order's countdowns are measured
  // from the moment it is read. The decoders are registered after the reset and before the first
  // read, so the "_t" keys in the JSON can be resolved to their types.
  void SetUp() override {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
    platform::Time::SetFakeWallClock(kStart);
  }
  // Puts the system clock back, or the frozen time would leak into whatever test runs next in the
  // same process.
  void TearDown() override {
    platform::Time::UseSystemWallClock();
    The::ResetForTesting();
  }
  // The test parameter does the reading, so the same JSON text goes through each wire form in
  // turn.
  Engine::ITovObjectPtr Read(std::string_view json) const { return GetParam().fromJson(json); }
  std::shared_ptr<ArmyOrderModel> Order(const std::string& json) const { return ArmyOrderModel::DeserializeJson(Read(json)); }
  // Sets the clock to an offset from kStart rather than adding to the present time: Advance(1)
  // followed by Advance(10) leaves it at 10 s, not 11. Fractions of a millisecond are cut off by
  // the cast.
  static void Advance(double seconds) {
    platform::Time::SetFakeWallClock(kStart + static_cast<std::int64_t>(seconds * 1000.0));
  }
};

// The kind is not MOVE and no number is zero, since such values are left out on writing and the
// output would no longer match the text that was read.
TEST_P(ArmyOrders, AFullOrderWritesBackWhatItRead) {
  const std::string json =
      R"({"id":{"_t":"CombatEntityArmyId","armyId":7},"orderType":"ATTACK_CELL","movementSpeed":2.5,)"
      R"("remainingStepTime":1.5,"totalTime":12,"currentStep":1,)"
      R"("warTarget":{"position":{"x":5,"y":2},"icon":"tower","name":"Old tower",)"
      R"("id":{"_t":"CombatEntityArmyId","armyId":9}},"path":)" +
      std::string(kPath) + "}";
  auto order = Order(json);
  // Stops the test here if a part is missing, because the lines below dereference all of them.
  ASSERT_TRUE(order && order->id && order->warTarget && order->path);
  EXPECT_EQ(order->id->armyId, 7);
  EXPECT_EQ(order->orderType, ArmyOrderType::ATTACK_CELL);
  EXPECT_EQ(order->warTarget->id->armyId, 9);
  EXPECT_EQ(*order->warTarget->position, MapPosition(5, 2));
  EXPECT_TRUE(order->IsAttacking());
  EXPECT_EQ(order->Serialize(), Printed(json));
  // A null object gives a null model, not a model with default values.
  EXPECT_EQ(ArmyOrderModel::DeserializeJson(nullptr), nullptr);
  EXPECT_EQ(WarTargetModel::DeserializeJson(nullptr), nullptr);
}

TEST_P(ArmyOrders, TheKindReadsByExactNameAndMoveIsLeftOut) {
  struct Case {
    const char* json;
    ArmyOrderType type;
    bool logged;
    const char* written;
  };
  // An absent or empty kind gives MOVE silently. The text "13" is taken as the number of a kind
  // and written back by its name, while "attack" differs from ATTACK in case alone, matches no
  // name, and so gives MOVE with a log entry.
  const Case cases[] = {
      {R"({})", ArmyOrderType::MOVE, false, "{}"},
      {R"({"orderType":""})", ArmyOrderType::MOVE, false, "{}"},
      {R"({"orderType":"MOVE"})", ArmyOrderType::MOVE, false, "{}"},
      {R"({"orderType":"EXIT_TIME"})", ArmyOrderType::EXIT_TIME, false, R"({"orderType":"EXIT_TIME"})"},
      {R"({"orderType":"13"})", ArmyOrderType::ATTACK_QUEST_BUILDING, false,
       R"({"orderType":"ATTACK_QUEST_BUILDING"})"},
      {R"({"orderType":"attack"})", ArmyOrderType::MOVE, true, "{}"},
      // Zero numbers and absent objects are left out too.
      {R"({"movementSpeed":0,"currentStep":0,"warTarget":null})", ArmyOrderType::MOVE, false, "{}"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, opened before the order is read, so that a message from one
    // case cannot count for the next.
    testing_support::LogCapture log;
    auto order = Order(c.json);
    ASSERT_TRUE(order) << c.json;
    EXPECT_EQ(order->orderType, c.type) << c.json;
    EXPECT_EQ(log.Contains("Enum parse error "), c.logged) << c.json;
    EXPECT_EQ(order->Serialize(), Printed(c.written)) << c.json;
  }
  // The icon name is a fixed prefix followed by the kind's name in lower case, and MOVE has an
  // icon like the others although it is not written to JSON.
  EXPECT_EQ(ArmyOrderIconName(ArmyOrderType::ATTACK_MARK_TOWER), "selection_button_icon_attack_mark_tower");
  EXPECT_EQ(ArmyOrderIconName(ArmyOrderType::MOVE), "selection_button_icon_move");
}

// The countdowns run from the moment the order was read, on the UTC clock.
TEST_P(ArmyOrders, CountdownsStepsAndProgressFollowTheClock) {
  struct Case {
    const char* name;
    float speed;
    float remaining;
    std::int32_t step;
    double after;  // seconds on the clock after reading
    bool hasStepTimer;
    float left;
    bool moving;
    float progress;
    bool hasTarget;
  };
  // Progress is 1 - left / (moveFactor of the step headed for x speed). Mid-step, step 1 heads for
  // index 2 with factor 2, so the leg takes 2 x 2 = 4 s, and with 2 s left progress is 0.5. With
  // 0.2 s left of a 2 s leg it is 0.9. Without a countdown or a speed the leg counts as done,
  // giving 1; at the last index there is no leg at all, giving 0.
  const Case cases[] = {
      {"0.1 s makes no countdown", 2, 0.1f, 0, 0, false, 0, true, 1, true},
      {"0.2 s does", 2, 0.2f, 0, 0, true, 0.2f, true, 0.9f, true},
      {"mid-step", 2, 3, 1, 1, true, 2, true, 0.5f, true},  // step 2 takes 2 x 2 s
      {"the countdown never goes below 0", 2, 3, 1, 10, true, 0, true, 1, true},
      {"the last index stands", 2, 3, 3, 1, true, 2, false, 0, false},
      {"no speed walks at once", 0, 3, 1, 1, true, 2, true, 1, true},
      {"a step before the path walks to its first", 2, 1, -1, 0, true, 1, true, 0.5f, true},
  };
  for (const Case& c : cases) {
    // The case before left the clock advanced, so it goes back to the start before the next order
    // is read and its countdowns begin.
    Advance(0);
    // Doubled braces stand for literal ones in the format text. The path goes in as an argument,
    // so its own braces need no doubling.
    auto order = Order(Engine::Format(R"({{"movementSpeed":{0},"remainingStepTime":{1},"totalTime":20,)"
                                      R"("currentStep":{2},"path":{3}}})",
                                      c.speed, c.remaining, c.step, kPath));
    Advance(c.after);
    EXPECT_EQ(order->orderStepTimer.has_value(), c.hasStepTimer) << c.name;
    EXPECT_NEAR(order->Left(), c.left, 1e-3) << c.name;
    EXPECT_EQ(order->IsMoving(), c.moving) << c.name;
    EXPECT_NEAR(order->GetMovementProgress(), c.progress, 1e-3) << c.name;
    EXPECT_EQ(order->TargetStep() != nullptr, c.hasTarget) << c.name;
    // The countdown of the whole order runs apart from the step's: in the case at 10 s the step
    // countdown has stopped at 0 while 10 of the 20 s remain.
    EXPECT_NEAR(order->TotalLeft(), std::max(0.0, 20 - c.after), 1e-3) << c.name;
  }
}

// The order is read with 9 s in all, and the step is changed after 2.5 s. The new step countdown
// starts from that moment with its full 6 s, while the total keeps running and stands at 9 - 2.5 =
// 6.5.
TEST_P(ArmyOrders, AReachedStepRestartsOnlyTheStepCountdown) {
  auto order = Order(std::string(R"({"movementSpeed":3,"remainingStepTime":3,"totalTime":9,"path":)") + kPath + "}");
  Advance(2.5);
  // Step 1 heads for index 2 with moveFactor 2, so at speed 3 the leg takes 6 s. With all 6 s
  // still left, progress is 0.
  order->currentStep = 1;
  order->SetRemainingStepTime(6);
  EXPECT_FLOAT_EQ(order->remainingStepTime, 6);
  EXPECT_NEAR(order->Left(), 6, 1e-3);
  EXPECT_NEAR(order->TotalLeft(), 6.5, 1e-3);
  EXPECT_NEAR(order->GetMovementProgress(), 0, 1e-3);
  // A time this short makes no countdown, and it also removes the one that was running; otherwise
  // the old 6 s would go on counting for a step that is already done.
  order->SetRemainingStepTime(0.05f);
  EXPECT_FALSE(order->orderStepTimer);
  EXPECT_EQ(order->Left(), 0);
  EXPECT_EQ(order->GetMovementProgress(), 1);

  // Without a countdown of the whole order nothing is left of it.
  EXPECT_EQ(Order(R"({"totalTime":0.1})")->TotalLeft(), 0);
}

TEST_P(ArmyOrders, TheRemainingPathStartsAtTheCurrentStepKeptInsideThePath) {
  struct Case {
    std::int32_t step;
    std::vector<std::int32_t> xs;  // of the steps left
  };
  // The current step itself is part of what remains, so step 2 gives the positions 3 and 4. An
  // index before the path starts at its first step, and one past the end, such as 9, gives the
  // last step alone.
  const Case cases[] = {{-1, {1, 2, 3, 4}}, {0, {1, 2, 3, 4}}, {2, {3, 4}}, {3, {4}}, {9, {4}}};
  for (const Case& c : cases) {
    auto order = Order(Engine::Format(R"({{"currentStep":{0},"path":{1}}})", c.step, kPath));
    auto remaining = order->GetRemainingPath();
    ASSERT_TRUE(remaining) << c.step;
    std::vector<std::int32_t> xs;
    for (const auto& step : *remaining) xs.push_back(step->position->x);
    EXPECT_EQ(xs, c.xs) << c.step;
    // Compares the lists themselves and not their contents. A caller may change the list it gets
    // without shortening the order's own path.
    EXPECT_NE(remaining, order->path->steps) << "a new list";
  }
  // No path and a path without steps both give no list, whereas a path with an empty list of steps
  // gives an empty list. Callers have to expect both.
  EXPECT_FALSE(Order("{}")->GetRemainingPath());
  EXPECT_FALSE(Order(R"({"path":{}})")->GetRemainingPath());
  auto empty = Order(R"({"path":{"steps":[]}})");
  ASSERT_TRUE(empty->GetRemainingPath());
  EXPECT_TRUE(empty->GetRemainingPath()->empty());
  // With no steps there is nothing to clamp the index to, so the current step is null rather than
  // an element out of range.
  EXPECT_FALSE(empty->IsMoving());
  EXPECT_FALSE(empty->CurrentStep());
}

TEST_P(ArmyOrders, TheDebugTextHasOneLinePerValue) {
  auto order = Order(std::string(R"({"orderType":"ADVANCE","movementSpeed":1.5,"remainingStepTime":2,)"
                                 R"("currentStep":2,"warTarget":{"name":"x"},"path":)") +
                     kPath + "}");
  // Nested models are cut short: the war target prints its type name and the path prints its
  // number of steps.
  EXPECT_EQ(order->ToString("walking"),
            "--- ArmyOrderModel (walking) ---\norderType: ADVANCE\nmovementSpeed: 1.5\ncurrentStepTimeLeft: 2\n"
            "currentStep: 2\nwarTarget: WarTargetModel\npath: 4\n");
  // Without a label the parentheses go but the space before them stays, hence the two spaces in
  // the heading.
  EXPECT_EQ(Order("{}")->ToString(),
            "--- ArmyOrderModel  ---\norderType: MOVE\nmovementSpeed: 0\ncurrentStepTimeLeft: 0\n"
            "currentStep: 0\nwarTarget: NULL\npath: NULL\n");
}

TEST_P(ArmyOrders, OrdersAndTargetsAreEqualOnlyToThemselvesUnitLinesAndNoticesByValue) {
  const char* order = R"({"orderType":"ATTACK","warTarget":{"name":"x"}})";
  // Reading the same text twice gives two orders with equal contents, which still do not compare
  // equal. The same holds for the war targets inside them.
  auto a = Order(order);
  EXPECT_TRUE(Wire::NullSafeEquals(a, a));
  EXPECT_FALSE(Wire::NullSafeEquals(a, Order(order)));
  EXPECT_FALSE(Wire::NullSafeEquals(a->warTarget, Order(order)->warTarget));

  auto entry = ArmyUnitEntry::DeserializeJson(Read(R"({"unitId":"archer","count":12})"));
  EXPECT_EQ(*entry, ArmyUnitEntry("archer", 12));
  EXPECT_FALSE(*entry == ArmyUnitEntry("archer", 11));
  EXPECT_FALSE(*entry == ArmyUnitEntry(std::nullopt, 12));
  // Equal lines must have equal hashes, or a lookup by hash could miss a line that is there.
  EXPECT_EQ(entry->GetHashCode(), ArmyUnitEntry("archer", 12).GetHashCode());
  EXPECT_EQ(entry->Serialize(), Printed(R"({"unitId":"archer","count":12})"));
  EXPECT_EQ(ArmyUnitEntry().Serialize(), "{}");

  const char* notice = R"({"armyId":{"_t":"CombatEntityArmyId","armyId":4},"newPos":{"x":2,"y":3},"currentStep":2})";
  auto moved = ArmyMovedEvent::DeserializeJson(Read(notice));
  ASSERT_TRUE(moved && moved->armyId && moved->newPos);
  // Each reading makes its own id and position, so this equality has to look at their values and
  // not at their addresses.
  EXPECT_EQ(*moved, *ArmyMovedEvent::DeserializeJson(Read(notice)));
  EXPECT_EQ(moved->GetHashCode(), ArmyMovedEvent::DeserializeJson(Read(notice))->GetHashCode());
  EXPECT_FALSE(*moved == *ArmyMovedEvent::DeserializeJson(Read(R"({"armyId":{"_t":"CombatEntityArmyId","armyId":4}})")));
}

// The number 7 in the list becomes a null entry instead of being dropped, so the entries keep
// their positions. Code that walks the movements must check each one for null.
TEST_P(ArmyOrders, MovementNoticesKeepAnElementThatIsNoObjectAsAnEmptyEntry) {
  auto moved = ArmyMovedModel::DeserializeJson(
      Read(R"({"movements":[{"armyId":{"_t":"CombatEntityArmyId","armyId":4},"currentStep":1},7]})"));
  ASSERT_TRUE(moved && moved->movements);
  ASSERT_EQ(moved->movements->size(), 2u);
  EXPECT_EQ(moved->movements->at(0)->armyId->armyId, 4);
  EXPECT_EQ(moved->movements->at(1), nullptr);
  // An absent list stays null, which is different from an empty one.
  EXPECT_FALSE(ArmyMovedModel::DeserializeJson(Read("{}"))->movements);
  // The list by identity.
  auto empty = ArmyMovedModel::DeserializeJson(Read(R"({"movements":[]})"));
  // Two empty lists are two objects, so the models differ, while two absent lists are both null
  // and the models are equal.
  EXPECT_FALSE(*empty == *ArmyMovedModel::DeserializeJson(Read(R"({"movements":[]})")));
  EXPECT_EQ(*ArmyMovedModel::DeserializeJson(Read("{}")), *ArmyMovedModel::DeserializeJson(Read("{}")));
}

TEST_P(ArmyOrders, TheGuiContextWritesTheListsItHasAndReadsBackByItsTypeKey) {
  struct Case {
    const char* json;
    const char* written;
  };
  // An absent list writes no key and an empty one writes []. In the selection, a null and an id of
  // an unknown type both become null and are written as null, so the entries after them do not
  // move up.
  const Case cases[] = {
      {R"({"_t":"ArmiesGuiContext"})", R"({"_t":"ArmiesGuiContext"})"},
      {R"({"_t":"ArmiesGuiContext","selectedArmies":[],"path":[]})",
       R"({"_t":"ArmiesGuiContext","selectedArmies":[],"path":[]})"},
      {R"({"_t":"ArmiesGuiContext","selectedArmies":[{"_t":"CombatEntityArmyId","armyId":3},null,)"
       R"({"_t":"NoSuchId"}],"path":[{"x":1,"y":2},{"x":2,"y":2}]})",
       R"({"_t":"ArmiesGuiContext","selectedArmies":[{"_t":"CombatEntityArmyId","armyId":3},null,null],)"
       R"("path":[{"x":1,"y":2},{"x":2,"y":2}]})"},
  };
  for (const Case& c : cases) {
    testing_support::LogCapture log;
    // Reading goes through the base type, so the "_t" key has to pick the class; the cast gives
    // null if it picked a different one.
    auto context = std::dynamic_pointer_cast<ArmiesGuiContext>(GuiContext::DeserializeJson(Read(c.json)));
    ASSERT_TRUE(context) << c.json;
    EXPECT_EQ(context->Serialize(), Printed(c.written)) << c.json;
  }
  auto list = Wire::NewList<std::shared_ptr<ModelId>>();
  list->push_back(std::make_shared<CombatEntityArmyId>(5));
  // The path is not given to this constructor and stays absent, so no "path" key is written.
  ArmiesGuiContext selected(list);
  EXPECT_EQ(selected.Serialize(), Printed(R"({"_t":"ArmiesGuiContext","selectedArmies":[{"_t":"CombatEntityArmyId","armyId":5}]})"));
}

TEST_P(ArmyOrders, ArmyJobButtonsWriteTheBaseKeysWithoutATypeKey) {
  // The empty title is present in the text and must be written back as "", unlike a key that was
  // never set.
  const char* json = R"({"state":"Enabled","jobId":"ATTACK","icon":"sword","title":"","eventCount":2,"isContextNeeded":true})";
  auto button = ArmyJobButtonDetails::DeserializeJson(Read(json));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->state, CityServiceState::Enabled);
  EXPECT_EQ(button->Serialize(), Printed(json));
  // A button made from a job id alone writes that key and nothing else: the unset state, icon and
  // count leave no defaults in the output.
  EXPECT_EQ(ArmyJobButtonDetails("MOVE").Serialize(), Printed(R"({"jobId":"MOVE"})"));
  EXPECT_EQ(ArmyJobButtonDetails().ToString(), "ArmyJobButtonDetails[]");
}

// Runs each test of the fixture once per wire form. Without this line the parameterized tests
// above would have no values to run with.
INSTANTIATE_TEST_SUITE_P(Forms, ArmyOrders, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace

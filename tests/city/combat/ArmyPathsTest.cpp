// The path arrows of moving armies and groups and of a path being drawn: which steps get an arrow, where it
// lies, which one fills on the UTC clock, and what happens to the pooled elements.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "city/combat/ArmyPathRenderer.h"
#include "foundation/core/PoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "tests/city/combat/CombatFixture.h"

namespace {

using combat_test::Army;
using combat_test::ArmyId;
using combat_test::Group;
using combat_test::Order;

// Checks path arrows from order to screen: a JSON order is given to an army or group model, the
// model is registered, and the arrows the renderer then holds for its view are read back and
// compared by the cells they join. The fixture sets the clock to kStart before orders are read, so
// later moments are offsets from it, and a pumped frame lets the fill catch up. Paths drawn from a
// list of cells use the same pooled elements without an order, so their fill stays at zero. The
// last test drives a lone element by hand, without the renderer.
constexpr std::int64_t kStart = testing_support::FramePump::kDefaultUtcMilliseconds;

// A path through the cells (x, 1) for the given x, each step of move factor 1.
std::string Path(const std::vector<int>& xs) {
  std::string steps;
  for (int x : xs) {
    // The comma goes in front of each step but the first, as JSON allows no trailing one.
    if (!steps.empty()) steps += ",";
    steps += R"({"position":{"x":)" + std::to_string(x) + R"(,"y":1},"moveFactor":1})";
  }
  // A bare member without outer braces, so that MoveOrder can splice it into its own object.
  return R"("path":{"steps":[)" + steps + "]}";
}

// An order of 3 s per step, 3 s left on the current step.
std::string MoveOrder(const std::vector<int>& xs, int currentStep = 0) {
  // currentStep counts from 0: with {1, 2, 3, 4} and 1 the army stands on x = 2. totalTime stays 9
  // however long the path is.
  return R"({"orderType":"MOVE","movementSpeed":3,"remainingStepTime":3,"totalTime":9,"currentStep":)" +
         std::to_string(currentStep) + "," + Path(xs) + "}";
}

// The x values are enough to tell arrows apart here, since Path puts every step on y = 1.
struct Arrow {
  int fromX, toX;
  bool operator==(const Arrow&) const = default;
};

// Lets a failed comparison print arrows as "1->2" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Arrow& a) { return out << a.fromX << "->" << a.toX; }

class ArmyPaths : public combat_test::CombatTest {
 protected:
  void SetUp() override {
    combat_test::CombatTest::SetUp();
    // Orders are read from here on: their countdowns start at kStart.
    pump.SetUtc(kStart);
    paths = ArmyPathRenderer::Singleton();
    // A fatal failure in SetUp skips the test body, so the tests can use paths without checking it
    // again.
    ASSERT_NE(paths, nullptr);
  }

  // Keeps the renderer's order, so comparisons check the sequence of the arrows as well as their
  // cells.
  static std::vector<Arrow> Arrows(const std::vector<ArmyPathRendererElement*>& elements) {
    std::vector<Arrow> arrows;
    for (auto* element : elements) arrows.push_back({element->from().x, element->to().x});
    return arrows;
  }
  std::vector<Arrow> ArrowsOf(AbstractCombatEntity* view) const { return Arrows(paths->ElementsOf(view)); }

  ArmyPathRenderer* paths = nullptr;
};

struct PathCase {
  const char* name;
  bool group;
  // One order per member (army ids 1, 2, ...); "" leaves the member without a path.
  std::vector<std::string> orders;
  std::vector<Arrow> arrows;
};

class PathArrows : public ArmyPaths, public testing::WithParamInterface<PathCase> {};

// The orders are given before the model is registered, so the arrows come from adding the view and
// no later change event is needed. An army case uses just its first order.
TEST_P(PathArrows, OneArrowPerStepPairAheadUntilAnOrderHasNoSteps) {
  const PathCase& c = GetParam();
  AbstractCombatEntity* view = nullptr;
  if (c.group) {
    std::vector<std::int32_t> members;
    for (std::size_t i = 0; i < c.orders.size(); ++i) members.push_back(static_cast<std::int32_t>(i + 1));
    auto group = Group(1, 1, AttitudeKind::Enemy, members);
    for (std::size_t i = 0; i < c.orders.size(); ++i) {
      // An empty entry still becomes an order, one with a type but no path. That is a different
      // case from a member without any order.
      const std::string json = c.orders[i].empty() ? std::string(R"({"orderType":"MOVE"})") : c.orders[i];
      combat_test::GiveOrder(*group, static_cast<std::int32_t>(i + 1), Order(json));
    }
    Register(group);
    view = View(group->modelId);
  } else {
    auto army = Army(1, 1, 1, AttitudeKind::Owner);
    combat_test::GiveOrder(*army, 1, Order(c.orders.front()));
    Register(army);
    view = View(1);
  }
  ASSERT_NE(view, nullptr);
  // The view is tracked even when it has no arrows, as in OneStep and GroupNotMoving.
  EXPECT_TRUE(paths->Contains(view));
  EXPECT_EQ(ArrowsOf(view), c.arrows);
}

// n steps ahead give n - 1 arrows, counted from the current step: {1, 2, 3, 4} at step 1 leaves
// 2->3 and 3->4. In OffTheGrid both pairs that touch x = 40 drop out, 2->40 and 40->3, and the gap
// is not bridged by 2->3.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathArrows,
    testing::Values(
        PathCase{"TwoSteps", false, {MoveOrder({1, 2})}, {{1, 2}}},
        PathCase{"OneStep", false, {MoveOrder({1})}, {}},
        PathCase{"FromTheCurrentStep", false, {MoveOrder({1, 2, 3, 4}, 1)}, {{2, 3}, {3, 4}}},
        // A step off the 8 x 8 grid has no cell to lie on; the others still draw.
        PathCase{"OffTheGrid", false, {MoveOrder({1, 2, 40, 3})}, {{1, 2}}},
        PathCase{"GroupOrdersInTurn", true, {MoveOrder({1, 2}), MoveOrder({4, 5, 6})}, {{1, 2}, {4, 5}, {5, 6}}},
        // A member standing on its last step goes on to the next; one with no path ends the drawing.
        PathCase{"GroupOneStepGoesOn", true, {MoveOrder({1, 2}, 1), MoveOrder({4, 5})}, {{4, 5}}},
        PathCase{"GroupNoPathStops", true, {MoveOrder({1, 2}), "", MoveOrder({4, 5})}, {{1, 2}}},
        PathCase{"GroupNotMoving", true, {"", ""}, {}}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(ArmyPaths, AnArrowLiesFlatBetweenItsCellsLookingAtTheSecond) {
  auto army = Army(1, 1, 1, AttitudeKind::Owner);
  combat_test::GiveOrder(*army, 1, Order(MoveOrder({1, 2, 3})));
  Register(army);
  const auto elements = paths->ElementsOf(View(1));
  ASSERT_EQ(elements.size(), 2u);
  const std::string name = View(1)->gameObject()->name();
  for (int i = 0; i < 2; ++i) {
    // Arrow i joins cells 1 + i and 2 + i, so the second arrow must lie between x = 2 and x = 3.
    platform::Transform* node = elements[static_cast<std::size_t>(i)]->transform();
    EXPECT_EQ(node->parent(), paths->transform());
    const platform::Vector3 a = Cell(1 + i, 1)->worldPosition();
    const platform::Vector3 b = Cell(2 + i, 1)->worldPosition();
    const platform::Vector3 mid = (a + b) * 0.5f;
    EXPECT_NEAR(node->position().x, mid.x, 1e-4f);
    EXPECT_NEAR(node->position().z, mid.z, 1e-4f);
    // The height is compared locally, relative to the renderer's transform that the arrow hangs
    // under.
    EXPECT_NEAR(node->localPosition().y, 0.0f, 1e-6f);
    const platform::Vector3 towards = (b - a).normalized();
    EXPECT_NEAR(node->forward().x, towards.x, 1e-3f);
    EXPECT_NEAR(node->forward().z, towards.z, 1e-3f);
    EXPECT_EQ(node->gameObject()->name(), name + " Step [" + std::to_string(i) + "]");
  }
}

TEST_F(ArmyPaths, OnlyTheStepBeingWalkedFillsOnTheUtcClock) {
  auto army = Army(1, 1, 1, AttitudeKind::Owner);
  combat_test::GiveOrder(*army, 1, Order(MoveOrder({1, 2, 3, 4})));
  Register(army);
  const auto elements = paths->ElementsOf(View(1));
  ASSERT_EQ(elements.size(), 3u);
  // The pump's frame moves the clock on by one frame; the fill follows within that.
  struct Moment {
    std::int64_t ms;
    float first;
  };
  // With 3 s per step and 3 s left at kStart, 1500 ms later half the step is walked: 0.5. At 3000
  // ms the first arrow is full, yet the second stays at 0 because the order's current step has not
  // moved on. The tolerance of 0.01 is 30 ms of a step.
  for (const Moment& m : {Moment{0, 0.0f}, Moment{1500, 0.5f}, Moment{3000, 1.0f}}) {
    pump.SetUtc(kStart + m.ms);
    pump.Step();
    EXPECT_NEAR(elements[0]->Progress(), m.first, 0.01f) << "at " << m.ms << " ms";
    EXPECT_EQ(elements[1]->Progress(), 0.0f);
    EXPECT_EQ(elements[2]->Progress(), 0.0f);
  }
  // Turning the clock back from 3000 ms must lower the fill again: it follows the time and does
  // not just build up.
  pump.SetUtc(kStart + 1500);
  pump.Step();
  // Evaluated at the element's actual progress, not at 0.5, because the frame itself has moved the
  // clock a little further.
  const platform::Color middle = elements[0]->_fillGradient.Evaluate(elements[0]->Progress());
  EXPECT_EQ(elements[0]->_fillImage->color, middle);
  EXPECT_NEAR(elements[0]->_fillTransform->localScale().y, elements[0]->Progress(), 1e-6f);
  EXPECT_EQ(elements[1]->_fillTransform->localScale().y, 0.0f);
}

TEST_F(ArmyPaths, ANewStepRebuildsTheArrowsOneStepFurther) {
  auto army = Army(1, 1, 1, AttitudeKind::Owner);
  combat_test::GiveOrder(*army, 1, Order(MoveOrder({1, 2, 3, 4})));
  Register(army);
  auto* view = View(1)->GetEntityObject();
  ASSERT_EQ(ArrowsOf(view), (std::vector<Arrow>{{1, 2}, {2, 3}, {3, 4}}));
  // The new order takes effect at once; no frame is pumped before the arrows are read.
  view->SetArmyOrder(view->armyId(), Order(MoveOrder({1, 2, 3, 4}, 1)));
  EXPECT_EQ(ArrowsOf(view), (std::vector<Arrow>{{2, 3}, {3, 4}}));
  view->SetArmyOrder(view->armyId(), nullptr);
  EXPECT_TRUE(ArrowsOf(view).empty()) << "no order: no arrows";
  EXPECT_TRUE(paths->Contains(view));
}

TEST_F(ArmyPaths, AGroupsArrowsAreDrawnOnce) {
  auto group = Group(1, 1, AttitudeKind::Enemy, {1});
  combat_test::GiveOrder(*group, 1, Order(MoveOrder({1, 2, 3})));
  Register(group);
  AbstractCombatEntity* view = View(group->modelId);
  ASSERT_EQ(ArrowsOf(view).size(), 2u);
  // Both events are fired by hand on an unchanged path: a second drawing would show up as four
  // arrows instead of two.
  view->onArmyOrderPathChanged.Trigger(view);
  view->onCellChanged.Trigger(view);
  EXPECT_EQ(ArrowsOf(view).size(), 2u);
  // From step 1 this path would give just 2->3, so still finding 1->2 proves that the event did
  // not rebuild the group's arrows.
  combat_test::GiveOrder(*group, 1, Order(MoveOrder({1, 2, 3}, 1)));
  view->onArmyOrderPathChanged.Trigger(view);
  EXPECT_EQ(ArrowsOf(view), (std::vector<Arrow>{{1, 2}, {2, 3}})) << "a group keeps the arrows it was added with";
}

TEST_F(ArmyPaths, TheModelsRemovalOrTheRenderersEndGivesTheElementsBack) {
  auto army = Army(1, 1, 1, AttitudeKind::Owner);
  combat_test::GiveOrder(*army, 1, Order(MoveOrder({1, 2, 3})));
  Register(army);
  auto other = Army(2, 1, 2, AttitudeKind::Enemy);
  combat_test::GiveOrder(*other, 2, Order(MoveOrder({1, 2})));
  Register(other);
  // Taken before the removal, so that the renderer can still be asked about this view afterwards.
  platform::Ref<AbstractCombatEntity> view = View(1);
  auto* pool = PoolManager::GetPool<ArmyPathRendererElement>(paths->_template);
  ASSERT_NE(pool, nullptr);
  // The baseline is read while all three arrows are in use. Army 1 then returns two, and army 2's
  // single arrow makes it three.
  const int pooled = pool->Count();

  army->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  // Asked before the next frame, while the view still exists: the removal of the model alone must
  // drop it, not the view's destruction.
  EXPECT_FALSE(paths->Contains(view.get()));
  EXPECT_EQ(pool->Count(), pooled + 2);
  pump.Step();  // the view goes at the end of the frame

  EXPECT_TRUE(paths->Contains(View(2)));
  paths->RemoveAll();  // as when the renderer ends
  EXPECT_FALSE(paths->Contains(View(2)));
  EXPECT_EQ(pool->Count(), pooled + 3);
  // Views that outlive the renderer may still change; nothing listens any more.
  View(2)->onCellChanged.Trigger(View(2));
  EXPECT_EQ(pool->Count(), pooled + 3);
}

TEST_F(ArmyPaths, ADrawnPathShowsAnArrowPerCellPairAndNoneBelowTwoCells) {
  // A single cell makes no pair, so there is nothing to draw.
  paths->ShowPath(std::vector<CityCell*>{Cell(1, 1)});
  EXPECT_TRUE(paths->VirtualElements().empty());
  paths->ShowPath(std::vector<CityCell*>{Cell(1, 1), Cell(2, 1), Cell(2, 2)});
  const auto drawn = paths->VirtualElements();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1]->from(), MapPosition(2, 1));
  EXPECT_EQ(drawn[1]->to(), MapPosition(2, 2));
  // The name starts with a space because a drawn path has no view whose name could stand in front.
  EXPECT_EQ(drawn[1]->gameObject()->name(), " Step [1]");
  pump.Step();
  EXPECT_EQ(drawn[0]->Progress(), 0.0f);
  // A null path clears the drawing.
  paths->ShowPath(nullptr);
  EXPECT_TRUE(paths->VirtualElements().empty());
}

TEST_F(ArmyPaths, APooledElementComesBackClean) {
  auto army = Army(1, 1, 1, AttitudeKind::Owner);
  combat_test::GiveOrder(*army, 1, Order(MoveOrder({1, 2})));
  Register(army);
  pump.SetUtc(kStart + 1500);
  pump.Step();
  // The pointer stays usable after the removal below, since the element goes back to the pool
  // instead of being destroyed.
  ArmyPathRendererElement* used = paths->ElementsOf(View(1)).front();
  // Makes sure there is progress to reset; otherwise the zero checked later would prove nothing.
  ASSERT_GT(used->Progress(), 0.4f);
  army->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(used->order(), nullptr);
  EXPECT_EQ(used->target(), nullptr);
  EXPECT_EQ(used->Progress(), 0.0f);
  // The same cells as the army's step: without an order it still shows nothing.
  paths->ShowPath(std::vector<CityCell*>{Cell(1, 1), Cell(2, 1)});
  ASSERT_EQ(paths->VirtualElements().size(), 1u);
  EXPECT_EQ(paths->VirtualElements().front(), used) << "the last element returned is handed out first";
  // A frame is run at a time when the old order would be about half done, so a leftover link to it
  // would fill the arrow again.
  pump.Step();
  EXPECT_EQ(used->Progress(), 0.0f);
  EXPECT_TRUE(used->gameObject()->activeSelf());
}

TEST(ArmyPathElement, ProgressIsClampedAndColoursTheFillAndOutline) {
  testing_support::FramePump pump;
  auto* element = platform::GameObject::Create("Element")->AddComponent<ArmyPathRendererElement>();
  auto* fill = platform::GameObject::Create("Fill")->AddComponent<platform::Image>();
  auto* outline = platform::GameObject::Create("Outline")->AddComponent<platform::Image>();
  element->_fillImage = fill;
  element->_fillTransform = fill->transform();
  element->_outlineImage = outline;
  // Both alpha keys are 1, so the fill is opaque throughout and just its colour changes with
  // progress.
  element->_fillGradient.SetKeys({{platform::Color(0.2f, 0.4f, 0.6f, 1.0f), 0.0f}, {platform::Color(1.0f, 0.0f, 0.0f, 1.0f), 1.0f}},
                                 {{1.0f, 0.0f}, {1.0f, 1.0f}});
  struct Case {
    float given, stored;
  };
  // NaN needs its own case because comparisons with it are false, so a plain range clamp can let
  // it through.
  for (const Case& c : {Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f},
                        Case{0.25f, 0.25f}}) {
    element->SetProgress(c.given);
    EXPECT_EQ(element->Progress(), c.stored) << "given " << c.given;
    // The fill grows along y alone; x and z keep their full scale.
    EXPECT_EQ(fill->transform()->localScale(), platform::Vector3(1.0f, c.stored, 1.0f));
    const platform::Color colour = element->_fillGradient.Evaluate(c.stored);
    EXPECT_EQ(fill->color, colour);
    // The outline is the even mix of the fill and black: at progress 0 the fill's red is 0.2 and
    // the outline's 0.1. Alpha is 0.5 + 0.5 = 1, so it darkens without turning transparent.
    EXPECT_NEAR(outline->color.r, colour.r * 0.5f, 1e-6f);
    EXPECT_NEAR(outline->color.b, colour.b * 0.5f, 1e-6f);
    EXPECT_NEAR(outline->color.a, 1.0f, 1e-6f) << "half of the fill plus opaque black";
  }
  element->_outlineImage = nullptr;
  element->SetProgress(0.5f);  // an element without an outline only fills
  EXPECT_EQ(element->Progress(), 0.5f);
}

}  // namespace

// Combat entity views in a shown city: the first model placed without a walk, later ones walked at the hero
// speed on game time, places on shared cells, the emblem over the army, the name and icon events, unit
// changes, removal on an invalid position and on the model's removal.

#include <cmath>
#include <string>
#include <vector>

#include "city/combat/ArmyComponents.h"
#include "city/combat/ArmyPathRenderer.h"
#include "city/CityView.h"
#include "content/ArmyNameplates.h"
#include "social/UIActivityLog.h"
#include "city/CityGuiLogic.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"
#include "tests/city/combat/CombatFixture.h"

namespace {

using combat_test::Army;
using combat_test::ArmyId;

// Each case gets a fresh 8 by 8 grass city from the fixture's SetUp and feeds it only through
// Register, which hands a model over as the server's answers do. The view for an army id is then
// looked up with View and compared with the cell, the emblem or the events it raised. Frames run
// only when a case steps the pump or calls SettleWalks, so whatever is checked between two steps
// was done during Register itself. The last test needs no city and runs without the fixture.
class CombatEntityView : public combat_test::CombatTest {};

TEST_F(CombatEntityView, TheFirstModelStandsAndALaterOneWalksAtTheHeroSpeed) {
  Register(Army(1, 1, 1, AttitudeKind::Owner));
  AbstractCombatEntity* view = View(1);
  ASSERT_NE(view, nullptr);
  int started = 0, ended = 0;
  // Subscribed after the first Register, so the counters cover what happens from here on and not
  // the placement call itself.
  view->onRendererMovementStarted.Subscribe(nullptr, [&](AbstractCombatEntity* const&) { ++started; });
  view->onRendererMovementEnded.Subscribe(nullptr, [&](AbstractCombatEntity* const&) { ++ended; });
  pump.Step(5);
  EXPECT_EQ(view->currentLocation(), Cell(1, 1));
  EXPECT_FALSE(view->IsRendererMoving());
  EXPECT_EQ(view->rendererTransform()->localPosition(), platform::Vector3());
  // The counters only go up, so a sum of zero shows that neither event came.
  EXPECT_EQ(started + ended, 0);

  // A new model object for the same army, two cells on: the view jumps, its renderer walks.
  Register(Army(1, 3, 1, AttitudeKind::Owner));
  // The new model is matched by army id and goes to the existing view, so the counters subscribed
  // above still listen to the right object.
  ASSERT_EQ(View(1), view);
  // No frame has run yet: the logical cell changes at once, and only the renderer is still on its
  // way. Code that asks where an army is gets the target cell during the walk.
  EXPECT_EQ(view->currentLocation(), Cell(3, 1));
  EXPECT_TRUE(view->IsRendererMoving());
  EXPECT_EQ(started, 1);
  // The length of the walk is distance over speed. The two steps below cover 0.9 and then 1.1 of
  // it, so the end falls inside the second step and does not hang on rounding at exactly 1.0.
  const double walk = platform::Vector3::Distance(Cell(1, 1)->worldPosition(), Cell(3, 1)->worldPosition()) / speed;
  pump.StepWith(walk * 0.9, 1);
  EXPECT_TRUE(view->IsRendererMoving());
  EXPECT_EQ(ended, 0);
  pump.StepWith(walk * 0.2, 1);
  EXPECT_EQ(view->rendererTransform()->localPosition(), platform::Vector3());  // snapped, not near
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ended, 1);
  // More frames after the arrival must not raise the ended event again.
  pump.Step(3);
  EXPECT_EQ(ended, 1);
}

TEST_F(CombatEntityView, AStandingTimeScaleHoldsTheWalk) {
  Register(Army(1, 1, 1, AttitudeKind::Owner));
  Register(Army(1, 2, 1, AttitudeKind::Owner));
  AbstractCombatEntity* view = View(1);
  // Read after the second model but before any frame, so it is the place the walk starts from.
  const platform::Vector3 before = view->rendererTransform()->localPosition();
  // At scale 0 frames still run but game time stands, so a walk counted in frames or real time
  // would show here. The scale is global, which is why the fixture's TearDown sets it back to 1
  // even if a case stops early.
  platform::Time::SetTimeScale(0.0f);
  pump.Step(120);
  EXPECT_EQ(view->rendererTransform()->localPosition(), before);
  platform::Time::SetTimeScale(1.0f);
  // The scale has to be 1 again by now, since SettleWalks would otherwise use up its 600 frames
  // without an arrival. It also returns quietly at that bound, so the check after it is what
  // proves the army arrived.
  SettleWalks();
  EXPECT_FALSE(view->IsRendererMoving());
}

// One row of the table: the armies are registered in the order listed, then one of them may leave,
// and the places are compared once all stand still.
struct SharedCellCase {
  const char* name;
  std::vector<std::pair<int, AttitudeKind>> armies;  // id and attitude, all on cell (2, 2)
  int leaving;                                      // an id that walks off to (5, 5) afterwards, or 0
  std::vector<std::pair<int, platform::Vector2>> places;  // id -> (angle, radius); radius 0: the centre
  bool placementError;
};

class SharedCells : public combat_test::CombatTest, public testing::WithParamInterface<SharedCellCase> {};

TEST_P(SharedCells, EachAttitudeTakesItsPlace) {
  const SharedCellCase& c = GetParam();
  // All armies arrive on the same cell one after the other, so an earlier one has to be moved
  // aside when a later one joins it.
  for (const auto& [id, attitude] : c.armies) Register(Army(id, 2, 2, attitude));
  if (c.leaving != 0) {
    // The loop only serves to find the leaving army's attitude, because the model sent for the new
    // cell must carry the same one.
    for (const auto& [id, attitude] : c.armies) {
      if (id == c.leaving) Register(Army(id, 5, 5, attitude));
    }
  }
  // While a renderer walks, its offset from the cell also holds the rest of the walk, so places
  // can be read only after everything has settled.
  SettleWalks();
  for (const auto& [id, place] : c.places) {
    AbstractCombatEntity* view = View(id);
    ASSERT_NE(view, nullptr) << c.name;
    const float a = place.x * 3.14159265f / 180.0f;
    // The angle is in degrees from the z axis towards the x axis. For -135 and radius 0.325 both
    // sine and cosine are about -0.707, which gives x and z of about -0.23; 45 degrees gives +0.23
    // for both, the opposite corner.
    const platform::Vector3 expected(std::sin(a) * place.y, 0.0f, std::cos(a) * place.y);
    const platform::Vector3 actual = PlaceOnCell(view);
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << c.name << " army " << id;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << c.name << " army " << id;
  }
  // Compared with the flag rather than just expected, so rows without a neutral army also prove
  // that the message is absent. The text names Army 3, and the fixture builds names from ids, so a
  // neutral army in this table must have id 3.
  EXPECT_EQ(log.Contains("Failed to place position for army Army 3 unknown attitude Neutral"), c.placementError)
      << c.name;
}

// A lone army belongs in the centre, radius 0. In the row where the enemy leaves, both therefore
// end at 0: the enemy is alone on (5, 5), and the own army has to come back from its -135 degree
// place.
INSTANTIATE_TEST_SUITE_P(
    Table, SharedCells,
    testing::Values(
        SharedCellCase{"own and enemy",
                       {{1, AttitudeKind::Owner}, {2, AttitudeKind::Enemy}},
                       0,
                       {{1, {-135.0f, 0.325f}}, {2, {45.0f, 0.325f}}},
                       false},
        SharedCellCase{"ally beside an enemy",
                       {{4, AttitudeKind::Ally}, {2, AttitudeKind::Enemy}},
                       0,
                       {{4, {-45.0f, 0.2f}}, {2, {45.0f, 0.325f}}},
                       false},
        SharedCellCase{"ally alone", {{4, AttitudeKind::Ally}}, 0, {{4, {0.0f, 0.0f}}}, false},
        SharedCellCase{"enemy leaving",
                       {{1, AttitudeKind::Owner}, {2, AttitudeKind::Enemy}},
                       2,
                       {{1, {0.0f, 0.0f}}, {2, {0.0f, 0.0f}}},
                       false},
        // The neutral army keeps the place it had (the centre) and the own army still moves aside.
        SharedCellCase{"neutral beside own",
                       {{1, AttitudeKind::Owner}, {3, AttitudeKind::Neutral}},
                       0,
                       {{1, {-135.0f, 0.325f}}, {3, {0.0f, 0.0f}}},
                       true}),
    [](const testing::TestParamInfo<SharedCellCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "own and enemy"
      // becomes "own_and_enemy". Row names must stay unique after this change.
      std::string name = info.param.name;
      for (char& ch : name) ch = ch == ' ' ? '_' : ch;
      return name;
    });

TEST_F(CombatEntityView, TheEmblemFollowsTheArmyAndScalesWithTheFieldOfView) {
  Register(Army(1, 1, 1, AttitudeKind::Owner));
  AbstractCombatEntity* view = View(1);
  ArmyEmblem* emblem = view->emblem.get();
  ASSERT_NE(emblem, nullptr);
  // The emblem hangs under the city's emblem layer and not under the view, so it does not move
  // along with the army by itself and has to be placed from the army's position.
  EXPECT_EQ(emblem->transform()->parent(), city->uiArmyEmblems.get());
  EXPECT_FALSE(view->_actionContainer->activeSelf());
  EXPECT_FALSE(view->_banner->_renderer->activeSelf());  // one army: no count shown
  EXPECT_EQ(view->_textArmyName->text, view->model()->presentation->GetLessShortName());
  // Keeps the comparison above from passing on two empty strings.
  EXPECT_FALSE(view->_textArmyName->text.empty());
  pump.Step();
  auto* rect = dynamic_cast<platform::RectTransform*>(emblem->transform());
  const platform::Vector2 atOld = rect->anchoredPosition();

  Register(Army(1, 5, 1, AttitudeKind::Owner));
  SettleWalks();
  // SettleWalks stops stepping as soon as no view moves, so one more frame lets the emblem be
  // written for the final place.
  pump.Step();
  const platform::Camera* camera = platform::Camera::main();
  const CityGuiLogic* logic = CityView::GuiLogic();
  // The expected place is worked out from the banner point through the same projection, so the
  // test holds for whatever camera the city sets up. The result is empty when there is no canvas
  // point, hence the check before use.
  auto expected = AbstractCombatEntity::CanvasPosition(view->_bannerPosition->position());
  ASSERT_TRUE(expected.has_value());
  EXPECT_NEAR(rect->anchoredPosition().x, expected->x, 0.01f);
  EXPECT_NEAR(rect->anchoredPosition().y, expected->y + logic->armyEmblemIconDistance.Evaluate(camera->fieldOfView), 0.01f);
  // Shows that the emblem really travelled; without it the checks above could pass with a
  // projection that maps every cell to one point.
  EXPECT_GT(std::abs(rect->anchoredPosition().x - atOld.x), 1.0f);
  // The factor 1.8 is written out here and again in the next test, so a change to the emblem's
  // size has to be carried into both.
  const float scale = logic->iconsSize.Evaluate(camera->fieldOfView) * 1.8f;
  EXPECT_NEAR(emblem->transform()->localScale().x, scale, 1e-5f);
  EXPECT_NEAR(emblem->transform()->localScale().y, scale, 1e-5f);
}

// An emblem already in place is left alone, but one the camera moved from, or that other code moved or
// scaled, is put back over its army in the next frame.
TEST_F(CombatEntityView, AStandingArmysEmblemFollowsTheCameraAndIsPutBackWhenMoved) {
  Register(Army(1, 1, 1, AttitudeKind::Owner));
  AbstractCombatEntity* view = View(1);
  auto* rect = dynamic_cast<platform::RectTransform*>(view->emblem->transform());
  ASSERT_NE(rect, nullptr);
  platform::Camera* camera = platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  const CityGuiLogic* logic = CityView::GuiLogic();
  // The lambda holds rect by reference, so once rect is pointed at the replacement emblem at the
  // end, the same checks apply to that one. A failed ASSERT inside it leaves only the lambda, and
  // the test goes on.
  auto expectInPlace = [&](const char* after) {
    auto expected = AbstractCombatEntity::CanvasPosition(view->_bannerPosition->position());
    ASSERT_TRUE(expected.has_value()) << after;
    EXPECT_NEAR(rect->anchoredPosition().x, expected->x, 0.01f) << after;
    EXPECT_NEAR(rect->anchoredPosition().y, expected->y + logic->armyEmblemIconDistance.Evaluate(camera->fieldOfView),
                0.01f) << after;
    const float scale = logic->iconsSize.Evaluate(camera->fieldOfView) * 1.8f;
    EXPECT_NEAR(rect->localScale().x, scale, 1e-5f) << after;
    EXPECT_NEAR(rect->localScale().y, scale, 1e-5f) << after;
  };
  pump.Step(3);
  expectInPlace("standing");
  const platform::Vector2 stood = rect->anchoredPosition();

  // The army stands still here and only the projection changes, so a view that placed its emblem
  // just when the army moves would fail.
  camera->transform()->SetPosition(camera->transform()->position() + platform::Vector3(1.5f, 0.0f, 0.0f));
  pump.Step();
  expectInPlace("a camera pan");
  EXPECT_GT(std::abs(rect->anchoredPosition().x - stood.x), 1.0f);

  // The field of view feeds both the height above the army and the scale, so a zoom has to refresh
  // both.
  camera->fieldOfView += 10.0f;
  pump.Step();
  expectInPlace("a zoom");

  // Neither camera nor army changes this time; the view can notice only by looking at the emblem's
  // own position and scale.
  rect->SetAnchoredPosition(rect->anchoredPosition() + platform::Vector2(40.0f, 40.0f));
  rect->SetLocalScale(platform::Vector3::one);
  pump.Step();
  expectInPlace("a move by other code");

  // An emblem that takes the old one's place (which may be where the old one lay) is the one placed.
  platform::Transform* layer = rect->parent();
  // The layer was taken from rect beforehand because rect belongs to the object that dies here,
  // and it must not be used again until it is reassigned below. The immediate destroy frees the
  // old emblem before the new one is made.
  platform::Object::DestroyImmediate(view->emblem->gameObject());
  platform::GameObject* other = platform::Object::Instantiate(view->_armyBannerTemplate, layer);
  ASSERT_NE(other, nullptr);
  view->emblem = other->GetComponent<ArmyEmblem>();
  rect = dynamic_cast<platform::RectTransform*>(other->transform());
  ASSERT_NE(rect, nullptr);
  pump.Step();
  expectInPlace("another emblem");
}

// Two armies on one cell: the nameplate layer lifts one plate off the other. While both stand, neither plate
// is written at all, frame after frame; with the layer off the lifted plate comes back over its army, and it
// is lifted again once the layer is on.
TEST_F(CombatEntityView, ALiftedPlateOfAStandingArmyIsNotWrittenAgain) {
  Register(Army(1, 3, 3, AttitudeKind::Owner));
  Register(Army(2, 3, 3, AttitudeKind::Enemy));
  SettleWalks();
  pump.Step(2);
  auto* nameplates = city->uiArmyEmblems->gameObject()->GetComponent<ArmyNameplates>();
  ASSERT_NE(nameplates, nullptr);
  AbstractCombatEntity* views[] = {View(1), View(2)};
  ASSERT_NE(views[0], nullptr);
  ASSERT_NE(views[1], nullptr);
  const platform::Camera* camera = platform::Camera::main();
  // Where a plate would lie without any lifting: the projected banner point plus the height for
  // the current field of view.
  auto overArmy = [&](AbstractCombatEntity* view) {
    platform::Vector2 point = *AbstractCombatEntity::CanvasPosition(view->_bannerPosition->position());
    point.y += CityView::GuiLogic()->armyEmblemIconDistance.Evaluate(camera->fieldOfView);
    return point;
  };
  auto rectOf = [](AbstractCombatEntity* view) {
    return dynamic_cast<platform::RectTransform*>(view->emblem->transform());
  };
  AbstractCombatEntity* lifted = nullptr;
  // The test does not fix which of the two plates gets lifted. It takes the one more than 1 unit
  // above or below its own unlifted place, and finds none if the layer did nothing.
  for (AbstractCombatEntity* view : views)
    if (std::abs(rectOf(view)->anchoredPosition().y - overArmy(view).y) > 1.0f) lifted = view;
  ASSERT_NE(lifted, nullptr) << "one plate stands over the other";
  const platform::Vector2 stacked = rectOf(lifted)->anchoredPosition();
  // Versions are compared as well as positions, because a plate put back over its army and lifted
  // again within one frame would end at the same position and look untouched.
  const std::uint64_t versions[] = {rectOf(views[0])->worldVersion(), rectOf(views[1])->worldVersion()};
  pump.Step(3);
  EXPECT_EQ(rectOf(views[0])->worldVersion(), versions[0]);
  EXPECT_EQ(rectOf(views[1])->worldVersion(), versions[1]);
  EXPECT_EQ(rectOf(lifted)->anchoredPosition().y, stacked.y);

  nameplates->SetEnabled(false);
  pump.Step();
  EXPECT_NEAR(rectOf(lifted)->anchoredPosition().y, overArmy(lifted).y, 0.01f) << "the layer off";
  nameplates->SetEnabled(true);
  pump.Step();
  // Exact equality is meant: lifting the plate anew from the same input must give the very same
  // place, or standing plates would drift.
  EXPECT_EQ(rectOf(lifted)->anchoredPosition().x, stacked.x);
  EXPECT_EQ(rectOf(lifted)->anchoredPosition().y, stacked.y);
}

TEST_F(CombatEntityView, NameAndIconEventsComeOnlyWithAChange) {
  auto first = Army(1, 1, 1, AttitudeKind::Owner);
  Register(first);
  AbstractCombatEntity* view = View(1);
  std::vector<std::string> names, icons;
  view->onArmyNameChanged.Subscribe(nullptr, [&](AbstractCombatEntity* const&, const std::string& n) { names.push_back(n); });
  view->onArmyIconChanged.Subscribe(nullptr, [&](AbstractCombatEntity* const&, const std::string& i) { icons.push_back(i); });
  // A different model object with the same content, so events must depend on comparing name and
  // icon and not on a new object arriving.
  Register(Army(1, 1, 1, AttitudeKind::Owner));
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(icons.empty());
  auto nameless = Army(1, 1, 1, AttitudeKind::Owner);
  nameless->presentation->name.reset();
  nameless->presentation->icon = std::string("ArmyArchers");
  Register(nameless);
  EXPECT_EQ(names, std::vector<std::string>{""});
  EXPECT_EQ(icons, std::vector<std::string>{"ArmyArchers"});
  // The missing name is replaced by an empty one on the model itself and not only in the event, so
  // later readers of this model find a value.
  EXPECT_EQ(nameless->presentation->name, std::optional<std::string>(""));
}

TEST_F(CombatEntityView, ThePositionOutsideTheGridRemovesTheViewAndItsEmblem) {
  Register(Army(1, 1, 1, AttitudeKind::Owner));
  AbstractCombatEntity* view = View(1);
  // Kept as a Ref because it reads as null once the object is destroyed, where a plain pointer
  // would dangle.
  platform::Ref<ArmyEmblem> emblem = view->emblem;
  Register(Army(1, 40, 2, AttitudeKind::Owner));
  EXPECT_TRUE(log.Contains("Army position [40, 2] is invalid"));
  // The view is out of reach and off its old cell before any frame runs; the emblem is checked
  // only after the next one.
  EXPECT_EQ(View(1), nullptr);
  EXPECT_EQ(Cell(1, 1)->CountCombatEntities(), 0);
  pump.Step();
  EXPECT_EQ(emblem.get(), nullptr);
  // An entry whose view is gone is therefore a normal state, and code that goes through the
  // entities must check each ref, as SettleWalks does.
  EXPECT_TRUE(combat->ContainsCombatEntity(ArmyId(1)));  // the entry stays until one is removed
}

TEST_F(CombatEntityView, TheModelsRemovalIsJoinedOnceAndEndsTheView) {
  Register(Army(1, 1, 1, AttitudeKind::Owner));
  // The shown city has the path arrows and the activity log: the view, its arrows and its log row listen,
  // each once.
  ASSERT_TRUE(ArmyPathRenderer::Exists());
  ASSERT_TRUE(UIActivityLog::Exists());
  // The expected 3 rests on the two listeners checked just above plus the view, so a new listener
  // to an army's removal changes this number.
  const std::size_t joined = The::modelManager().Get<CombatEntityArmy>(ArmyId(1))->modelRemoved()->Count();
  EXPECT_EQ(joined, 3u);
  // The cells run (1, 1), (1, 2), (1, 1), (1, 2): one answer that changes nothing and then three
  // moves. Joining again on either kind would raise the count.
  for (int i = 0; i < 4; ++i) Register(Army(1, 1 + i % 2, 1, AttitudeKind::Owner));
  // Fetched again after the loop, since every Register passed in a new model object.
  auto stored = The::modelManager().Get<CombatEntityArmy>(ArmyId(1));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->modelRemoved()->Count(), joined) << "later answers join no more listeners";
  platform::Ref<AbstractCombatEntity> view = View(1);
  // The removal reaches the view within this call: it is no longer alive, yet the object can still
  // be called until the frame below has run. That gap is what makes the repeated destroy possible.
  stored->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_FALSE(view->isAlive());
  view->ManualDestroy(stored);  // a repeat does nothing more
  pump.Step();
  EXPECT_EQ(view.get(), nullptr);
}

TEST(CombatEntityUnitChanges, ChangedVanishedThenNewUnits) {
  auto list = [](std::vector<std::pair<std::string, int>> entries) {
    AbstractCombatEntity::UnitList out;
    for (auto& [id, count] : entries) out.push_back(std::make_shared<ArmyUnitEntry>(id, count));
    return out;
  };
  auto text = [](const AbstractCombatEntity::UnitList& changes) {
    std::string out;
    for (const auto& c : changes) out += *c->unitId + ":" + std::to_string(c->count) + " ";
    return out;
  };
  // Each change is the new count minus the old: a goes from 5 to 3, b from 2 to nothing, c from
  // nothing to 4. Units of the old list come first, new ones last.
  EXPECT_EQ(text(AbstractCombatEntity::GetUnitChanges(list({{"a", 5}, {"b", 2}}), list({{"a", 3}, {"c", 4}}))),
            "a:-2 b:-2 c:4 ");
  // Lines of one unit are summed before comparing.
  EXPECT_EQ(text(AbstractCombatEntity::GetUnitChanges(list({{"a", 2}, {"a", 3}}), list({{"a", 5}}))), "");
  // With nothing before, a unit is reported with its full count.
  EXPECT_EQ(text(AbstractCombatEntity::GetUnitChanges({}, list({{"b", 1}}))), "b:1 ");
}

}  // namespace

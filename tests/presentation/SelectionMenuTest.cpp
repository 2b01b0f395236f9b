// The radial selection menu: the rings' layout and glide, the click order, pre-selection and the
// auto-click, keeping the anchor on screen in the city, titles, the show signals, and closing when the
// building it was opened for goes away.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "city/CityComponents.h"
#include "data/events/EventManager.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/ids/ModelIds.h"
#include "tests/presentation/SelectionMenuFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Translations.h"
#include "tutorials/FocusManager.h"
#include "tests/support/FocusTargets.h"

using platform::Vector2;
using platform::Vector3;
using selection_test::SelectionScreen;

namespace {

// Each test gets its own scene, because gtest constructs a new fixture object per test and
// SelectionScreen builds the scene in its constructor and resets the shared services in its
// destructor. The tests reach menu, upper, lower, selector and pump as inherited members.
class SelectionMenuTest : public ::testing::Test, public SelectionScreen {
 protected:
  // Open takes pointers to vectors, so a braced list cannot be passed directly. The result has to
  // be kept in a named variable whose address goes to Open.
  std::vector<SelectionButtonDataPtr> List(std::initializer_list<SelectionButtonDataPtr> items) { return items; }

  // Turns a ring angle into the expected anchor. Zero degrees is straight up and positive angles
  // go to the right, which is why x takes the sine and y the cosine. With radius 1.6, 43 degrees
  // gives about (1.091, 1.170) and 180 degrees gives (0, -1.6).
  static Vector3 AnchorAt(float degrees, float radius = 1.6f) {
    float r = degrees * static_cast<float>(M_PI) / 180.0f;
    return {std::sin(r) * radius, std::cos(r) * radius, 0.0f};
  }
  // Joins the anchored x and y with the local z, so that a button's place can be compared with a
  // three-component anchor, including that it stays at depth 0.
  static Vector3 Anchored(SelectionButton* button) {
    Vector2 p = button->rectTransform()->anchoredPosition();
    return {p.x, p.y, button->rectTransform()->localPosition().z};
  }
};

// Compares per axis with a tolerance of 0.001, since the anchors come from float trigonometry. The
// text names the failing case in the output.
void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

}  // namespace

// Checks the computed anchors rather than the moving buttons, so no frame has to run. The cases
// share one menu and open it again without closing, so each Open must also replace the buttons of
// the case before.
TEST_F(SelectionMenuTest, RingsFanOutSymmetricallyAboveAndBelowThePoint) {
  struct Case {
    SelectionButtonsPacker::RenderStyle style;
    std::vector<float> degrees;
  };
  // Neighbours stand 43 degrees apart, centred on the ring's axis: four buttons start at -1.5 * 43
  // = -64.5. The lower ring is centred on 180 and its angles fall, from 201.5 to 158.5, so that
  // index 0 is on the left in both rings.
  const Case cases[] = {{SelectionButtonsPacker::RenderStyle::Up, {0.0f}},
                        {SelectionButtonsPacker::RenderStyle::Up, {-43.0f, 0.0f, 43.0f}},
                        {SelectionButtonsPacker::RenderStyle::Up, {-64.5f, -21.5f, 21.5f, 64.5f}},
                        {SelectionButtonsPacker::RenderStyle::Down, {201.5f, 158.5f}},
                        {SelectionButtonsPacker::RenderStyle::Down, {180.0f}}};
  for (const Case& c : cases) {
    std::vector<SelectionButtonDataPtr> items;
    for (std::size_t i = 0; i < c.degrees.size(); ++i) items.push_back(Data("job" + std::to_string(i)));
    bool up = c.style == SelectionButtonsPacker::RenderStyle::Up;
    // The ring not under test gets a null list, which means no buttons for it.
    std::vector<SelectionButton*> made = menu->Open(Vector3::zero, up ? &items : nullptr, up ? nullptr : &items);
    SelectionButtonsPacker* ring = up ? upper : lower;
    ASSERT_EQ(made.size(), c.degrees.size());
    ASSERT_TRUE(ring->_packEvent.has_value());
    for (std::size_t i = 0; i < c.degrees.size(); ++i) {
      std::string what = (up ? "up " : "down ") + std::to_string(c.degrees.size()) + " #" + std::to_string(i);
      ExpectNear(ring->_packEvent->anchorPositions[i], AnchorAt(c.degrees[i]), what);
      // The entries map a button's rectangle to its index in anchorPositions, so this ties each
      // returned button to the anchor checked above.
      EXPECT_EQ(ring->_packEvent->entries.at(made[i]->rectTransform()), static_cast<int>(i)) << what;
      EXPECT_EQ(made[i]->gameObject()->name(), "SelectionButton[job" + std::to_string(i) + "]");
    }
  }
}

// Open only sets the goal of the movement; the frames after it carry position and scale there. The
// checks before the first step therefore see the starting values.
TEST_F(SelectionMenuTest, ButtonsGrowFromTheCentreAndGlideOutToTheZoomScale) {
  auto items = List({Data("a"), Data("b")});
  std::vector<SelectionButton*> made = menu->Open(Vector3::zero, &items, nullptr);
  ExpectNear(Anchored(made[0]), Vector3::zero, "starts at the centre");
  EXPECT_EQ(made[0]->transform()->localScale(), Vector3::zero);
  pump.Step(120);
  ExpectNear(Anchored(made[0]), AnchorAt(-21.5f), "reaches its anchor");
  // The fixture's icon-size curve is flat at 0.8 from 0 to 180, so the camera's zoom does not
  // influence the expected scale.
  ExpectNear(made[1]->transform()->localScale(), Vector3::one * 0.8f, "takes the icon-size curve's scale");

  // A negative move speed stands the buttons on their anchors at once; the scale still grows.
  upper->_speedMove = -1.0f;
  made = menu->Open(Vector3::zero, &items, nullptr);
  ExpectNear(Anchored(made[1]), AnchorAt(21.5f), "placed at once");
  EXPECT_EQ(made[1]->transform()->localScale(), Vector3::zero);
}

// The ring is laid out over its active children, not over the list given to Open. The decoration
// was there first and takes index 0, so two buttons need three anchors at -43, 0 and 43 degrees,
// and the second button lands on index 2.
TEST_F(SelectionMenuTest, AnActiveChildThatIsNoButtonTakesAPlaceInTheRing) {
  platform::RectTransform* plain = selection_test::RectChild(upper->transform(), "Decoration");
  auto items = List({Data("a"), Data("b")});
  std::vector<SelectionButton*> made = menu->Open(Vector3::zero, &items, nullptr);
  ASSERT_EQ(upper->_packEvent->anchorPositions.size(), 3u);
  EXPECT_EQ(upper->_packEvent->entries.at(plain), 0);
  ExpectNear(upper->_packEvent->anchorPositions[2], AnchorAt(43.0f), "the last button");
  EXPECT_EQ(upper->_packEvent->entries.at(made[1]->rectTransform()), 2);
  // An inactive child does not count.
  plain->gameObject()->SetActive(false);
  made = menu->Open(Vector3::zero, &items, nullptr);
  EXPECT_EQ(upper->_packEvent->anchorPositions.size(), 2u);
}

// The curve's owner is taken away after Open, so the error has to come from the per-frame glide.
// The log capture starts after Open too, which leaves just the three stepped frames to be counted.
TEST_F(SelectionMenuTest, MissingIconsCurveStopsTheGlideWithAnError) {
  auto items = List({Data("a")});
  std::vector<SelectionButton*> made = menu->Open(Vector3::zero, &items, nullptr);
  view->uiGuiLogic = nullptr;
  testing_support::LogCapture log;
  pump.Step(3);
  EXPECT_GE(selection_test::CountLines(log, "IGuiLogicWithCurve required"), 3) << "each frame";
  ExpectNear(Anchored(made[0]), Vector3::zero, "left where it was");
}

// The order matters to handlers: a button that closes the menu must do so before its handler runs,
// or the close would also take down a menu that the handler has just opened.
TEST_F(SelectionMenuTest, ClickRunsBeforeThenAutoCloseThenHandlerThenAfterThenTheSignal) {
  std::vector<std::string> calls;
  menu->onBeforeClick.AddListener([&](BaseSelectionButton*) { calls.push_back("before"); });
  menu->onAfterClick.AddListener([&](BaseSelectionButton* b) { calls.push_back("after " + b->GetButtonId()); });
  // Opening a menu raises show signals on the same channel, so the listener keeps just those that
  // end in .click.
  auto signal = EventManager::OnSignal().Subscribe(nullptr, [&](const std::string& s) {
    if (s.ends_with(".click")) calls.push_back(s);
  });

  // The auto-closing button's handler sees a closed menu and opens a new one, which stays.
  auto reopen = std::make_shared<SelectionButtonData>(
      true, "Reopen", nullptr,
      [&](BaseSelectionButton*) {
        calls.push_back(menu->IsOpen() ? "handler(open)" : "handler(closed)");
        auto next = List({Data("next")});
        menu->Open(Vector3::zero, &next, nullptr);
      },
      "REOPEN", false, false);
  auto items = List({reopen});
  std::vector<SelectionButton*> made = menu->Open(Vector3::zero, &items, nullptr);
  calls.clear();
  // This goes through the platform button's own click event, which proves that Open has wired it
  // to the menu. The later clicks call ClickButton directly.
  made[0]->_button->onClick.Invoke();
  // The after-click listener still reads REOPEN from the clicked button, although the menu has
  // closed and been filled again by then. A clicked button and its data must therefore stay usable
  // until the whole click is over.
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "handler(closed)", "after REOPEN", "REOPEN.click"}));
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_EQ(upper->buttons.size(), 1u);
  EXPECT_EQ(upper->buttons[0]->GetButtonId(), "next");

  // A button without data closes the menu; there is no handler to run.
  calls.clear();
  // A button made by the ring itself has no record. Its id reads as empty, so the after-click
  // entry ends in a blank and no click signal is recorded.
  SelectionButton* bare = upper->Create();
  menu->ClickButton(bare);
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "after "}));

  // Without auto-close the handler runs with the menu still open.
  calls.clear();
  auto stay = std::make_shared<SelectionButtonData>(
      false, "Stay", nullptr,
      [&](BaseSelectionButton*) { calls.push_back(menu->IsOpen() ? "handler(open)" : "handler(closed)"); }, "STAY",
      false, false);
  items = List({stay});
  made = menu->Open(Vector3::zero, &items, nullptr);
  menu->ClickButton(made[0]);
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "handler(open)", "after STAY"}));
  // A null button has to be accepted without a crash; nothing further is checked after the call.
  menu->ClickButton(nullptr);
  // The listener holds a reference to the local calls vector, so it must be removed before the
  // test returns.
  EventManager::OnSignal().UnSubscribe(nullptr, signal);
}

// The auto-submit flag decides just where the selection starts, at index 1 here. Stepping goes
// through the upper buttons in order and ignores the flag, so after index 2 it comes to button a,
// which does not have it.
TEST_F(SelectionMenuTest, PreSelectionTakesTheFirstAutoSubmitUpperButtonAndStepsOn) {
  auto items = List({Data("a"), Data("b", true), Data("c", true)});
  auto lowerItems = List({Data("low", true)});
  std::vector<SelectionButton*> made = menu->Open(Vector3::zero, &items, &lowerItems);
  ASSERT_TRUE(selector->isSelecting());
  EXPECT_EQ(selector->target(), made[1]);
  EXPECT_TRUE(menu->SelectNext());
  EXPECT_EQ(selector->target(), made[2]);
  EXPECT_TRUE(menu->SelectNext()) << "wraps around";
  EXPECT_EQ(selector->target(), made[0]);
  // Indices wrap in both directions over the three upper buttons: 3 becomes 0 and -1 becomes 2.
  EXPECT_TRUE(menu->SelectUpperByIndex(3));
  EXPECT_EQ(selector->target(), made[0]);
  EXPECT_TRUE(menu->SelectUpperByIndex(-1));
  EXPECT_EQ(selector->target(), made[2]);

  // A lower button is never pre-selected; an empty upper ring selects nothing.
  menu->Close();
  pump.Step();
  // The lower button carries the auto-submit flag, yet it must not be chosen. With no upper
  // buttons, stepping and choosing by index report false instead of failing.
  made = menu->Open(Vector3::zero, nullptr, &lowerItems);
  pump.Step();
  EXPECT_FALSE(selector->isSelecting());
  EXPECT_FALSE(menu->SelectNext());
  EXPECT_FALSE(menu->SelectUpperByIndex(0));
}

// The menu template sets a selection time of 0.5 seconds. The steps of 0.4 and then 0.2 seconds
// stop on either side of it, and the further full second shows that the timer does not fire again.
TEST_F(SelectionMenuTest, TheTimerClicksThePreSelectedButtonOnceUnlessTheFocusHoldsTheMenu) {
  int clicks = 0;
  auto timed = std::make_shared<SelectionButtonData>(
      true, "Timed", nullptr, [&](BaseSelectionButton*) { ++clicks; }, "TIMED", false, true);
  auto items = List({timed});
  menu->Open(Vector3::zero, &items, nullptr);
  pump.StepSeconds(0.4);
  EXPECT_EQ(clicks, 0);
  pump.StepSeconds(0.2);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(menu->IsOpen());
  pump.StepSeconds(1.0);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(menu->SelectNext()) << "after its click the selector has stopped";

  // While a tutorial focuses something, the full timer does not click.
  auto* focus = platform::GameObject::Create("Focus")->AddComponent<Tutorials::FocusManager>();
  // The focus is put on an unrelated object, not on the menu, which is enough to hold back the
  // automatic click.
  testing_support::FocusOn(focus, platform::GameObject::Create("Target"));
  menu->Open(Vector3::zero, &items, nullptr);
  pump.StepSeconds(1.0);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(menu->IsOpen());
  // The timer has run out and the selection has ended, although the click was withheld and the
  // menu is still open.
  EXPECT_FALSE(selector->isSelecting());

  // A close against the focus warns and closes all the same.
  testing_support::LogCapture log;
  menu->Close();
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(selection_test::CountLines(log, "SelectionButtons.Close: FocusManager denies closing buttons"), 1);
}

TEST_F(SelectionMenuTest, AnchoringInTheCityPullsAPointNearTheEdgeBackIntoTheAllowedArea) {
  // The allowed area keeps 160 units from each edge of the canvas. For 1920 x 1080 the limits are
  // 960 - 160 = 800 sideways and 540 - 160 = 380 up and down, so (-2000, 500) becomes (-800, 380).
  EXPECT_EQ(SelectionButtons::ClampToAllowedArea({900, 0}, {1920, 1080}), Vector2(800, 0));
  EXPECT_EQ(SelectionButtons::ClampToAllowedArea({-2000, 500}, {1920, 1080}), Vector2(-800, 380));

  // The point (700, 300) is within 800 and 380, so anchoring there must not start a camera move.
  Vector3 inside = GroundUnderCanvas({700, 300});
  menu->SetPosition(inside);

  EXPECT_FALSE(mover->moveToTarget);

  Vector3 outside = GroundUnderCanvas({900, 0});
  menu->SetPosition(outside);
  ASSERT_TRUE(mover->moveToTarget) << "the camera glides";
  // The camera is put on its goal by hand and the move is ended, which spares the test the glide.
  // Seen from there, the world point that was at x = 900 must appear at 800, the edge of the
  // allowed area.
  camera->transform()->SetPosition(mover->moveTarget);
  mover->moveToTarget = false;
  Vector2 now = CanvasOf(outside);
  EXPECT_NEAR(now.x, 800.0f, 0.5f);
  EXPECT_NEAR(now.y, 0.0f, 0.5f);
  // The menu works out its canvas position from the world anchor again during a frame, so it needs
  // one step to catch up with the moved camera.
  pump.Step();
  Vector2 anchored = menu->_target->anchoredPosition();
  EXPECT_NEAR(anchored.x, 800.0f, 0.5f) << "the menu follows its anchor";

  // Outside the city the camera stays.
  platform::Object::DestroyImmediate(view);
  // At x = -950 the point lies outside the limit of -800, so with a city view present this call
  // would have moved the camera.
  menu->SetPosition(GroundUnderCanvas({-950, 0}));
  EXPECT_FALSE(mover->moveToTarget) << "no city view";
}

// A null list and an empty one both count as no buttons. The anchor is stored all the same, and
// Close must clear it even though the menu was never open.
TEST_F(SelectionMenuTest, AnEmptyOpenLeavesTheMenuClosedButAnchored) {
  std::vector<SelectionButtonDataPtr> none;
  EXPECT_TRUE(menu->Open({1, 0, 2}, nullptr, &none).empty());
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_FALSE(selector->isSelecting());
  ASSERT_TRUE(menu->_targetPosition.has_value());
  menu->Close();
  EXPECT_FALSE(menu->_targetPosition.has_value());
}

TEST_F(SelectionMenuTest, OpenRaisesEachButtonsShowSignalUpperRingFirst) {
  std::vector<std::string> shown;
  auto signal = EventManager::OnSignal().Subscribe(nullptr, [&](const std::string& s) { shown.push_back(s); });
  auto items = List({Data("ADVANCE"), Data("MOVE")});
  auto lowerItems = List({Data("BUILDING_SELECT")});
  // A record without a job id has no name to signal, so it must add nothing to the expected list.
  auto noId = std::make_shared<SelectionButtonData>(false, "army", nullptr, nullptr, std::nullopt, false, false);
  items.push_back(noId);
  // The variable names and the rings are crossed here: lowerItems goes to the upper ring and items
  // to the lower. BUILDING_SELECT therefore comes first, followed by the lower ring in list order.
  menu->Open(Vector3::zero, &lowerItems, &items);
  EXPECT_EQ(shown, (std::vector<std::string>{"BUILDING_SELECT.job_button.show", "ADVANCE.job_button.show",
                                             "MOVE.job_button.show"}));
  EventManager::OnSignal().UnSubscribe(nullptr, signal);
}

TEST_F(SelectionMenuTest, ABuildingsMenuShowsItsTitleAndClosesWhenItsModelIsUnregistered) {
  testing_support::Translate("en", R"({"foodfarm":"Food farm","action.HARVEST":"Harvest","action.TRADE":"Trade"})");
  auto model = std::make_shared<CityBuildingModel>();
  auto id = std::make_shared<BuildingModelId>();
  id->buildingId = 7;
  model->modelId = id;
  model->type = "foodfarm";
  model->level = 2;
  auto* building = platform::GameObject::Create("Farm")->AddComponent<CityObjectBuilding>();
  building->_model = model;

  // Opening for a building takes everything from its model: the type and level give the title, and
  // the type also finds the two jobs in the fixture's asset database.
  menu->Open(building);
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_EQ(menu->_titleText->text, "Food farm (lvl 2)");
  EXPECT_TRUE(menu->_titleParent->activeSelf());
  ASSERT_EQ(lower->buttons.size(), 2u) << "the kind's jobs";
  EXPECT_EQ(lower->buttons[0]->_titleText->text, "Harvest");
  // The record is shared, so it outlives its button and can be used again in the next Open.
  SelectionButtonDataPtr harvest = lower->buttons[0]->data();

  // A language change translates the title again; a ready-made title stays.
  auto ready = std::make_shared<SelectionButtonData>(false, "Mine", nullptr, nullptr, "TRADE", false, false);
  auto items = List({ready});
  auto jobs = List({harvest});
  menu->Open(Vector3::zero, &items, &jobs);
  EXPECT_FALSE(menu->_titleParent->activeSelf()) << "a plain open hides the title";
  testing_support::Translate("de", R"({"foodfarm":"Hof","action.HARVEST":"Ernte","action.TRADE":"Handel"})");
  EXPECT_EQ(lower->buttons[0]->_titleText->text, "Ernte");
  EXPECT_EQ(upper->buttons[0]->_titleText->text, "Mine");
  EXPECT_EQ(menu->_titleText->text, "Hof (lvl 2)") << "the remembered title source is shown again";

  // Another building's model leaves the menu; the remembered building's closes whatever is open.
  auto other = std::make_shared<CityBuildingModel>();
  auto otherId = std::make_shared<BuildingModelId>();
  otherId->buildingId = 8;
  other->modelId = otherId;
  // The id decides whether the menu reacts: building 8 is not the remembered one. Building 7 still
  // is, although the plain Open in between did not name it.
  EventManager::ServerModelEvent<CityBuildingModel>::ModelUnregistered(other);
  EXPECT_TRUE(menu->IsOpen());
  EventManager::ServerModelEvent<CityBuildingModel>::ModelUnregistered(model);
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_FALSE(menu->_titleParent->activeSelf());
}

TEST_F(SelectionMenuTest, ButtonRecordsFromJobDetailsFromACommandAndFromParts) {
  testing_support::Translate("en", R"({"action.UPGRADE":"Upgrade"})");
  auto id = std::make_shared<BuildingModelId>();
  JobButtonDetails job("UPGRADE");
  job.state = CityServiceState::Default;
  // A record made from job details keeps a title key and leaves the title itself unset, so that
  // the text can follow a language change.
  SelectionButtonData fromJob(true, id, job, true);
  EXPECT_EQ(fromJob.jobId, "UPGRADE");
  EXPECT_EQ(fromJob.iconKey, "UPGRADE") << "no icon: the job id";
  EXPECT_EQ(fromJob.titleKey, "UPGRADE");
  EXPECT_FALSE(fromJob.title.has_value()) << "the caller translates";
  EXPECT_EQ(fromJob.state, CityServiceState::Default);
  EXPECT_TRUE(fromJob.autoCloseOnClick && fromJob.autoSubmit);
  job.icon = "hammer";
  EXPECT_EQ(SelectionButtonData(false, id, job, false).iconKey, "hammer");

  // A record made from a command translates at once and keeps the key as well. Without a command
  // there is nothing to translate and the title stays unset.
  SelectionButtonData fromCommand(false, std::optional<std::string>("UPGRADE"), true);
  EXPECT_EQ(fromCommand.title, "Upgrade");
  EXPECT_EQ(fromCommand.titleKey, "UPGRADE");
  EXPECT_FALSE(SelectionButtonData(false, std::optional<std::string>(), false).title.has_value());

  SelectionButtonData fromParts(false, "Army", nullptr, [](BaseSelectionButton*) {}, std::nullopt, true, false);
  EXPECT_TRUE(fromParts.titleKey.empty());
  EXPECT_TRUE(fromParts.hasClickHandler());
  EXPECT_TRUE(fromParts.isActive);
}

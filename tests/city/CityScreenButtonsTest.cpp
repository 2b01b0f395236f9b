// The navigation buttons of the city screen, through the real request road against the local server.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityView.h"
#include "city/TaskCityView.h"
#include "presentation/views/ViewManager.h"
#include "data/models/CityModel.h"
#include "data/models/MapPosition.h"
#include "data/models/ids/ModelIds.h"
#include "platform/ui/Selectable.h"
#include "city/NavigationButtons.h"
#include "server/requests/WorldMapRequest.h"
#include "tests/presentation/GuiServerFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using testing_support::LogCapture;

// Clicks navigation buttons and follows each click in two places: the events fired inside the
// program and the requests the local server records. Sent requests and signals go into one trail,
// so a test can check their order as well as their presence. The trail is filled during the click
// itself, while the server's record must be waited for with AwaitAnswered before Sent is read.
class CityScreenButtonsTest : public gui_test::GuiServerTest {
 protected:
  void SetUp() override {
    GuiServerTest::SetUp();
    // Each path a button here may call gets a plain TaskOk answer, as these tests look at the
    // requests and not at what comes back.
    for (const char* path : {"rest/commander/leader", "rest/map", "rest/city/view"})
      fixture.server().Script(path, localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
    started_ = EventManager::OnHttpRequestStart().Subscribe(this, {this, [this](std::shared_ptr<AbstractRequest> r) {
                                                               trail.push_back("sent " + std::string(r->TypeName()));
                                                               // The request itself is kept, so a test can read the
                                                               // asked cells from the object without parsing the
                                                               // sent body.
                                                               if (auto map = std::dynamic_pointer_cast<WorldMapRequest>(r))
                                                                 lastMap = map;
                                                             }});
    signal_ = EventManager::OnSignal().Subscribe(this, {this, [this](std::string s) { trail.push_back("signal " + s); }});
  }
  // Both handlers capture this, so they are taken off before the fixture goes away.
  void TearDown() override {
    EventManager::OnHttpRequestStart().UnSubscribe(this, started_);
    EventManager::OnSignal().UnSubscribe(this, signal_);
    GuiServerTest::TearDown();
  }
  template <class T>
  T* ButtonWith() {
    // The Button is added before T, so it is already on the object when T arrives.
    platform::GameObject* object = Node(nullptr, std::string(T::kTypeName));
    object->AddComponent<platform::Button>();
    return object->AddComponent<T>();
  }
  // Runs the click handlers directly, with no pointer input or frame needed.
  static void Click(platform::Component* c) { c->gameObject()->GetComponent<platform::Button>()->onClick.Invoke(); }
  // A city view opened with a city at that world-map cell, or with no city.
  static void ShowCity(std::shared_ptr<MapPosition> position) {
    // The old view is destroyed at once, so that it is no longer current when the new one is
    // created below.
    if (CityView::IsCurrent()) platform::Object::DestroyImmediate(CityView::View()->gameObject());
    if (position) {
      auto city = std::make_shared<CityModel>();
      auto id = std::make_shared<CityModelId>();
      id->id = 1;
      city->modelId = id;
      city->position = std::move(position);
      // The context has to be in the view's config before the CityView component is added, because
      // the view opens with it. A null position skips this step and sets no city.
      The::viewManager().GetViewConfig(ViewKind::City)->context = std::make_shared<CityViewContext>(city, nullptr);
    }
    platform::GameObject::Create("CityView")->AddComponent<CityView>();
  }

  std::vector<std::string> trail;
  std::shared_ptr<WorldMapRequest> lastMap;
  Subscription started_;
  Subscription signal_;
};

TEST_F(CityScreenButtonsTest, TheLeaderButtonSignalsAfterItsRequestWentOut) {
  Click(ButtonWith<ViewUtils::OpenLeader>());
  // No frame is pumped between the click and this check, so both entries were made within the
  // click, the request first.
  EXPECT_EQ(trail, (std::vector<std::string>{"sent LeaderRequest", "signal OpenLeader.click"}));
  ASSERT_TRUE(AwaitAnswered(1));
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/rest/commander/leader");
  EXPECT_EQ(gui_test::Compact(std::string(sent[0].body.begin(), sent[0].body.end())), "{}")
      << "no id: an empty object";
}

TEST_F(CityScreenButtonsTest, TheWorldMapButtonAsksTenCellsAroundTheCityAndOnlyInTheCity) {
  auto* button = ButtonWith<OpenWorldmap>();
  Click(button);
  EXPECT_EQ(trail, (std::vector<std::string>{"signal OpenWorldmap.click"})) << "outside the city: no request";

  ShowCity(nullptr);
  // Capturing starts after the view is shown, so it covers only what the click logs.
  LogCapture log;
  Click(button);
  EXPECT_TRUE(log.Contains("Failed to get cityModel"));

  ShowCity(std::make_shared<MapPosition>(50, 40));
  // Drops the entries of the two earlier clicks, so the trail holds this click alone.
  trail.clear();
  Click(button);
  EXPECT_EQ(trail, (std::vector<std::string>{"sent WorldMapRequest", "signal OpenWorldmap.click"}));
  ASSERT_NE(lastMap, nullptr);
  ASSERT_EQ(lastMap->chunks->size(), 1u);
  const WorldMapRequestChunk& asked = *lastMap->chunks->at(0);
  // Ten cells to each side of the city at (50, 40): x runs from 50 - 10 to 50 + 10, y from 40 - 10
  // to 40 + 10.
  EXPECT_EQ((std::vector<int>{asked.minX, asked.minY, asked.maxX, asked.maxY}), (std::vector<int>{40, 30, 60, 50}));
}

TEST_F(CityScreenButtonsTest, TheCurrentCityButtonAsksForTheCityWithoutAnId) {
  Click(ButtonWith<OpenCurrentCity>());
  // Unlike the other two buttons, this one leaves no signal in the trail, and it needs no city
  // view to send its request.
  EXPECT_EQ(trail, (std::vector<std::string>{"sent CityRequest"}));
  ASSERT_TRUE(AwaitAnswered(1));
  EXPECT_EQ(Sent()[0].target, "/rest/city/view");
}

}  // namespace

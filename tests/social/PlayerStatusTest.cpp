// The player status list, its buttons and the mailbox button against the scripted local server: the list is
// rebuilt from every appearance or change of the local player, the badge shows only counts above 0, an entry
// without a job id keeps the button's id, the bodies sent, the click signal after the request; and the
// cities/armies switcher.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/events/EventManager.h"
#include "data/models/PlayerLocalModel.h"
#include "platform/Text.h"
#include "platform/core/Template.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "social/PlayerStatus.h"
#include "data/models/PlayerStatusInfo.h"
#include "tests/presentation/GuiServerFixture.h"

namespace {

namespace ui = platform::ui;

// Checks a status list that follows the local player, the buttons that send requests when clicked,
// and a switcher for two containers. Player models built by Status and Player reach the list
// either by being registered or by raising a model event directly, and Entries then reads the
// result from the scene. Clicks are raised on the platform button that shares an object with the
// component under test. Their requests go to the scripted server, or to a replaced transport where
// the order of request and signal is checked. The status record itself is tested last, without a
// scene.
std::shared_ptr<PlayerStatusInfo> Status(const char* type, int amount, Wire::Text jobId) {
  auto info = std::make_shared<PlayerStatusInfo>();
  info->type = type;
  info->amount = amount;
  info->jobId = std::move(jobId);
  return info;
}

// Player({}) has a status list that is present but empty, unlike a plain PlayerLocalModel, on
// which status is not set here.
std::shared_ptr<PlayerLocalModel> Player(std::vector<std::shared_ptr<PlayerStatusInfo>> entries) {
  auto player = std::make_shared<PlayerLocalModel>();
  player->status = std::make_shared<std::vector<std::shared_ptr<PlayerStatusInfo>>>(std::move(entries));
  return player;
}

class PlayerStatusTest : public gui_test::GuiServerTest {
 protected:
  void SetUp() override {
    GuiServerTest::SetUp();
    // Both paths get an answer, so that AwaitAnswered can count the requests as completed.
    for (const char* path : {"rest/commander/stateSelected", "rest/commander/openMailbox"})
      fixture.server().Script(path, localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
    platform::Template::Register("TestPlayerStatus", [] {
      platform::Image* icon = ui::CreateImage("PlayerStatus", nullptr, {40.0f, 40.0f});
      auto* status = icon->gameObject()->AddComponent<PlayerStatus>();
      status->_icon = icon;
      platform::RectTransform* badge = ui::CreateRect("Badge", icon->transform(), {20.0f, 20.0f});
      status->_amountContainer = badge->gameObject();
      status->_amount = ui::CreateLabel("Amount", badge, {20.0f, 20.0f}, "");
      icon->gameObject()->AddComponent<platform::Button>();
      status->_button = icon->gameObject()->AddComponent<PlayerStatusButton>();
      // A marker that no entry sends, so a test can tell an id that was kept from one that was
      // set.
      status->_button->_id = "TEMPLATE";
      return icon->gameObject();
    });
  }

  // The scope lets _list and _template be set before the list wakes, so that it can show a player
  // registered earlier. The entries become children of the list's own object, which is where
  // Entries looks for them.
  PlayerStatusList* MakeList() {
    platform::detail::BuildScope scope;
    platform::GameObject* object = Node(nullptr, "Statuses");
    auto* list = object->AddComponent<PlayerStatusList>();
    list->_list = object->transform();
    list->_template = platform::Template("TestPlayerStatus");
    return list;
  }
  // Reads the scene afresh on each call. A change of the player rebuilds the entries, so pointers
  // from an earlier call must not be used after it.
  static std::vector<PlayerStatus*> Entries(PlayerStatusList* list) {
    std::vector<PlayerStatus*> entries;
    platform::Transform* t = list->_list.get();
    for (int i = 0; i < t->childCount(); ++i) entries.push_back(t->GetChild(i)->gameObject()->GetComponent<PlayerStatus>());
    return entries;
  }
};

TEST_F(PlayerStatusTest, TheListFollowsTheLocalPlayerAndTheBadgeShowsOnlyCountsAboveZero) {
  // Registered before the list exists, so the list cannot rely on an event alone and has to look
  // up the current player when it wakes.
  Player({Status("online", 3, "STATE_ONLINE")})->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  PlayerStatusList* list = MakeList();
  ASSERT_EQ(Entries(list).size(), 1u) << "the player registered before the list";
  EXPECT_EQ(Entries(list)[0]->_amount->text, "3");

  // The three entries cover a count of zero, a count above zero and a negative one, along with a
  // job id that is given, empty and absent.
  EventManager::ServerModelEvent<PlayerLocalModel>::ModelChanged(
      Player({Status("offline", 0, "STATE_OFFLINE"), Status("online", 2, ""), Status("away", -1, std::nullopt)}));
  const std::vector<PlayerStatus*> entries = Entries(list);
  // Adding to the old entry would give 4. No pump step runs in between, so the old entry has to be
  // out of the list as soon as the event returns.
  ASSERT_EQ(entries.size(), 3u) << "rebuilt, not added to";
  struct Expect {
    bool badge;
    const char* id;
  };
  // An empty job id is treated like an absent one: both leave the id that the template's button
  // already had.
  const Expect expected[] = {{false, "STATE_OFFLINE"}, {true, "TEMPLATE"}, {false, "TEMPLATE"}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i]->_amountContainer->activeSelf(), expected[i].badge) << i;
    EXPECT_EQ(entries[i]->_button->_id.value_or("<none>"), expected[i].id) << i;
  }

  EventManager::ServerModelEvent<PlayerLocalModel>::ModelAppeared(std::make_shared<PlayerLocalModel>());
  EXPECT_TRUE(Entries(list).empty()) << "a player without statuses";
  platform::Object::Destroy(list->gameObject());
  // Lets the destruction finish before the next event, which must no longer reach the list.
  pump.Step();
  EXPECT_NO_FATAL_FAILURE(EventManager::ServerModelEvent<PlayerLocalModel>::ModelChanged(Player({})));
}

TEST_F(PlayerStatusTest, TheButtonsSendTheirRequests) {
  PlayerStatusButton* withId = nullptr;
  PlayerStatusButton* withoutId = nullptr;
  ButtonOpenMailbox* mailbox = nullptr;
  {
    platform::detail::BuildScope scope;
    // Goes through the addresses of the two pointers, so that one loop body can fill both.
    for (PlayerStatusButton** button : {&withId, &withoutId}) {
      platform::GameObject* object = Node(nullptr, "Status");
      object->AddComponent<platform::Button>();
      *button = object->AddComponent<PlayerStatusButton>();
    }
    platform::GameObject* object = Node(nullptr, "Mailbox");
    object->AddComponent<platform::Button>();
    mailbox = object->AddComponent<ButtonOpenMailbox>();
  }
  // The other button gets no id, so its body must leave the member out and be {} rather than carry
  // an empty or null id.
  withId->SetId("STATE_ONLINE");
  withId->button()->onClick.Invoke();
  withoutId->button()->onClick.Invoke();
  mailbox->button()->onClick.Invoke();
  ASSERT_TRUE(AwaitAnswered(3));
  const auto states = fixture.server().RequestsTo("/rest/commander/stateSelected");
  ASSERT_EQ(states.size(), 2u);
  std::vector<std::string> bodies = {gui_test::Compact(states[0].BodyText()), gui_test::Compact(states[1].BodyText())};
  // The test does not depend on which of the two requests arrives first. Sorted, the body with the
  // id comes first, since a quote sorts before a closing brace.
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(bodies, (std::vector<std::string>{R"({"id":"STATE_ONLINE"})", "{}"}));
  const auto mails = fixture.server().RequestsTo("/rest/commander/openMailbox");
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(gui_test::Compact(mails[0].BodyText()), "{}");
}

TEST_F(PlayerStatusTest, TheClickSignalFollowsTheRequest) {
  std::vector<std::string> events;
  // Records the url and does not call the completion, so the click signals must come without
  // waiting for an answer.
  RequestSender::SetTransportForTesting([&](std::shared_ptr<AbstractRequest> request, RequestSender::Completion) {
    events.push_back("sent " + request->url());
  });
  auto signals = EventManager::OnSignal().Subscribe(nullptr, [&](const std::string& s) { events.push_back(s); });
  ButtonOpenMailbox* mailbox = nullptr;
  PlayerStatusButton* status = nullptr;
  {
    platform::detail::BuildScope scope;
    platform::GameObject* object = Node(nullptr, "Mailbox");
    object->AddComponent<platform::Button>();
    mailbox = object->AddComponent<ButtonOpenMailbox>();
    platform::GameObject* other = Node(nullptr, "Status");
    other->AddComponent<platform::Button>();
    status = other->AddComponent<PlayerStatusButton>();
  }
  mailbox->button()->onClick.Invoke();
  status->button()->onClick.Invoke();
  // Both lambdas hold events by reference, so they have to be detached before the test returns and
  // events is gone.
  EventManager::OnSignal().UnSubscribe(nullptr, signals);
  RequestSender::SetTransportForTesting(nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"sent rest/commander/openMailbox", "OpenMailbox.click",
                                              "sent rest/commander/stateSelected", "PlayerStatusButton.click"}));
}

TEST_F(PlayerStatusTest, TheSwitcherFlipsBothContainersAndTwoClicksRestoreThem) {
  CityArmiesListSwitcher* switcher = nullptr;
  platform::GameObject* cities = nullptr;
  platform::GameObject* armies = nullptr;
  {
    platform::detail::BuildScope scope;
    platform::GameObject* object = Node(nullptr, "Switch");
    object->AddComponent<platform::Button>();
    switcher = object->AddComponent<CityArmiesListSwitcher>();
    cities = Node(nullptr, "Cities");
    armies = Node(nullptr, "Armies");
    // The two containers start in opposite states, which makes a click swap them. The switcher is
    // given both before it wakes.
    armies->SetActive(false);
    switcher->citiesContainer = cities;
    switcher->armiesContainer = armies;
  }
  platform::Button* button = switcher->GetComponent<platform::Button>();
  button->onClick.Invoke();
  EXPECT_FALSE(cities->activeSelf());
  EXPECT_TRUE(armies->activeSelf());
  button->onClick.Invoke();
  EXPECT_TRUE(cities->activeSelf());
  EXPECT_FALSE(armies->activeSelf());
}

TEST(PlayerStatusInfoTest, ReadsItsThreeFieldsAndComparesByValue) {
  auto read = PlayerStatusInfo::DeserializeJson(
      gui_test::JsonValue(R"({"type":"online","amount":4,"jobId":"STATE_ONLINE"})")->Obj());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(*read, *Status("online", 4, "STATE_ONLINE"));
  // Equal records must have equal hashes, even though they are separate objects.
  EXPECT_EQ(read->GetHashCode(), Status("online", 4, "STATE_ONLINE")->GetHashCode());
  // Each of these three differs from the record in a single field, so leaving any field out of the
  // comparison would fail one of them. An absent job id is not equal to a given one.
  EXPECT_FALSE(*read == *Status("online", 4, std::nullopt));
  EXPECT_FALSE(*read == *Status("online", 5, "STATE_ONLINE"));
  EXPECT_FALSE(*read == *Status("offline", 4, "STATE_ONLINE"));
  // A null object reads as a null record rather than as an empty one.
  EXPECT_EQ(PlayerStatusInfo::DeserializeJson(nullptr), nullptr);
  // Two nulls are equal, while a null and a record are not, and neither comparison may read
  // through the null pointer.
  EXPECT_TRUE(Wire::NullSafeEquals(std::shared_ptr<PlayerStatusInfo>(), std::shared_ptr<PlayerStatusInfo>()));
  EXPECT_FALSE(Wire::NullSafeEquals(read, std::shared_ptr<PlayerStatusInfo>()));
}

}  // namespace

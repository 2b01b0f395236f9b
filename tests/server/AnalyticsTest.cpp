// Analytics reporting: the event form of names and values, the server's events through the task and the
// reporter to the analytics service, the queue before initialisation, and the FirebaseManager's start-up,
// push token and teardown across threads.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/RegisterAllDecoders.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/core/GameObject.h"
#include "platform/services/Messaging.h"
#include "server/analytics/CustomAnalyticsEvent.h"
#include "server/analytics/FirebaseManager.h"
#include "server/analytics/FirebaseReporter.h"
#include "server/analytics/StatisticEventUtils.h"
#include "server/analytics/TaskReportAnalytics.h"
#include "tests/data/WireForms.h"
#include "tests/support/FakePhoneServices.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using platform::AnalyticsParameter;
using platform::DependencyStatus;
using testing_support::FakeAnalytics;
using testing_support::FakeMessaging;

namespace {

// Tests set the fake service's state first, then create a manager, step the pump and read what the
// fakes and the log recorded. The destructor clears the singleton slots, so a manager from one
// test is not taken for the existing instance in the next.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() { Engine::RegisterAllDecoders(); }
  ~AnalyticsTest() override { Engine::ResetSingletonSlots(); }

  // A manager on its own object; it starts in the next frame.
  FirebaseManager* AddManager() {
    return platform::GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
  }
  // One step runs the manager's start, but it ends initialised only if the service reports
  // Available. A test that wants another dependency status must set analytics.status before
  // calling this, since the start is where it is checked.
  FirebaseManager* StartedManager() {
    FirebaseManager* manager = AddManager();
    pump.Step();
    return manager;
  }
  // The "_t" member of the text selects the task type to build, so each test text has to name it.
  static std::shared_ptr<Task> Decode(std::string_view json) { return Task::decodeRouter.Deserialize(json); }
  // Decodes and runs one task tree; it must finish in its first update.
  void Run(std::string_view json) {
    auto task = Decode(json);
    // A failed ASSERT returns from this helper only, not from the calling test, so the caller's
    // later checks still run and may fail as well.
    ASSERT_NE(task, nullptr) << json;
    EXPECT_EQ(task->Update(), TaskResult::Done) << json;
  }
  static std::shared_ptr<CustomAnalyticsEvent> Event(std::string name) {
    auto event = std::make_shared<CustomAnalyticsEvent>();
    event->eventName = std::move(name);
    return event;
  }

  testing_support::FramePump pump;
  testing_support::FakePhoneServices services;
  // This reference points into services, so it must stay declared after it: members are
  // initialised in declaration order.
  FakeAnalytics& analytics = services.analytics();
  testing_support::LogCapture log;
};

using Params = std::vector<AnalyticsParameter>;

}  // namespace

TEST(StatisticEventUtilsTest, CapitalsAfterTheFirstCharacterStartAWordAndAllIsLowerCased) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // In "Level2Up" the digit starts no word but the U does, giving "level2_up". In "FARM" each
  // capital after the first gets its own underscore. The accented and Cyrillic cases need whole
  // characters to be examined, as one such letter takes several bytes in UTF-8.
  for (const Case& c : {Case{"BuildingUpgraded", "building_upgraded"}, Case{"Level2Up", "level2_up"},
                        Case{"FARM", "f_a_r_m"}, Case{"", ""}, Case{"armyType", "army_type"},
                        Case{"already_formatted", "already_formatted"},
                        // Unicode letter case, whatever the process locale (the tests run in "C").
                        Case{"ZoneÉtat", "zone_état"}, Case{"Éclaireur", "éclaireur"},
                        Case{"ГородВзят", "город_взят"}}) {
    EXPECT_EQ(StatisticEventUtils::StringFormatForEvent(c.text), c.expected) << c.text;
  }
}

TEST(StatisticEventUtilsTest, ParametersKeepTheirOrderAndFormatValuesLikeNames) {
  // Four entries go in and three parameters come out: the null entry is skipped, while an entry
  // lacking a name or a value stays, with the empty text in its place.
  auto list = Wire::NewList<std::shared_ptr<EventParameter>>();
  auto add = [&](std::optional<std::string> name, std::optional<std::string> value) {
    auto parameter = std::make_shared<EventParameter>();
    parameter->name = std::move(name);
    parameter->value = std::move(value);
    list->push_back(parameter);
  };
  add("armyType", "HeavyInfantry");
  list->push_back(nullptr);
  add(std::nullopt, "Level12");
  add("count", std::nullopt);
  EXPECT_EQ(StatisticEventUtils::ConvertToFirebaseParameters(list),
            (Params{{"army_type", "heavy_infantry"}, {"", "level12"}, {"count", ""}}));
  // A null list is accepted and gives an empty result, so an event without parameters needs no
  // check before conversion.
  EXPECT_TRUE(StatisticEventUtils::ConvertToFirebaseParameters(nullptr).empty());
}

// The parameter supplies the conversion from JSON text, so one test body covers each wire form and
// expects the same task from all of them.
class AnalyticsWireTest : public ::testing::TestWithParam<wire_test::WireForm> {
 protected:
  AnalyticsWireTest() { Engine::RegisterAllDecoders(); }
};

TEST_P(AnalyticsWireTest, TheTaskReadsItsEventsWithTheirParametersAndWritesWhatIsSet) {
  auto source = GetParam().fromJson(R"({"_t":"TaskReportAnalytics","events":[
    {"eventName":"CityCaptured","parameters":[{"name":"armyType","value":"HeavyInfantry"},{"name":"count"}]},
    {"eventName":"Opened"}]})");
  // The cast gives null if the router built some other task type, so the next check covers both a
  // failed decode and a wrong type.
  auto task = std::dynamic_pointer_cast<TaskReportAnalytics>(Task::DeserializeJson(source));
  ASSERT_NE(task, nullptr);
  ASSERT_NE(task->events, nullptr);
  ASSERT_EQ(task->events->size(), 2u);
  const auto& captured = *task->events->at(0);
  EXPECT_EQ(captured.eventName, "CityCaptured");
  ASSERT_EQ(captured.parameters->size(), 2u);
  EXPECT_EQ(captured.parameters->at(1)->value, std::nullopt) << "a missing text stays absent";
  // A list left out of the source is read as null, not as an empty list, so code that walks the
  // parameters has to allow for null.
  EXPECT_EQ(task->events->at(1)->parameters, nullptr);

  // Both sides go through Printed, so the line breaks in the expected text don't matter. The
  // second parameter is written with its name alone: an absent value is left out, not written as
  // null or empty text.
  EXPECT_EQ(wire_test::Printed(captured.SerializeJson()),
            wire_test::Printed(R"({"eventName":"CityCaptured","parameters":[
              {"name":"armyType","value":"HeavyInfantry"},{"name":"count"}]})"));
  EXPECT_EQ(task->Serialize(), wire_test::Printed(task->SerializeJson()));
  EXPECT_EQ(task->ToString(), "TaskReportAnalytics");
}

INSTANTIATE_TEST_SUITE_P(Forms, AnalyticsWireTest, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

TEST(CustomAnalyticsEventTest, EventsCompareTheirTextsByValueAndTheirParameterListsByIdentity) {
  auto parameters = Wire::NewList<std::shared_ptr<EventParameter>>();
  CustomAnalyticsEvent a;
  a.eventName = "Opened";
  a.parameters = parameters;
  // The copy shares the list pointer with the original, which is why the two are equal here and
  // stop being so once b gets a list of its own.
  CustomAnalyticsEvent b = a;
  EXPECT_TRUE(a == b);
  // Equal events must have equal hashes to work as keys in a hashed container. Nothing is required
  // of the hashes of unequal ones.
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  b.parameters = Wire::NewList<std::shared_ptr<EventParameter>>();  // equal content, another list
  EXPECT_FALSE(a == b);
  b.parameters = parameters;
  b.eventName = "opened";
  EXPECT_FALSE(a == b);

  EventParameter p, q;
  p.name = q.name = "n";
  EXPECT_TRUE(p == q);
  q.value = "";
  EXPECT_FALSE(p == q) << "an empty value is not a missing one";
}

TEST_F(AnalyticsTest, TheServersEventsReachTheServiceInItsFormOfNamesAndValues) {
  StartedManager();
  // Starting the manager must report no event of its own, or the counts below would be off.
  ASSERT_EQ(analytics.events.size(), 0u);
  struct Case {
    const char* task;
    const char* name;
    std::optional<Params> parameters;  // none: logged by name alone
  };
  // An empty list and a list holding only null both end up as no parameters at all, because the
  // null is dropped before the choice between the two ways of logging is made.
  const Case cases[] = {
      {R"({"_t":"TaskReportAnalytics","events":[{"eventName":"CityCaptured",
           "parameters":[{"name":"armyType","value":"HeavyInfantry"}]}]})",
       "city_captured", Params{{"army_type", "heavy_infantry"}}},
      {R"({"_t":"TaskReportAnalytics","events":[{"eventName":"GameOpened"}]})", "game_opened", std::nullopt},
      {R"({"_t":"TaskReportAnalytics","events":[{"eventName":"GameOpened","parameters":[]}]})", "game_opened",
       std::nullopt},
      // Nothing the server leaves out may break the reporter: a missing name or value is the empty text.
      {R"({"_t":"TaskReportAnalytics","events":[{"parameters":[{"value":"Gold"},null]}]})", "",
       Params{{"", "gold"}}},
      {R"({"_t":"TaskReportAnalytics","events":[{"parameters":[null]}]})", "", std::nullopt},
  };
  for (const Case& c : cases) {
    // The fake service and the log both accumulate, so each case starts with them cleared and can
    // compare the complete contents.
    analytics.events.clear();
    log.Clear();
    Run(c.task);
    ASSERT_EQ(analytics.events.size(), 1u) << c.task;
    EXPECT_EQ(analytics.events[0].name, c.name);
    EXPECT_EQ(analytics.events[0].parameters, c.parameters) << c.task;
    // The "=== " line carries the name after formatting, so "GameOpened" appears as "===
    // game_opened" and a nameless event leaves just the prefix.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Received event: 1", std::string("=== ") + c.name}));
  }
}

TEST_F(AnalyticsTest, EventsGoInListOrderANullOneIsSkippedAndAnEmptyListLogsNothing) {
  StartedManager();
  // The received count is the length of the list with the null included, so the log says 3 while
  // two events reach the service.
  Run(R"({"_t":"TaskReportAnalytics","events":[{"eventName":"First"},null,{"eventName":"Second"}]})");
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[0].name, "first");
  EXPECT_EQ(analytics.events[1].name, "second");
  EXPECT_TRUE(log.Contains("Received event: 3"));

  log.Clear();
  // An empty list and an absent one behave alike: not even the "Received event" line is written.
  Run(R"({"_t":"TaskReportAnalytics","events":[]})");
  Run(R"({"_t":"TaskReportAnalytics"})");
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_EQ(analytics.events.size(), 2u);
}

TEST_F(AnalyticsTest, WithoutAReporterTheEventsAreDroppedAfterALogAndWithoutAManagerSilently) {
  // No manager exists yet, so the task still finishes and logs the count, but the events go
  // nowhere.
  Run(R"({"_t":"TaskReportAnalytics","events":[{"eventName":"A"},{"eventName":"B"}]})");
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Received event: 2"}));

  analytics.status = DependencyStatus::UnavailableUpdating;  // the manager waits for the fix: no reporter yet
  StartedManager();
  // Anything logged during start-up is removed, so the exact comparison below sees only the task's
  // own lines.
  log.Clear();
  Run(R"({"_t":"TaskReportAnalytics","events":[{"eventName":"A"},{"eventName":"B"}]})");
  // The missing reporter is mentioned once although two events were dropped, so the line is not
  // repeated for each event.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Received event: 2", "FirebaseReporter is null for some reason"}));
  EXPECT_TRUE(analytics.events.empty());
}

TEST_F(AnalyticsTest, BeforeInitialisationTwentyFiveEventsWaitAndTheRestAreLost) {
  FirebaseReporter reporter;  // no manager: not initialised
  // The queue holds 25 events. The 26th is refused and the oldest are kept, so Event1 stays at the
  // front and Event25 at the back.
  for (int i = 1; i <= 26; ++i) reporter.Report(Event("Event" + std::to_string(i)));
  ASSERT_EQ(reporter.queuedEvents().size(), 25u);
  EXPECT_EQ(reporter.queuedEvents().front()->eventName, "Event1");
  EXPECT_EQ(reporter.queuedEvents().back()->eventName, "Event25");
  EXPECT_TRUE(analytics.events.empty());
  EXPECT_EQ(log.Count(), 0u) << "queued and dropped events are silent";

  // The flush sends the queue in order although there is still no manager. Names are formatted on
  // sending: the queue holds "Event1" and the service receives "event1".
  reporter.FlushEventQueue();
  ASSERT_EQ(analytics.events.size(), 25u);
  EXPECT_EQ(analytics.events[0].name, "event1");
  EXPECT_EQ(analytics.events[24].name, "event25");
  EXPECT_EQ(reporter.queuedEvents().size(), 25u) << "a flush keeps the queue";
}

TEST_F(AnalyticsTest, AnAvailableServiceIsInitialisedInTheManagersStartAnalyticsFirst) {
  FirebaseManager* manager = AddManager();
  // The instance is registered as soon as the component is added, but the dependency check and the
  // message handlers wait for the first frame. Until then the status reads UnavailableOther.
  EXPECT_EQ(FirebaseManager::GetInstance(), manager);
  EXPECT_FALSE(manager->IsInitialized());
  EXPECT_EQ(manager->dependencyStatus(), DependencyStatus::UnavailableOther);
  EXPECT_EQ(platform::Messaging::TokenReceived().handlerCount(), 0);

  pump.Step();
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_EQ(manager->dependencyStatus(), DependencyStatus::Available);
  // An available service takes one check and no fix request, so initialisation completes within
  // this single frame.
  EXPECT_EQ(analytics.checks, 1);
  EXPECT_FALSE(analytics.fixAsked());
  EXPECT_EQ(analytics.collectionSwitches, std::vector<bool>{true});
  EXPECT_EQ(analytics.userProperties,
            (std::vector<std::pair<std::string, std::string>>{{"sign_up_method", "Google"}}));
  EXPECT_EQ(analytics.userIds, std::vector<std::string>{""});
  EXPECT_NE(manager->GetReporter(), nullptr);
  EXPECT_EQ(platform::Messaging::TokenReceived().handlerCount(), 1);
  EXPECT_EQ(platform::Messaging::MessageReceived().handlerCount(), 1);
  EXPECT_EQ(manager->GetToken(), std::nullopt);
  // The manager moves its own object to the persistent scene, so it survives a scene change
  // without help from the code that created it.
  EXPECT_EQ(manager->gameObject()->scene().name, "DontDestroyOnLoad");
}

TEST_F(AnalyticsTest, AFixCompletedOnAnotherThreadInitialisesOnTheNextFrame) {
  // The status has to be set before the manager starts, because that is when it decides between
  // initialising and asking for a fix.
  analytics.status = DependencyStatus::UnavailableMissing;
  FirebaseManager* manager = StartedManager();
  ASSERT_TRUE(analytics.fixAsked());
  EXPECT_FALSE(manager->IsInitialized());

  // The outcome is not examined: even a fix that failed brings the services up.
  std::thread([this] { analytics.CompleteFix(DependencyStatus::UnavailableOther); }).join();
  EXPECT_FALSE(manager->IsInitialized()) << "nothing touches the manager off the main thread";
  EXPECT_TRUE(analytics.collectionSwitches.empty());
  pump.Step();
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_EQ(analytics.collectionSwitches, std::vector<bool>{true});
  EXPECT_EQ(platform::Messaging::TokenReceived().handlerCount(), 1);
}

TEST_F(AnalyticsTest, ASecondManagerDestroysItsObjectAndStartsNothing) {
  FirebaseManager* first = StartedManager();
  // The Ref tests false once its object is destroyed, so it can be checked after the frame in
  // which a raw pointer would be left dangling.
  platform::Ref<platform::GameObject> second = AddManager()->gameObject();
  pump.Step();
  EXPECT_FALSE(second) << "the duplicate's object is gone";
  EXPECT_EQ(FirebaseManager::GetInstance(), first);
  // Still one check and one handler: the duplicate went away without touching the service or
  // subscribing a second time.
  EXPECT_EQ(analytics.checks, 1);
  EXPECT_EQ(platform::Messaging::TokenReceived().handlerCount(), 1);
}

TEST_F(AnalyticsTest, APushTokenRaisedOnAnotherThreadIsKeptOnTheMainThreadAndLoggedMasked) {
  FirebaseManager* manager = StartedManager();
  const std::string token = "fcm-token-0123456789abcdef";
  // Both callbacks are raised and finished off the main thread before the join returns, so the
  // token still being absent below shows that delivery waits for the pump.
  std::thread([&] {
    FakeMessaging::RaiseToken(token);
    FakeMessaging::RaiseMessage("news-sender");
  }).join();
  EXPECT_EQ(manager->GetToken(), std::nullopt);
  pump.Step();
  EXPECT_EQ(manager->GetToken(), token);
  // The log keeps the first four characters, "fcm-", followed by an ellipsis.
  EXPECT_TRUE(log.Contains("Received Registration Token: fcm-\u2026"));
  EXPECT_FALSE(log.Contains(token)) << "the whole token never reaches the log";
  EXPECT_TRUE(log.Contains("Received a new message from: news-sender"));

  FakeMessaging::RaiseToken("fcm-token-second-one-987654");
  pump.Step();
  EXPECT_EQ(manager->GetToken(), "fcm-token-second-one-987654") << "the latest token wins";
}

TEST_F(AnalyticsTest, ADestroyedManagerHearsNothingMoreEvenWhatWasRaisedJustBefore) {
  analytics.status = DependencyStatus::UnavailableMissing;
  FirebaseManager* waiting = StartedManager();
  // DestroyImmediate removes the manager while its fix is still outstanding, so the completion on
  // the next line arrives with nobody to initialise.
  platform::Object::DestroyImmediate(waiting->gameObject());
  analytics.CompleteFix(DependencyStatus::Available);
  pump.Step();  // the fix's completion finds no manager
  EXPECT_TRUE(analytics.collectionSwitches.empty());

  analytics.status = DependencyStatus::Available;
  // A second manager can start in the same test because destroying the first freed the instance.
  // Otherwise this one would remove itself as a duplicate.
  FirebaseManager* manager = StartedManager();
  ASSERT_EQ(platform::Messaging::TokenReceived().handlerCount(), 1);
  // The token is raised while the handler is still subscribed but no frame has run, so its
  // delivery is pending when the manager is destroyed.
  FakeMessaging::RaiseToken("fcm-token-raised-before-the-end");
  platform::Object::DestroyImmediate(manager->gameObject());
  // The handlers are gone at once, without a frame in between. The step below then gives the
  // pending token its chance to be delivered, and the log must stay free of it.
  EXPECT_EQ(platform::Messaging::TokenReceived().handlerCount(), 0);
  EXPECT_EQ(platform::Messaging::MessageReceived().handlerCount(), 0);
  EXPECT_EQ(FirebaseManager::GetInstance(), nullptr);
  pump.Step();
  EXPECT_FALSE(log.Contains("Received Registration Token"));
}

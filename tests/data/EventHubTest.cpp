/*
 * Checks event channels from the single listener up to the shared hub: which handlers count as
 * equal, in what order and on which thread they run, and what is logged. One group of tests builds
 * its own EventListener objects and drives them with Subscribe, Trigger and UnSubscribe. The other
 * group uses the static channels of EventManager, which outlive a test, so the fixture resets them
 * before and after. Handlers leave their traces in recorders, counters and local vectors, and
 * handlers on static channels that refer to locals must not be triggered after those locals are
 * gone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/events/EventListener.h"
#include "data/events/EventManager.h"
#include "data/models/ModelEvent.h"
#include "foundation/core/TypeName.h"
#include "tests/support/LogCapture.h"

namespace {

// Records the calls of its handlers, by label, in call order.
struct Recorder : Engine::TypedObject {
  // The name given here is what the logger prints for a subscriber, as in "Channel += Recorder".
  ENGINE_TYPE_NAME(Recorder)

  std::vector<std::string> calls;
  void OnA(const int&) { calls.push_back("A"); }
  void OnB(const int&) { calls.push_back("B"); }
  // The method is const so that a handler bound to a const member function can be tested too,
  // which is why its counter is mutable.
  void OnConst(const int&) const { constCalls.fetch_add(1); }
  mutable std::atomic<int> constCalls{0};  // the threads test calls it from two threads
};

// A free function and a lambda without captures have no place for a counter of their own, so they
// share this global. It has to be zeroed before each use, or calls counted earlier would leak into
// the sums.
int gFreeCalls = 0;
void FreeHandler(const int&) { ++gFreeCalls; }

// The hub's channels are static, so handlers and channels left by one test would be seen by the
// next. Resetting at both ends keeps the tests independent of their order.
class EventHub : public ::testing::Test {
 protected:
  void SetUp() override {
    EventManager::ResetForTesting();
    gFreeCalls = 0;
  }
  void TearDown() override { EventManager::ResetForTesting(); }
};

// ---- handler identity ----

// Each row builds "the same handler" twice, anew; subscribing both and unsubscribing one leaves one call.
struct IdentityCase {
  const char* name;
  // Called three times per case, so the handlers compared are separate objects built from the same
  // parts.
  std::function<EventListener<int>::Handler(Recorder&, int& calls)> make;
};

TEST_F(EventHub, SameTargetAndFunctionBuiltAnewIsTheSameHandler) {
  const std::vector<IdentityCase> cases = {
      {"member function", [](Recorder& r, int&) { return EventListener<int>::Handler(&r, &Recorder::OnA); }},
      {"const member function",
       [](Recorder& r, int&) { return EventListener<int>::Handler(&r, &Recorder::OnConst); }},
      {"free function", [](Recorder&, int&) { return EventListener<int>::Handler(&FreeHandler); }},
      {"captureless lambda",
       [](Recorder&, int&) { return EventListener<int>::Handler([](const int&) { ++gFreeCalls; }); }},
      {"lambda with its target",
       [](Recorder& r, int& calls) {
         // This lambda captures state, yet two built separately are equal because a target is
         // given with it. Without a target the same kind of closure equals just its own copies, as
         // a later test shows.
         return EventListener<int>::Handler(&r, [&calls](const int&) { ++calls; });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    int lambdaCalls = 0;
    gFreeCalls = 0;
    EventListener<int> channel("Test", nullptr);
    // Two equal handlers are kept as two entries. After one removal exactly one must be left: a
    // channel that dropped duplicates would end with none, and one that failed to see the equality
    // would end with two.
    channel.Subscribe(&recorder, c.make(recorder, lambdaCalls));
    channel.Subscribe(&recorder, c.make(recorder, lambdaCalls));
    channel.UnSubscribe(&recorder, c.make(recorder, lambdaCalls));
    channel.Trigger(1);
    // Each case raises just one of these counters, so the sum is the number of calls whichever
    // kind of handler was used.
    const int calls =
        static_cast<int>(recorder.calls.size()) + recorder.constCalls.load() + gFreeCalls + lambdaCalls;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(channel.Count(), 1u);
  }
}

TEST_F(EventHub, DifferentTargetsOrFunctionsAreDifferentHandlers) {
  Recorder first, second;
  EventListener<int> channel("Test", nullptr);
  channel.Subscribe(nullptr, {&first, &Recorder::OnA});
  channel.Subscribe(nullptr, {&second, &Recorder::OnA});
  channel.Subscribe(nullptr, {&first, &Recorder::OnB});
  // The target and the function are both known to the channel, but not as a pair, so no entry
  // matches.
  channel.UnSubscribe(nullptr, {&second, &Recorder::OnB});  // never added: nothing changes
  channel.UnSubscribe(nullptr, {&second, &Recorder::OnA});
  channel.Trigger(1);
  // The first recorder keeps both of its handlers, in the order they were added; just the second
  // recorder's entry is gone.
  EXPECT_EQ(first.calls, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(second.calls.empty());
}

TEST_F(EventHub, ClosureWithStateAndNoTargetEqualsOnlyItsCopies) {
  int calls = 0;
  auto make = [&calls] { return EventListener<int>::Handler([&calls](const int&) { ++calls; }); };
  EventListener<int> channel("Test", nullptr);
  // The handler is kept because the closure has no target to compare by. Whoever wants to
  // unsubscribe such a closure must hold on to the handler or to the token from Subscribe.
  const auto kept = make();
  channel.Subscribe(nullptr, kept);
  channel.Subscribe(nullptr, make());
  channel.UnSubscribe(nullptr, make());  // a fresh closure: not the one subscribed
  EXPECT_EQ(channel.Count(), 2u);
  channel.UnSubscribe(nullptr, kept);
  EXPECT_EQ(channel.Count(), 1u);
  channel.Trigger(0);
  // Two closures were added and one was removed through the kept handler, so the remaining one
  // runs once.
  EXPECT_EQ(calls, 1);
}

TEST_F(EventHub, UnsubscribeRemovesTheLastAddedEqualHandler) {
  Recorder recorder;
  EventListener<int> channel("Test", nullptr);
  channel.Subscribe(nullptr, {&recorder, &Recorder::OnA});
  channel.Subscribe(nullptr, {&recorder, &Recorder::OnB});
  channel.Subscribe(nullptr, {&recorder, &Recorder::OnA});
  // The list is A, B, A. Taking out the last A leaves A, B, while taking out the first would leave
  // B, A; the order of the calls tells which one went.
  channel.UnSubscribe(nullptr, {&recorder, &Recorder::OnA});
  channel.Trigger(0);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventHub, SubscriptionTokenRemovesExactlyItsOwnEntry) {
  Recorder recorder;
  EventListener<int> channel("Test", nullptr);
  const Subscription first = channel.Subscribe(nullptr, {&recorder, &Recorder::OnA});
  channel.Subscribe(nullptr, {&recorder, &Recorder::OnB});
  channel.Subscribe(nullptr, {&recorder, &Recorder::OnA});
  // The token belongs to the first A, so the list A, B, A becomes B, A. Removing by handler would
  // have taken the last A instead.
  channel.UnSubscribe(nullptr, first);
  channel.UnSubscribe(nullptr, first);  // already gone: nothing changes
  channel.Trigger(0);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"B", "A"}));

  EventListener<int> other("Other", nullptr);
  other.Subscribe(nullptr, {&recorder, &Recorder::OnA});
  // The token stands for an OnB handler on the same recorder, and this channel holds an equal one.
  // It still stays, because a token is tied to its channel and not to the equality of handlers.
  channel.UnSubscribe(nullptr, other.Subscribe(nullptr, {&recorder, &Recorder::OnB}));  // token of another channel
  EXPECT_EQ(channel.Count(), 2u);
}

TEST_F(EventHub, NullHandlersAreNeverAdded) {
  EventListener<int> channel("Test", nullptr);
  Recorder* nobody = nullptr;
  // Three ways to have nothing to call: a null handler, a method on a null target and an empty
  // std::function. Each is refused when subscribing, and the token that comes back tests as false.
  EXPECT_FALSE(channel.Subscribe(nullptr, nullptr));
  EXPECT_FALSE(channel.Subscribe(nullptr, {nobody, &Recorder::OnA}));
  EXPECT_FALSE(channel.Subscribe(nullptr, std::function<void(const int&)>()));
  EXPECT_EQ(channel.Count(), 0u);
  channel.Trigger(1);  // no handlers: nothing happens
}

// ---- triggering ----

TEST_F(EventHub, TriggerCallsTheListAsItStoodWhenItStarted) {
  EventListener<int> channel("Test", nullptr);
  std::vector<std::string> calls;
  EventListener<int>::Handler late([&calls](const int&) { calls.push_back("late"); });
  EventListener<int>::Handler removed([&calls](const int&) { calls.push_back("removed"); });
  // The handler is declared before it is assigned because its closure names it in order to
  // unsubscribe itself. The closure holds a reference, so this variable must live as long as the
  // channel may call it.
  EventListener<int>::Handler self;
  self = EventListener<int>::Handler([&](const int&) {
    calls.push_back("self");
    channel.UnSubscribe(nullptr, self);     // removes itself
    channel.UnSubscribe(nullptr, removed);  // and a later handler, which this trigger still calls
    channel.Subscribe(nullptr, late);       // not called by this trigger
  });
  // The order matters: self runs first and removes the other while that one is still waiting for
  // its turn.
  channel.Subscribe(nullptr, self);
  channel.Subscribe(nullptr, removed);

  channel.Trigger(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "removed"}));
  calls.clear();
  // The changes made during the first trigger take effect now: self and removed are gone, and late
  // is the one handler left.
  channel.Trigger(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventHub, FailingHandlerEndsTheTriggerAndReachesTheCaller) {
  EventListener<std::string, int> channel("Test", nullptr);
  int after = 0;
  // The handler throws the text it was given. The exception passes through Trigger to its caller,
  // and handlers further down the list are not called.
  channel.Subscribe(nullptr, [](const std::string& text, const int&) { throw std::runtime_error(text); });
  channel.Subscribe(nullptr, [&after](const std::string&, const int&) { ++after; });
  EXPECT_THROW(channel.Trigger("broken", 1), std::runtime_error);
  EXPECT_EQ(after, 0);
}

TEST_F(EventHub, EveryFormPassesItsArguments) {
  EventListener<> none("None", nullptr);
  EventListener<int> one("One", nullptr);
  EventListener<int, std::string> two("Two", nullptr);
  EventListener<int, std::string, bool> three("Three", nullptr);
  std::string seen;
  none.Subscribe(nullptr, [&] { seen += "0;"; });
  one.Subscribe(nullptr, [&](const int& a) { seen += std::to_string(a) + ";"; });
  two.Subscribe(nullptr, [&](const int& a, const std::string& b) { seen += std::to_string(a) + b + ";"; });
  // A handler may also take its arguments by value; the channel does not insist on const
  // references.
  three.Subscribe(nullptr, [&](int a, std::string b, bool c) { seen += std::to_string(a) + b + (c ? "T" : "F"); });
  none.Trigger();
  one.Trigger(1);
  two.Trigger(2, "x");
  three.Trigger(3, "y", true);
  EXPECT_EQ(seen, "0;1;2x;3yT");
}

TEST_F(EventHub, ToStringShowsTheHandlerCount) {
  EventListener<int> channel("Test", nullptr);
  const std::string empty = channel.ToString();
  EXPECT_TRUE(empty.starts_with("EventListener<")) << empty;
  EXPECT_TRUE(empty.ends_with(">{0 delegates}")) << empty;
  Recorder recorder;
  channel.Subscribe(nullptr, {&recorder, &Recorder::OnA});
  // The same handler twice counts as two. The text also changes its form: an empty channel ends in
  // "{0 delegates}", a filled one in "{2} invocations".
  channel.Subscribe(nullptr, {&recorder, &Recorder::OnA});
  const std::string two = channel.ToString();
  EXPECT_TRUE(two.ends_with(">{2} invocations")) << two;
}

// ---- threads ----

TEST_F(EventHub, ConcurrentSubscribeAndUnsubscribeLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 300;
  EventListener<int> channel("Test", nullptr);
  // One recorder for each subscription, 4 * 300 = 1200. The vector gets its full size at once,
  // since the handlers keep pointers to its elements, which must not move.
  std::vector<Recorder> targets(kThreads * kPerThread);
  std::atomic<bool> stop{false};
  std::atomic<long> triggered{0};
  // Triggers all along on its own thread: it only ever sees whole lists.
  std::thread trigger([&] {
    // This loop runs beside both phases below, so lists are read while other threads are adding
    // and removing.
    while (!stop.load()) {
      channel.Trigger(0);
      triggered.fetch_add(1);
    }
  });
  auto run = [&](bool subscribe) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kPerThread; ++i) {
          // Thread t owns the block of 300 that starts at t * 300: thread 1 has 300 to 599. No two
          // threads touch the same target, and the removing phase splits them the same way.
          Recorder& target = targets[static_cast<std::size_t>(t * kPerThread + i)];
          if (subscribe) {
            channel.Subscribe(&target, {&target, &Recorder::OnConst});
          } else {
            channel.UnSubscribe(&target, {&target, &Recorder::OnConst});
          }
        }
      });
    }
    // The phase ends when its threads have ended, so the counts checked afterwards are final.
    for (auto& thread : threads) thread.join();
  };
  run(true);
  EXPECT_EQ(channel.Count(), static_cast<std::size_t>(kThreads * kPerThread));
  // The background thread may not have seen the full list yet. This trigger runs after the last
  // subscription and so reaches every target at least once.
  channel.Trigger(0);
  // Just a lower bound can be checked, because the background thread adds calls of its own.
  for (const auto& target : targets) EXPECT_GE(target.constCalls.load(), 1);
  run(false);
  EXPECT_EQ(channel.Count(), 0u);
  // Stopped after the removing phase so that the triggers overlap with it too. The thread must be
  // joined before the channel and the targets it uses go out of scope.
  stop.store(true);
  trigger.join();
  EXPECT_GT(triggered.load(), 0);
}

TEST_F(EventHub, HandlersRunOnTheTriggeringThread) {
  std::thread::id ranOn;
  Subscription subscription = EventManager::OnWebSocketClosed().Subscribe(
      nullptr, [&ranOn](const int&) { ranOn = std::this_thread::get_id(); });
  std::thread socket([] { EventManager::OnWebSocketClosed().Trigger(1); });
  // The id is taken before the join, because a joined thread object reports the id of no thread.
  // The join in turn ensures that ranOn has been written before it is read.
  const std::thread::id socketId = socket.get_id();
  socket.join();
  EXPECT_EQ(ranOn, socketId);
  // The channel is static and the handler refers to the local ranOn, so it must be taken off
  // before the test returns.
  EventManager::OnWebSocketClosed().UnSubscribe(nullptr, subscription);
  EXPECT_EQ(EventManager::OnWebSocketClosed().Count(), 0u);
}

// ---- logging ----

TEST_F(EventHub, LoggerWritesSubscriptionsAndTriggersWhenAsked) {
  testing_support::LogCapture capture;
  // The first flag turns on the logging of subscribing and unsubscribing, the second the logging
  // of triggers.
  auto all = std::make_shared<const EventLogger>(true, true);
  Recorder recorder;
  EventListener<int, bool, std::shared_ptr<ModelEvent>> channel("Channel", all);
  const Subscription subscription = channel.Subscribe(&recorder, [](int, bool, const std::shared_ptr<ModelEvent>&) {});
  // The log writes the bool as False and the null event as empty text, which leaves the line
  // ending in a comma and a space.
  channel.Trigger(-7, false, nullptr);
  channel.Trigger(3, true, std::make_shared<ModelEvent>(ModelEventType::ValleySceneLoad));
  // The subscriber passed here is used for the log and not to find the entry. With null the line
  // ends after "-= ", and the token alone decides what is removed.
  channel.UnSubscribe(nullptr, subscription);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "Channel += Recorder",
                                 "Event [Channel] >> -7, False, ",
                                 "Event [Channel] >> 3, True, ModelEvent[ValleySceneLoad]",
                                 "Channel -= ",
                             }));

  capture.Clear();
  EventListener<> quiet("Quiet", std::make_shared<const EventLogger>(false, false));
  EventListener<> unlogged("Unlogged", nullptr);
  // With just the trigger flag set, the subscription below leaves no line and the trigger does.
  EventListener<std::string> triggersOnly("Triggers", std::make_shared<const EventLogger>(false, true));
  quiet.Subscribe(&recorder, [] {});
  quiet.Trigger();
  unlogged.Subscribe(&recorder, [] {});
  unlogged.Trigger();
  triggersOnly.Subscribe(&recorder, [](const std::string&) {});
  triggersOnly.Trigger("hello");
  // A trigger is logged even when no handler is subscribed; without arguments nothing follows the
  // ">> ".
  EventListener<> zero("Zero", all);
  zero.Trigger();
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Event [Triggers] >> hello", "Event [Zero] >> "}));
}

TEST_F(EventHub, HubChannelsLogAsConfigured) {
  testing_support::LogCapture capture;
  Recorder recorder;
  EventListener<int>::Handler handler(&recorder, &Recorder::OnA);

  EventManager::OnModelEvent().Trigger(std::make_shared<ModelEvent>(ModelEventType::CitySceneUnLoad));
  EventManager::OnSignal().Trigger("hint.click");
  // This channel logs subscriptions as well as triggers, so it yields three lines. The two
  // channels before it yield one line each, for their triggers.
  EventManager::OnHttpRequestSendError().Subscribe(&recorder, handler);
  EventManager::OnHttpRequestSendError().Trigger(4);
  EventManager::OnHttpRequestSendError().UnSubscribe(&recorder, handler);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "Event [OnModelEvent] >> ModelEvent[CitySceneUnLoad]",
                                 "Event [Tutorial OnSignal] >> hint.click",
                                 "OnHttpRequestSendError += Recorder",
                                 "Event [OnHttpRequestSendError] >> 4",
                                 "OnHttpRequestSendError -= Recorder",
                             }));
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"A"});

  // The other channels log nothing.
  capture.Clear();
  EventManager::OnSetupBefore().Subscribe(&recorder, [] {});
  EventManager::OnSetupBefore().Trigger();
  EventManager::OnSetupAfter().Trigger();
  EventManager::OnWebSocketClosed().Subscribe(&recorder, handler);
  EventManager::OnWebSocketClosed().Trigger(2);
  EventManager::OnWebSocketClosed().UnSubscribe(&recorder, handler);
  EventManager::OnRequireToCloseUI().Trigger();
  // The streamed text is evaluated just when the check fails, so front() is not reached while the
  // capture is empty.
  EXPECT_EQ(capture.Count(), 0u) << capture.Texts().front();
}

TEST_F(EventHub, HubChannelsHaveTheirNamesAndLoggers) {
  struct Row {
    // The reference to the base class lets channels with different argument types stand in one
    // table.
    const EventListenerBase& channel;
    const char* name;
    const std::shared_ptr<const EventLogger>& logger;
  };
  const auto& none = EventManager::logNone();
  const Row rows[] = {
      {EventManager::OnSetupBefore(), "OnSetupBefore", none},
      {EventManager::OnSetupAfter(), "OnSetupAfter", none},
      {EventManager::OnWebSocketClosed(), "OnWebSocketClosed", none},
      {EventManager::OnHttpRequestSendError(), "OnHttpRequestSendError", EventManager::logAll()},
      {EventManager::OnHttpRequestStart(), "OnHttpRequestStart", none},
      {EventManager::OnHttpRequestFinish(), "OnHttpRequestFinish", none},
      {EventManager::OnChatMessageAdd(), "OnChatMessageAdd", none},
      {EventManager::OnChatMessageChange(), "OnChatMessageChange", none},
      {EventManager::OnSignal(), "Tutorial OnSignal", EventManager::logTrigger()},
      {EventManager::OnModelEvent(), "OnModelEvent", EventManager::logTrigger()},
      {EventManager::OnGuiStateChanged(), "OnGuiStateChanged", none},
      {EventManager::OnRequireToCloseUI(), "OnRequireToCloseUI", none},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.channel.eventName, row.name);
    // The shared pointers are compared, so a channel must hold the very logger object of the hub;
    // another one with equal flags would not do.
    EXPECT_EQ(row.channel.eventLogger, row.logger) << row.name;
  }
  const struct {
    const std::shared_ptr<const EventLogger>& logger;
    bool subscriptions, triggers;
  } loggers[] = {{EventManager::logNone(), false, false},
                 {EventManager::logAll(), true, true},
                 {EventManager::logSubscribe(), true, false},
                 {EventManager::logTrigger(), false, true}};
  for (const auto& l : loggers) {
    // The table above compared the loggers by identity; here their flags are checked, so together
    // the two loops settle what each channel logs.
    EXPECT_EQ(l.logger->logSubscribeUnsubscribe, l.subscriptions);
    EXPECT_EQ(l.logger->logTrigger, l.triggers);
  }
}

// ---- resource channels ----

struct ResourceMap {
  const char* name;
  // Pointers to the static functions of one resource map. With a row for each of the three maps,
  // one test body covers them all, and a function wired to the wrong map would show up.
  const EventManager::CityResourceChannels& (*channels)();
  void (*add)(const EventSubscriber&, ResourceKind, const EventManager::CityResourceHandler&);
  void (*remove)(const EventSubscriber&, ResourceKind, const EventManager::CityResourceHandler&);
  void (*fire)(const std::shared_ptr<EventManager::CityResourceEvent>&);
};

const ResourceMap kResourceMaps[] = {
    {"current", &EventManager::eventCityResourceCurrentChanged, &EventManager::AddListenerCityResourceCurrentChanged,
     &EventManager::RemoveListenerCityResourceCurrentChanged, &EventManager::FireEventCityResourceCurrentChanged},
    {"maximum", &EventManager::eventCityResourceMaximumChanged, &EventManager::AddListenerCityResourceMaximumChanged,
     &EventManager::RemoveListenerCityResourceMaximumChanged, &EventManager::FireEventCityResourceMaximumChanged},
    {"income", &EventManager::eventCityResourceIncomeChanged, &EventManager::AddListenerCityResourceIncomeChanged,
     &EventManager::RemoveListenerCityResourceIncomeChanged, &EventManager::FireEventCityResourceIncomeChanged},
};

struct ResourceWatcher {
  std::vector<std::int32_t> deltas;
  // Keeps the difference instead of the event, so a test can check the number of calls and their
  // amounts in one comparison.
  void OnChanged(const std::shared_ptr<EventManager::CityResourceEvent>& e) { deltas.push_back(e->deltaAmount()); }
};

TEST_F(EventHub, ResourceChannelIsMadeOnFirstListenerAndStays) {
  for (const auto& map : kResourceMaps) {
    SCOPED_TRACE(map.name);
    // The maps are static and shared by the rows, so each row starts from a hub without resource
    // channels.
    EventManager::ResetForTesting();
    ResourceWatcher watcher;
    const EventManager::CityResourceHandler handler(&watcher, &ResourceWatcher::OnChanged);

    // Both calls must leave the map empty: neither a null handler nor a removal may create the
    // channel.
    map.add(&watcher, ResourceKind::GOLD, nullptr);  // a null handler makes no channel
    map.remove(&watcher, ResourceKind::GOLD, handler);  // no channel: nothing happens
    EXPECT_TRUE(map.channels().empty());

    map.add(&watcher, ResourceKind::GOLD, handler);
    ASSERT_EQ(map.channels().size(), 1u);
    // The reference is kept so that the address can be compared after the handler has been
    // removed.
    const auto& gold = *map.channels().at(ResourceKind::GOLD);
    EXPECT_EQ(gold.eventName, "GOLDresourceEvent");
    EXPECT_EQ(gold.eventLogger, EventManager::logNone());

    map.fire(std::make_shared<EventManager::CityResourceEvent>(ResourceKind::GOLD, 10, 25));
    // An event for a resource nobody listens to is dropped, and firing it does not make a channel
    // either.
    map.fire(std::make_shared<EventManager::CityResourceEvent>(ResourceKind::WOOD, 1, 2));  // no WOOD channel
    map.fire(nullptr);
    // Of the three events just the GOLD one arrives, with 25 - 10 = 15.
    EXPECT_EQ(watcher.deltas, std::vector<std::int32_t>{15});
    EXPECT_FALSE(map.channels().contains(ResourceKind::WOOD));

    map.remove(&watcher, ResourceKind::GOLD, handler);
    EXPECT_EQ(&gold, map.channels().at(ResourceKind::GOLD).get());  // the channel stays
    // The channel still exists but has no handler, so this rise of 5 is not recorded and the
    // deltas stay at 15.
    map.fire(std::make_shared<EventManager::CityResourceEvent>(ResourceKind::GOLD, 25, 30));
    EXPECT_EQ(watcher.deltas, std::vector<std::int32_t>{15});
  }
}

TEST_F(EventHub, ResourceMapsAreSeparate) {
  ResourceWatcher current, income;
  EventManager::AddListenerCityResourceCurrentChanged(nullptr, ResourceKind::WOOD,
                                                      {&current, &ResourceWatcher::OnChanged});
  EventManager::AddListenerCityResourceIncomeChanged(nullptr, ResourceKind::WOOD,
                                                     {&income, &ResourceWatcher::OnChanged});
  EventManager::FireEventCityResourceCurrentChanged(
      std::make_shared<EventManager::CityResourceEvent>(ResourceKind::WOOD, 5, 2));
  // No listener was added for the maximum, so this event reaches nobody and its map is still empty
  // afterwards.
  EventManager::FireEventCityResourceMaximumChanged(
      std::make_shared<EventManager::CityResourceEvent>(ResourceKind::WOOD, 0, 9));
  // The delta is new minus old, 2 - 5 = -3, so a loss comes out negative.
  EXPECT_EQ(current.deltas, std::vector<std::int32_t>{-3});
  EXPECT_TRUE(income.deltas.empty());
  EXPECT_TRUE(EventManager::eventCityResourceMaximumChanged().empty());
  EXPECT_EQ(EventManager::eventCityResourceIncomeChanged().at(ResourceKind::WOOD)->eventName, "WOODresourceEvent");
}

TEST_F(EventHub, ResourceDeltaHoldsAtTheEndsOfTheThirtyTwoBitRange) {
  struct Case {
    std::int32_t from, to, delta;
  };
  // A difference that does not fit is held at the nearer end of the range: from -2 to INT32_MAX
  // would be two too many and gives INT32_MAX, and from 1 to INT32_MIN gives INT32_MIN. From
  // INT32_MIN to -1 is exactly INT32_MAX and still fits.
  for (const Case& c : {Case{100, 40, -60}, Case{-2, INT32_MAX, INT32_MAX}, Case{INT32_MIN, INT32_MAX, INT32_MAX},
                        Case{INT32_MAX, INT32_MIN, INT32_MIN}, Case{1, INT32_MIN, INT32_MIN},
                        Case{INT32_MIN, -1, INT32_MAX}, Case{INT32_MIN + 1, INT32_MIN, -1}}) {
    EXPECT_EQ(EventManager::CityResourceEvent(ResourceKind::FOOD, c.from, c.to).deltaAmount(), c.delta)
        << c.from << " -> " << c.to;
  }
}

// ---- per-model-class channels ----

struct FakeCity : Engine::TypedObject {
  // ToString of the object gives this name, which the handlers below append to their label.
  ENGINE_TYPE_NAME(FakeCity)
};
struct FakeCampaign : Engine::TypedObject {
  ENGINE_TYPE_NAME(FakeCampaign)
};

TEST_F(EventHub, ServerModelEventHasOneSetOfChannelsPerClass) {
  using CityEvents = EventManager::ServerModelEvent<FakeCity>;
  using CampaignEvents = EventManager::ServerModelEvent<FakeCampaign>;
  EXPECT_EQ(CityEvents::OnModelAppeared().eventName, "OnModelAppeared");
  EXPECT_EQ(CityEvents::OnModelChanged().eventName, "OnModelChanged");
  EXPECT_EQ(CityEvents::OnModelUnregistered().eventName, "OnModelUnregistered");
  EXPECT_EQ(CityEvents::OnModelChanged().eventLogger, EventManager::logNone());

  std::vector<std::string> seen;
  // Builds a handler that notes its label and the object's text. The label is captured by value,
  // because the parameter is gone by the time the handler runs; the vector is captured by
  // reference.
  auto record = [&seen](const char* what) {
    return [&seen, what](const std::shared_ptr<FakeCity>& city) { seen.push_back(what + city->ToString()); };
  };
  const auto appeared = CityEvents::OnModelAppeared().Subscribe(nullptr, record("appeared "));
  const auto changed = CityEvents::OnModelChanged().Subscribe(nullptr, record("changed "));
  const auto removed = CityEvents::OnModelUnregistered().Subscribe(nullptr, record("unregistered "));
  int campaignCalls = 0;
  const auto campaign = CampaignEvents::OnModelChanged().Subscribe(
      nullptr, [&campaignCalls](const std::shared_ptr<FakeCampaign>&) { ++campaignCalls; });

  const auto city = std::make_shared<FakeCity>();
  CityEvents::ModelAppeared(city);
  CityEvents::ModelChanged(city);
  // A null model calls no handler. The handlers use the pointer without a check and depend on
  // that.
  CityEvents::ModelChanged(nullptr);  // ignored
  CityEvents::ModelUnregistered(city);
  CityEvents::ModelUnregistered(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"appeared FakeCity", "changed FakeCity", "unregistered FakeCity"}));
  EXPECT_EQ(campaignCalls, 0);
  // The same kind of event for the other class reaches just that class's handler, and the three
  // entries seen for the city stay as they were.
  CampaignEvents::ModelChanged(std::make_shared<FakeCampaign>());
  EXPECT_EQ(campaignCalls, 1);
  EXPECT_EQ(seen.size(), 3u);

  // These channels are static and their handlers refer to the locals seen and campaignCalls, so
  // they are removed through their tokens before the test ends.
  CityEvents::OnModelAppeared().UnSubscribe(nullptr, appeared);
  CityEvents::OnModelChanged().UnSubscribe(nullptr, changed);
  CityEvents::OnModelUnregistered().UnSubscribe(nullptr, removed);
  CampaignEvents::OnModelChanged().UnSubscribe(nullptr, campaign);
  EXPECT_EQ(CityEvents::OnModelChanged().Count() + CampaignEvents::OnModelChanged().Count(), 0u);
}

}  // namespace

// The phone services: their desktop forms (analytics to the log, no push, permissions granted, no account
// sign-in), and the one rule every service keeps: results reach the main thread once, on a later frame,
// whatever thread the service finishes on, and never after their receiver is gone.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/MainThread.h"
#include "platform/services/AccountSignIn.h"
#include "platform/services/Analytics.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/MainThreadEvent.h"
#include "platform/services/Messaging.h"
#include "platform/services/PhoneServices.h"
#include "platform/services/ServiceSlot.h"
#include "tests/support/FakePhoneServices.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using platform::AndroidCallResult;
using platform::SignInStatus;

namespace {

// The receiver list is reached through static calls, and the tests' lambdas hold references to
// their own locals. The destructor therefore clears the list, so that no receiver outlives the
// test whose variables it writes to.
class PhoneServicesTest : public ::testing::Test {
 protected:
  ~PhoneServicesTest() override { platform::AndroidBridge::ClearReceiversForTesting(); }
  testing_support::FramePump pump;
  testing_support::LogCapture log;
};

// Where and when a completion arrived.
struct Arrival {
  // The value -1 stands for not arrived, so a lost completion differs from one in frame 0; the
  // count tells a lost completion (0) from a repeated one (2).
  int frame = -1;
  bool onMainThread = false;
  int calls = 0;
};

}  // namespace

TEST_F(PhoneServicesTest, TheDesktopSetIsCurrentUntilAnotherIsInstalledAndComesBackAfterIt) {
  EXPECT_EQ(platform::PhoneServices::Describe(),
            "analytics desktop, messaging desktop, Android bridge desktop, account sign-in desktop");
  {
    // The fakes install themselves when constructed and the desktop set returns when they are
    // destroyed, so the inner block decides how long they are current.
    testing_support::FakePhoneServices fakes;
    EXPECT_EQ(platform::PhoneServices::Describe(), "analytics fake, messaging fake, Android bridge fake, account sign-in fake");
  }
  EXPECT_EQ(platform::PhoneServices::Describe(),
            "analytics desktop, messaging desktop, Android bridge desktop, account sign-in desktop");
}

TEST_F(PhoneServicesTest, DesktopAnalyticsIsAvailableAndWritesOneLinePerEvent) {
  auto& analytics = platform::Analytics::Current();
  EXPECT_EQ(analytics.CheckDependencies(), platform::DependencyStatus::Available);
  analytics.SetAnalyticsCollectionEnabled(true);
  // Properties and the user id leave no line in the log. The count is taken before the first event
  // so that a line from any of these setters would show.
  analytics.SetUserProperty(platform::Analytics::kUserPropertySignUpMethod, "Google");
  analytics.SetUserId("player-7");
  EXPECT_EQ(log.Count(), 0u);
  analytics.LogEvent("game_opened");
  // Parameters follow the event name as key=value, separated by spaces and in the order given
  // here.
  analytics.LogEvent("city_captured", {{"army_type", "heavy_infantry"}, {"count", "3"}});
  EXPECT_EQ(log.Texts(platform::LogType::Log),
            (std::vector<std::string>{"Analytics event: game_opened",
                                      "Analytics event: city_captured army_type=heavy_infantry count=3"}));

  std::vector<platform::DependencyStatus> fixed;
  analytics.FixDependenciesAsync([&](platform::DependencyStatus status) { fixed.push_back(status); });
  EXPECT_TRUE(fixed.empty()) << "never inside the call";
  pump.Step();
  EXPECT_EQ(fixed, std::vector<platform::DependencyStatus>{platform::DependencyStatus::Available});
}

TEST_F(PhoneServicesTest, TheDesktopBridgeGrantsPermissionsAndHasNoPushClient) {
  auto& bridge = platform::AndroidBridge::Current();
  // A plain check answers in the return value: ok() says that the call was understood and flag()
  // holds the answer. The pointer is asserted before it is dereferenced, so a missing flag fails
  // the test instead of crashing it.
  const auto check = bridge.CallStatic("com.tovrin.androidpermissions.PermissionManager", "checkPermissions",
                                       "android.permission.CAMERA");
  ASSERT_TRUE(check.ok());
  ASSERT_NE(check.flag(), nullptr);
  EXPECT_TRUE(*check.flag());

  // The asynchronous calls return only ok; the answer comes as a message to the receiver
  // registered under the target and method name. The request is made before the check, so its
  // answer must also be first in the list.
  std::vector<std::string> answers;
  platform::AndroidBridge::AddReceiver("PermissionManager", "permissionCheckCallbackInternal",
                                       [&](const std::string& message) { answers.push_back("check " + message); });
  platform::AndroidBridge::AddReceiver("PermissionManager", "permissionRequestCallbackInternal",
                                       [&](const std::string& message) { answers.push_back("request " + message); });
  EXPECT_TRUE(bridge.CallStatic("com.tovrin.androidpermissions.PermissionManager", "requestPermission", "p").ok());
  EXPECT_TRUE(bridge.CallStatic("com.tovrin.androidpermissions.PermissionManager", "checkPermissionsAsync", "p").ok());
  EXPECT_TRUE(answers.empty());
  pump.Step();
  EXPECT_EQ(answers, (std::vector<std::string>{"request PERMISSION_GRANTED", "check PERMISSION_GRANTED"}));

  // With no push client the call reports failure and text() is null, so a caller has to test it
  // before reading. A known class with an unknown method fails in the same way.
  const auto adId = bridge.CallStatic("com.tovrin.fcmclient.FCMManager", "getAdvertisingId", std::nullopt);
  EXPECT_FALSE(adId.ok());
  EXPECT_EQ(adId.text(), nullptr);
  EXPECT_FALSE(bridge.CallStatic("com.tovrin.androidpermissions.PermissionManager", "nonsense", "p").ok());
}

TEST_F(PhoneServicesTest, BridgeMessagesReachTheLatestReceiverOfTheirNameOrWarn) {
  std::vector<std::string> heard;
  // A name pair has one receiver, so the second registration takes the place of the first. The id
  // of the first is then stale, and removing it must not take the second away.
  int first = platform::AndroidBridge::AddReceiver("Target", "Method", [&](const std::string& m) { heard.push_back("1 " + m); });
  platform::AndroidBridge::AddReceiver("Target", "Method", [&](const std::string& m) { heard.push_back("2 " + m); });
  platform::AndroidBridge::RemoveReceiver(first);  // already replaced: nothing changes
  // Joining the worker before the step makes sure that the message is already waiting when the
  // frame runs; otherwise the result would depend on thread timing.
  std::thread([] { testing_support::FakeAndroidBridge::Answer("Target", "Method", "hello"); }).join();
  testing_support::FakeAndroidBridge::Answer("Target", "Other", "lost");
  pump.Step();
  EXPECT_EQ(heard, std::vector<std::string>{"2 hello"});
  EXPECT_EQ(log.Texts(platform::LogType::Warning),
            std::vector<std::string>{"AndroidBridge: no receiver Target.Other for a message"});
}

TEST_F(PhoneServicesTest, DesktopSignInsFailOnALaterFrame) {
  auto& signIn = platform::AccountSignIn::Current();
  // Each callback writes a text ending in a question mark if the result is not the expected
  // failure, so a wrong outcome still shows which service gave it. The list also checks that
  // answers come in the order of the requests.
  std::vector<std::string> outcomes;
  signIn.GoogleSignIn({"web-client"}, [&](const platform::GoogleSignInResult& r) {
    outcomes.push_back(r.status == SignInStatus::Failed && r.idToken.empty() ? "google failed" : "google ?");
  });
  signIn.FirebaseSignIn({"token", ""}, [&](const platform::FirebaseSignInResult& r) {
    outcomes.push_back(r.status == SignInStatus::Failed && r.userId.empty() ? "firebase failed" : "firebase ?");
  });
  signIn.GameCenterLogin([&](const platform::GameCenterResult& r) {
    outcomes.push_back(!r.authenticated ? "game centre failed" : "game centre ?");
  });
  EXPECT_TRUE(outcomes.empty());
  pump.Step();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"google failed", "firebase failed", "game centre failed"}));
}

TEST_F(PhoneServicesTest, EverySignInOutcomeReachesItsCallbackOnTheMainThreadOnALaterFrame) {
  testing_support::FakePhoneServices fakes;
  auto& fake = fakes.signIn();
  auto& signIn = platform::AccountSignIn::Current();
  // The frame number stays 0 while requests are made and completed and becomes 1 just before the
  // step. A callback run inside the completing call would therefore record 0 and fail.
  int frame = 0;
  auto record = [&](Arrival& arrival) {
    arrival.frame = frame;
    arrival.onMainThread = platform::MainThread::IsMainThread();
    ++arrival.calls;
  };
  // Completed from the test's thread inside the frame, or from a worker thread.
  for (bool fromWorker : {false, true}) {
    // The worker is joined at once, so all completions are handed in before the step, and the
    // shared locals are never touched by two threads at the same time.
    auto complete = [&](auto&& finish) {
      if (fromWorker) {
        std::thread(finish).join();
      } else {
        finish();
      }
    };
    // These are declared inside the loop so that the worker round starts from zero calls. The
    // callbacks hold references to them, so they must have run before the round ends.
    Arrival googleOk, googleCancelled, googleFailed, firebaseOk, firebaseCancelled, firebaseFailed, centreOk,
        centreFailed;
    std::string token, userId, email, playerId, userName;
    // Three requests wait together and the fake answers them oldest first. Each callback files an
    // unexpected status under another arrival: if the second request got Succeeded,
    // googleCancelled would stay at 0 calls and googleFailed would reach 2.
    signIn.GoogleSignIn({"client-1"}, [&](const platform::GoogleSignInResult& r) {
      if (r.status == SignInStatus::Succeeded) token = r.idToken;
      record(r.status == SignInStatus::Succeeded ? googleOk
             : r.status == SignInStatus::Cancelled ? googleCancelled : googleFailed);
    });
    signIn.GoogleSignIn({"client-1"}, [&](const platform::GoogleSignInResult& r) {
      record(r.status == SignInStatus::Cancelled ? googleCancelled : googleFailed);
    });
    signIn.GoogleSignIn({"client-1"}, [&](const platform::GoogleSignInResult& r) {
      record(r.status == SignInStatus::Failed ? googleFailed : googleOk);
    });
    // Only the callback of the first request copies the user id and email, so the empty fields of
    // the two later results cannot overwrite them.
    signIn.FirebaseSignIn({"id-token", ""}, [&](const platform::FirebaseSignInResult& r) {
      userId = r.userId;
      email = r.email;
      record(r.status == SignInStatus::Succeeded ? firebaseOk : firebaseFailed);
    });
    signIn.FirebaseSignIn({"id-token", ""}, [&](const platform::FirebaseSignInResult& r) {
      record(r.status == SignInStatus::Cancelled ? firebaseCancelled : firebaseFailed);
    });
    signIn.FirebaseSignIn({"id-token", ""}, [&](const platform::FirebaseSignInResult& r) {
      record(r.status == SignInStatus::Failed ? firebaseFailed : firebaseOk);
    });
    signIn.GameCenterLogin([&](const platform::GameCenterResult& r) {
      playerId = r.playerId;
      userName = r.userName;
      record(r.authenticated ? centreOk : centreFailed);
    });
    signIn.GameCenterLogin([&](const platform::GameCenterResult& r) { record(r.authenticated ? centreOk : centreFailed); });

    complete([&] {
      fake.CompleteGoogle({SignInStatus::Succeeded, "id-token-1", ""});
      fake.CompleteGoogle({SignInStatus::Cancelled, "", ""});
      fake.CompleteGoogle({SignInStatus::Failed, "", "no network"});
      fake.CompleteFirebase({SignInStatus::Succeeded, "uid-42", "knight@example.org", ""});
      fake.CompleteFirebase({SignInStatus::Cancelled, "", "", ""});
      fake.CompleteFirebase({SignInStatus::Failed, "", "", "refused"});
      fake.CompleteGameCenter({true, "G:1234", "Lancelot", ""});
      fake.CompleteGameCenter({false, "", "", "not signed in"});
    });
    // The eight completions above have used up the requests, so one more finds none to answer and
    // returns false.
    EXPECT_FALSE(fake.CompleteGoogle({})) << "nothing waits any more";
    frame = 1;
    pump.Step();
    for (const Arrival* arrival : {&googleOk, &googleCancelled, &googleFailed, &firebaseOk, &firebaseCancelled,
                                   &firebaseFailed, &centreOk, &centreFailed}) {
      EXPECT_EQ(arrival->calls, 1) << "worker " << fromWorker;
      EXPECT_EQ(arrival->frame, 1) << "worker " << fromWorker;
      EXPECT_TRUE(arrival->onMainThread);
    }
    EXPECT_EQ(token, "id-token-1");
    EXPECT_EQ(userId, "uid-42");
    EXPECT_EQ(email, "knight@example.org");
    EXPECT_EQ(playerId, "G:1234");
    EXPECT_EQ(userName, "Lancelot");
  }
  // The fake lives through both rounds, so its records add up: three Google requests a round make
  // 6, and two game centre logins a round make 4.
  const auto google = fake.googleRequests();
  ASSERT_EQ(google.size(), 6u);
  EXPECT_EQ(google[0].webClientId, "client-1");
  EXPECT_TRUE(google[0].requestIdToken);
  EXPECT_EQ(fake.firebaseRequests()[0].idToken, "id-token");
  EXPECT_EQ(fake.gameCenterRequests(), 4);
}

TEST_F(PhoneServicesTest, ACompletionRunsOnceHoweverOftenTheServiceCallsIt) {
  int calls = 0;
  // Different values are added so that the total tells which calls came through: 1 means just the
  // first, 10 just the second, and 11 both.
  auto done = platform::OnMainThreadLater(std::function<void(int)>([&](int value) { calls += value; }));
  done(1);
  std::thread([&] { done(10); }).join();
  // Two frames are run so that a second delivery put off by one more frame would be caught as
  // well.
  pump.Step(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(PhoneServicesTest, AMessagingHandlerUnsubscribedBeforeDeliveryIsNotCalled) {
  std::vector<std::string> heard;
  auto& tokens = platform::Messaging::TokenReceived();
  int kept = tokens.Subscribe([&](const std::string& token) { heard.push_back("kept " + token); });
  int dropped = tokens.Subscribe([&](const std::string& token) { heard.push_back("dropped " + token); });
  // Raising only queues the delivery; whether a handler is still subscribed is decided when the
  // frame runs. The dropped handler was subscribed at the time of the raise and still hears
  // nothing.
  std::thread([&] { tokens.Raise("t1"); }).join();
  tokens.Unsubscribe(dropped);
  pump.Step();
  EXPECT_EQ(heard, std::vector<std::string>{"kept t1"});
  // The event comes from a static accessor while the handler refers to a local of this test, so it
  // has to be taken off here. The count of zero shows that neither handler is left behind for a
  // later test.
  tokens.Unsubscribe(kept);
  EXPECT_EQ(tokens.handlerCount(), 0);
}

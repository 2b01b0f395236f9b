#pragma once
// Fakes of the phone services that record what the client asks and answer when the test says so, from the
// test's thread or any other. FakePhoneServices installs one of each while it lives and puts the desktop
// set back (and forgets every bridge receiver and messaging handler) when it ends. Main thread, except the
// Complete / Raise / Answer calls, which any thread may make.

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AccountSignIn.h"
#include "platform/services/Analytics.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/Messaging.h"

namespace testing_support {

class FakeAnalytics final : public platform::Analytics {
 public:
  struct Event {
    std::string name;
    // None: logged by name alone.
    std::optional<std::vector<platform::AnalyticsParameter>> parameters;
  };

  // What CheckDependencies answers.
  platform::DependencyStatus status = platform::DependencyStatus::Available;
  int checks = 0;
  std::vector<bool> collectionSwitches;
  std::vector<std::pair<std::string, std::string>> userProperties;
  std::vector<std::string> userIds;
  std::vector<Event> events;

  const char* name() const override { return "fake"; }
  platform::DependencyStatus CheckDependencies() override {
    ++checks;
    return status;
  }
  void SetAnalyticsCollectionEnabled(bool enabled) override { collectionSwitches.push_back(enabled); }
  void SetUserProperty(std::string_view property, std::string_view value) override {
    userProperties.emplace_back(property, value);
  }
  void SetUserId(std::string_view userId) override { userIds.emplace_back(userId); }

  bool fixAsked() const;
  // Completes the fix asked for (if any), as the service's own thread would.
  void CompleteFix(platform::DependencyStatus outcome);

 protected:
  void DoFixDependencies(FixDone done) override;
  void DoLogEvent(std::string_view eventName) override { events.push_back({std::string(eventName), std::nullopt}); }
  void DoLogEventWithParameters(std::string_view eventName,
                                const std::vector<platform::AnalyticsParameter>& parameters) override {
    events.push_back({std::string(eventName), parameters});
  }

 private:
  mutable std::mutex mutex_;
  FixDone pendingFix_;
};

class FakeMessaging final : public platform::Messaging {
 public:
  const char* name() const override { return "fake"; }
  static void RaiseToken(std::string token) { TokenReceived().Raise(std::move(token)); }
  static void RaiseMessage(std::string from) { MessageReceived().Raise({std::move(from), {}}); }
};

class FakeAndroidBridge final : public platform::AndroidBridge {
 public:
  struct Call {
    std::string className;
    std::string method;
    std::optional<std::string> argument;
  };

  const char* name() const override { return "fake"; }
  // Answers queued per class and method, taken in order; the last one stays. Without any: a failure.
  void Script(std::string className, std::string method, platform::AndroidCallResult answer);
  // Replaces the queue with this one answer.
  void ScriptOnly(std::string className, std::string method, platform::AndroidCallResult answer);
  platform::AndroidCallResult CallStatic(std::string_view className, std::string_view method,
                                         std::optional<std::string_view> argument) override;
  std::vector<Call> calls() const;
  // The Java side's answer to objectName.method.
  static void Answer(std::string objectName, std::string method, std::string message) {
    SendMessage(std::move(objectName), std::move(method), std::move(message));
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::deque<platform::AndroidCallResult>> answers_;
  std::vector<Call> calls_;
};

class FakeAccountSignIn final : public platform::AccountSignIn {
 public:
  const char* name() const override { return "fake"; }

  std::vector<platform::GoogleSignInOptions> googleRequests() const;
  std::vector<platform::GoogleCredential> firebaseRequests() const;
  int gameCenterRequests() const;
  // Each completes the oldest request of its kind still waiting; false when none waits.
  bool CompleteGoogle(const platform::GoogleSignInResult& result);
  bool CompleteFirebase(const platform::FirebaseSignInResult& result);
  bool CompleteGameCenter(const platform::GameCenterResult& result);

 protected:
  void DoGoogleSignIn(const platform::GoogleSignInOptions& options, GoogleDone done) override;
  void DoFirebaseSignIn(const platform::GoogleCredential& credential, FirebaseDone done) override;
  void DoGameCenterLogin(GameCenterDone done) override;

 private:
  mutable std::mutex mutex_;
  std::vector<platform::GoogleSignInOptions> googleRequests_;
  std::vector<platform::GoogleCredential> firebaseRequests_;
  int gameCenterRequests_ = 0;
  std::deque<GoogleDone> google_;
  std::deque<FirebaseDone> firebase_;
  std::deque<GameCenterDone> gameCenter_;
};

class FakePhoneServices {
 public:
  FakePhoneServices();
  ~FakePhoneServices();
  FakePhoneServices(const FakePhoneServices&) = delete;
  FakePhoneServices& operator=(const FakePhoneServices&) = delete;

  FakeAnalytics& analytics() { return *analytics_; }
  FakeAndroidBridge& bridge() { return *bridge_; }
  FakeAccountSignIn& signIn() { return *signIn_; }

 private:
  // Owned by the installed slots.
  FakeAnalytics* analytics_;
  FakeAndroidBridge* bridge_;
  FakeAccountSignIn* signIn_;
};

}  // namespace testing_support

#pragma once
// The persistent component that brings the analytics and push-messaging services up: on start it checks
// the analytics service's dependencies (fixing them first when they are not available), then initialises
// analytics (collection on, the sign-up method "Google", the user id, the reporter), then messaging (the
// push token and message handlers), then marks itself initialised. The login reads the push token it keeps.
//
// At most one instance: the first registers itself and survives scene loads; a later one destroys its own
// object. Main thread: the fix's completion and the messaging events arrive through the main-thread queue
// (the platform services post them), so the reporter, the flag and the token are only touched there.

#include <memory>
#include <optional>
#include <string>

#include "foundation/core/BaseBehaviour.h"
#include "platform/services/Analytics.h"

class FirebaseReporter;

class FirebaseManager : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(FirebaseManager)

  // The registered instance; none before the first one awoke or after it was destroyed.
  static FirebaseManager* GetInstance();

  // The reporter; none (logged "FirebaseReporter is null for some reason") until analytics is initialised.
  std::shared_ptr<FirebaseReporter> GetReporter() const;
  // The push token last received; none until one was.
  const std::optional<std::string>& GetToken() const { return _token; }
  bool IsInitialized() const { return _firebaseInitialized; }
  platform::DependencyStatus dependencyStatus() const { return _dependencyStatus; }

  // Handed to analytics as its user id; set on the component before it starts (empty by default).
  std::string _userId;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InitializeFirebase();
  void InitializeAnalytics();
  void InitializeMessaging();
  void OnTokenReceived(const std::string& token);

  std::shared_ptr<FirebaseReporter> _reporter;
  std::optional<std::string> _token;
  platform::DependencyStatus _dependencyStatus = platform::DependencyStatus::UnavailableOther;
  bool _firebaseInitialized = false;
  int _tokenSubscription = 0;
  int _messageSubscription = 0;
};

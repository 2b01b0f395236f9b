/*
 * Claims the single instance slot in Awake, brings the services up from Start, and gives up
 * subscriptions and slot in OnDestroy. Start either initialises at once or does so from the
 * completion of the dependency fix, so the reporter may appear well after Start has returned.
 */
#include "server/analytics/FirebaseManager.h"

#include "foundation/core/Logger.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/utils/SecretText.h"
#include "platform/services/Messaging.h"
#include "server/analytics/FirebaseReporter.h"

namespace {
using Slot = Engine::SingletonSlot<FirebaseManager>;
}  // namespace

FirebaseManager* FirebaseManager::GetInstance() { return Slot::Get(); }

std::shared_ptr<FirebaseReporter> FirebaseManager::GetReporter() const {
  if (!_reporter) Engine::Logger::LogError("FirebaseReporter is null for some reason");
  return _reporter;
}

void FirebaseManager::Awake() {
  BaseBehaviour::Awake();
  switch (Slot::TryClaim(this)) {
    case Slot::Claim::Registered:
      platform::Object::DontDestroyOnLoad(gameObject());
      break;
    case Slot::Claim::Duplicate:
      // Destruction waits for the end of the frame; until then the duplicate must not start the services.
      SetEnabled(false);
      Engine::HandleDuplicate(*this, Engine::DuplicateHandling::DestroyObject);
      break;
    case Slot::Claim::Already:
      break;
  }
}

void FirebaseManager::Start() {
  // Only the slot's holder goes on, so a second instance never subscribes or creates a reporter.
  if (Slot::Get() != this) return;
  _dependencyStatus = platform::Analytics::Current().CheckDependencies();
  if (_dependencyStatus == platform::DependencyStatus::Available) {
    InitializeFirebase();
    return;
  }
  // The fix's outcome is not examined: the services are brought up after it in any case.
  platform::Analytics::Current().FixDependenciesAsync(
      [self = platform::Ref<FirebaseManager>(this)](platform::DependencyStatus) {
        // The fix can finish after this component was destroyed; the Ref then yields null and
        // nothing is started.
        if (FirebaseManager* manager = self.get()) manager->InitializeFirebase();
      });
}

void FirebaseManager::InitializeFirebase() {
  InitializeAnalytics();
  InitializeMessaging();
  // Set last: once it is true, the reporter and both subscriptions exist.
  _firebaseInitialized = true;
}

void FirebaseManager::InitializeAnalytics() {
  auto& analytics = platform::Analytics::Current();
  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.SetUserProperty(platform::Analytics::kUserPropertySignUpMethod, "Google");
  // Read once, here; a later change of _userId does not reach analytics.
  analytics.SetUserId(_userId);
  _reporter = std::make_shared<FirebaseReporter>();
}

void FirebaseManager::InitializeMessaging() {
  // The handler captures a bare this, which is valid only because OnDestroy removes the
  // subscription.
  _tokenSubscription = platform::Messaging::TokenReceived().Subscribe(
      [this](const std::string& token) { OnTokenReceived(token); });
  _messageSubscription = platform::Messaging::MessageReceived().Subscribe([](const platform::PushMessage& message) {
    Engine::Logger::Log("Received a new message from: " + message.from);
  });
}

void FirebaseManager::OnTokenReceived(const std::string& token) {
  // The token addresses pushes to this device: it never reaches a log whole.
  Engine::Logger::Log("Received Registration Token: " + Engine::SecretText::Mask(std::string_view(token)));
  _token = token;
}

void FirebaseManager::OnDestroy() {
  // A duplicate gets here too, with both ids still 0 because it never subscribed.
  platform::Messaging::TokenReceived().Unsubscribe(_tokenSubscription);
  platform::Messaging::MessageReceived().Unsubscribe(_messageSubscription);
  _tokenSubscription = _messageSubscription = 0;
  Slot::Release(this);
  BaseBehaviour::OnDestroy();
}

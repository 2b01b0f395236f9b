/*
 * Bodies of the fakes that stand in for the phone services in tests. Analytics and sign-in
 * requests are parked as callbacks until the test completes them, while the Android bridge answers
 * at once from scripted queues. Each fake guards this state with its own mutex, and a parked
 * callback is taken out under the lock but run after it is released. FakePhoneServices hands the
 * fakes to the platform's slots and keeps plain pointers for the test to reach them.
 */
#include "tests/support/FakePhoneServices.h"

#include <memory>

#include "platform/services/PhoneServices.h"

namespace testing_support {

namespace {

// Takes the oldest waiting completion of a kind, under the fake's lock; the call itself runs outside it.
template <class Done>
Done TakeOldest(std::mutex& mutex, std::deque<Done>& waiting) {
  std::lock_guard lock(mutex);
  // An empty callback tells the caller that nothing was waiting.
  if (waiting.empty()) return nullptr;
  Done done = std::move(waiting.front());
  waiting.pop_front();
  return done;
}

}  // namespace

bool FakeAnalytics::fixAsked() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(pendingFix_);
}

void FakeAnalytics::CompleteFix(platform::DependencyStatus outcome) {
  FixDone done;
  {
    std::lock_guard lock(mutex_);
    // Emptying the slot makes a second completion do nothing. The callback runs outside the lock
    // because it may ask for another fix, which takes the same non-recursive mutex.
    done = std::exchange(pendingFix_, nullptr);
  }
  if (done) done(outcome);
}

void FakeAnalytics::DoFixDependencies(FixDone done) {
  std::lock_guard lock(mutex_);
  // There is one slot, not a queue: asking again before completion replaces the earlier callback,
  // which then never runs.
  pendingFix_ = std::move(done);
}

void FakeAndroidBridge::Script(std::string className, std::string method, platform::AndroidCallResult answer) {
  std::lock_guard lock(mutex_);
  answers_[{std::move(className), std::move(method)}].push_back(std::move(answer));
}

void FakeAndroidBridge::ScriptOnly(std::string className, std::string method, platform::AndroidCallResult answer) {
  std::lock_guard lock(mutex_);
  answers_[{std::move(className), std::move(method)}] = {std::move(answer)};
}

platform::AndroidCallResult FakeAndroidBridge::CallStatic(std::string_view className, std::string_view method,
                                                          std::optional<std::string_view> argument) {
  std::lock_guard lock(mutex_);
  // Recorded before the lookup, so calls without a scripted answer are listed too. The views are
  // copied into strings because the record outlives the call.
  calls_.push_back({std::string(className), std::string(method),
                    argument ? std::optional<std::string>(*argument) : std::nullopt});
  auto it = answers_.find({std::string(className), std::string(method)});
  if (it == answers_.end() || it->second.empty()) {
    return platform::AndroidCallResult::Failure("nothing scripted for " + std::string(className) + "." +
                                                std::string(method));
  }
  platform::AndroidCallResult answer = it->second.front();
  // With answers A and B queued, three calls get A, B and B. The answer is copied above, not
  // moved, because the last one must stay usable.
  if (it->second.size() > 1) it->second.pop_front();
  return answer;
}

std::vector<FakeAndroidBridge::Call> FakeAndroidBridge::calls() const {
  std::lock_guard lock(mutex_);
  // A copy, so the test can go through it while other threads add calls.
  return calls_;
}

std::vector<platform::GoogleSignInOptions> FakeAccountSignIn::googleRequests() const {
  std::lock_guard lock(mutex_);
  return googleRequests_;
}

std::vector<platform::GoogleCredential> FakeAccountSignIn::firebaseRequests() const {
  std::lock_guard lock(mutex_);
  return firebaseRequests_;
}

int FakeAccountSignIn::gameCenterRequests() const {
  std::lock_guard lock(mutex_);
  return gameCenterRequests_;
}

bool FakeAccountSignIn::CompleteGoogle(const platform::GoogleSignInResult& result) {
  GoogleDone done = TakeOldest(mutex_, google_);
  if (done) done(result);
  // Calling the callback does not empty it, so this still tells whether a request was waiting, and
  // true is returned only after the callback has finished.
  return static_cast<bool>(done);
}

bool FakeAccountSignIn::CompleteFirebase(const platform::FirebaseSignInResult& result) {
  FirebaseDone done = TakeOldest(mutex_, firebase_);
  if (done) done(result);
  return static_cast<bool>(done);
}

bool FakeAccountSignIn::CompleteGameCenter(const platform::GameCenterResult& result) {
  GameCenterDone done = TakeOldest(mutex_, gameCenter_);
  if (done) done(result);
  return static_cast<bool>(done);
}

void FakeAccountSignIn::DoGoogleSignIn(const platform::GoogleSignInOptions& options, GoogleDone done) {
  std::lock_guard lock(mutex_);
  googleRequests_.push_back(options);
  // Stored under the same lock as the request, so a test that sees the request can also complete
  // it.
  google_.push_back(std::move(done));
}

void FakeAccountSignIn::DoFirebaseSignIn(const platform::GoogleCredential& credential, FirebaseDone done) {
  std::lock_guard lock(mutex_);
  firebaseRequests_.push_back(credential);
  firebase_.push_back(std::move(done));
}

void FakeAccountSignIn::DoGameCenterLogin(GameCenterDone done) {
  std::lock_guard lock(mutex_);
  // Counts requests made, so completing one does not lower it.
  ++gameCenterRequests_;
  gameCenter_.push_back(std::move(done));
}

FakePhoneServices::FakePhoneServices() {
  auto analytics = std::make_unique<FakeAnalytics>();
  auto bridge = std::make_unique<FakeAndroidBridge>();
  auto signIn = std::make_unique<FakeAccountSignIn>();
  // Taken before the moves below, which leave the local owners empty. The pointers hold good only
  // while the slots keep these fakes.
  analytics_ = analytics.get();
  bridge_ = bridge.get();
  signIn_ = signIn.get();
  platform::Analytics::Install(std::move(analytics));
  platform::Messaging::Install(std::make_unique<FakeMessaging>());
  platform::AndroidBridge::Install(std::move(bridge));
  platform::AccountSignIn::Install(std::move(signIn));
}

FakePhoneServices::~FakePhoneServices() {
  platform::PhoneServices::InstallDesktop();
  // Receivers and message handlers are kept apart from the installed fakes, so they are cleared
  // separately; otherwise those of one test could still be called in the next.
  platform::AndroidBridge::ClearReceiversForTesting();
  platform::Messaging::TokenReceived().Clear();
  platform::Messaging::MessageReceived().Clear();
}

}  // namespace testing_support

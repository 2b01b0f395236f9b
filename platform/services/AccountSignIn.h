#pragma once
// The player's account services: the Google account sign-in, which asks an ID token for the web client id
// of the game's sign-in project; the Firebase authentication with a Google credential made from that
// token, which answers the user's id and e-mail address; and the game-centre login, which answers the
// player's id and user name.
//   Desktop  none of them exists: each fails (the desktop client logs in with a typed developer name).
// Every outcome reaches its callback once, on the main thread, in a later frame, never inside the call.
// Tokens are secrets: they are never logged. Main thread.

#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class SignInStatus { Succeeded, Cancelled, Failed };

struct GoogleSignInOptions {
  std::string webClientId;
  bool requestIdToken = true;
};

struct GoogleSignInResult {
  SignInStatus status = SignInStatus::Failed;
  std::string idToken;
  // Why it failed, for the log.
  std::string failure;
};

// What the Firebase authentication accepts from a Google sign-in: the ID token, and an access token that
// may be empty.
struct GoogleCredential {
  std::string idToken;
  std::string accessToken;
};

struct FirebaseSignInResult {
  SignInStatus status = SignInStatus::Failed;
  std::string userId;
  std::string email;
  std::string failure;
};

struct GameCenterResult {
  bool authenticated = false;
  std::string playerId;
  std::string userName;
  std::string failure;
};

class AccountSignIn {
 public:
  using GoogleDone = std::function<void(const GoogleSignInResult&)>;
  using FirebaseDone = std::function<void(const FirebaseSignInResult&)>;
  using GameCenterDone = std::function<void(const GameCenterResult&)>;

  virtual ~AccountSignIn() = default;
  static AccountSignIn& Current();
  static void Install(std::unique_ptr<AccountSignIn> service);

  virtual const char* name() const = 0;
  void GoogleSignIn(const GoogleSignInOptions& options, GoogleDone done);
  void FirebaseSignIn(const GoogleCredential& credential, FirebaseDone done);
  void GameCenterLogin(GameCenterDone done);

 protected:
  AccountSignIn() = default;
  // An implementation calls `done` once, from any thread, at any time (even before returning).
  virtual void DoGoogleSignIn(const GoogleSignInOptions& options, GoogleDone done) = 0;
  virtual void DoFirebaseSignIn(const GoogleCredential& credential, FirebaseDone done) = 0;
  virtual void DoGameCenterLogin(GameCenterDone done) = 0;
};

class DesktopAccountSignIn final : public AccountSignIn {
 public:
  const char* name() const override { return "desktop"; }

 protected:
  void DoGoogleSignIn(const GoogleSignInOptions& options, GoogleDone done) override;
  void DoFirebaseSignIn(const GoogleCredential& credential, FirebaseDone done) override;
  void DoGameCenterLogin(GameCenterDone done) override;
};

}  // namespace platform

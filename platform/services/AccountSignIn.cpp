/*
 * Passes each sign-in request to the current service's own Do method, after wrapping the callback
 * with OnMainThreadLater. An implementation may therefore answer from any thread or before it
 * returns, and the caller still hears in a later frame. The desktop service relies on this: it
 * answers with a failure right inside the call.
 */
#include "platform/services/AccountSignIn.h"

#include <utility>

#include "platform/services/ServiceSlot.h"

namespace platform {

using SignInSlot = ServiceSlot<AccountSignIn, DesktopAccountSignIn>;

AccountSignIn& AccountSignIn::Current() { return SignInSlot::Current(); }
void AccountSignIn::Install(std::unique_ptr<AccountSignIn> service) { SignInSlot::Install(std::move(service)); }

void AccountSignIn::GoogleSignIn(const GoogleSignInOptions& options, GoogleDone done) {
  DoGoogleSignIn(options, OnMainThreadLater(std::move(done)));
}

void AccountSignIn::FirebaseSignIn(const GoogleCredential& credential, FirebaseDone done) {
  DoFirebaseSignIn(credential, OnMainThreadLater(std::move(done)));
}

void AccountSignIn::GameCenterLogin(GameCenterDone done) { DoGameCenterLogin(OnMainThreadLater(std::move(done))); }

void DesktopAccountSignIn::DoGoogleSignIn(const GoogleSignInOptions&, GoogleDone done) {
  done({SignInStatus::Failed, {}, "no Google sign-in on the desktop"});
}

void DesktopAccountSignIn::DoFirebaseSignIn(const GoogleCredential&, FirebaseDone done) {
  // The two empty fields are the user id and the e-mail; the reason comes last.
  done({SignInStatus::Failed, {}, {}, "no Firebase authentication on the desktop"});
}

void DesktopAccountSignIn::DoGameCenterLogin(GameCenterDone done) {
  done({false, {}, {}, "no game centre on the desktop"});
}

}  // namespace platform

/*
 * Lets a typed nickname stand in for the platform account. LoginView's start reaches the Login
 * override, which wires the buttons; a click passes through PrepareDevelopRequest, which fills the
 * auth fields, and then sends a login or a registration with the shared counter. The answers go
 * back to LoginView's own handlers.
 */
#include "presentation/login/DebugLoginView.h"

#include <utility>

#include "foundation/core/The.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "server/ServerManager.h"
#include "server/requests/LoginRequests.h"

namespace Player {

void DebugLoginView::Login() {
  ShowRegisterForm([view = platform::Ref<DebugLoginView>(this)] {
    if (view) view->ButtonDevelopRegisterUser();
  });
  // The flag keeps a repeated Login from adding a second listener, which would run the handler
  // twice per click.
  if (uiButtonLogin && !loginHandlerAdded_) {
    uiButtonLogin->onClick.AddListener([view = platform::Ref<DebugLoginView>(this)] {
      if (view) view->ButtonDevelopLoginUser();
    });
    loginHandlerAdded_ = true;
  }
}

bool DebugLoginView::PrepareDevelopRequest() {
  if (!anticipant) anticipant = std::make_shared<AnticipantSimple>(this);
  if (anticipant->IsAnticipating()) return false;
  playerLogin = uiInputLogin ? uiInputLogin->text() : std::string();
  SetTestAuthData(playerLogin);
  return true;
}

void DebugLoginView::ButtonDevelopLoginUser() {
  if (!PrepareDevelopRequest()) return;
  // Bound deduces one view type from both arguments, so the view is cast to LoginView to match the
  // class of the member pointer.
  LoginRequest(anticipant, Bound(static_cast<LoginView*>(this), &LoginView::DefaultResponse));
}

void DebugLoginView::ButtonDevelopRegisterUser() {
  if (!PrepareDevelopRequest()) return;
  LoginView::RegisterRequest(playerLogin, anticipant, Bound(static_cast<LoginView*>(this), &LoginView::RegisterResponseToLogin));
}

void DebugLoginView::SetTestAuthData(const std::string& nickname) {
  AuthId = nickname;
  // Set before the mail address is built, since MailDomain chooses the domain by it.
  AuthType = "develop";
  Email = nickname + MailDomain(AuthType);
}

void DebugLoginView::LoginRequest(const std::shared_ptr<IAnticipant>& counter, RequestHandler response) {
  platform::PlayerPrefs::SetString("PlayerLogin", playerLogin);
  BeginAttempt(kLoggingIn);
  The::serverManager().OnSetupReceived(
      [view = platform::Ref<DebugLoginView>(this), counter, response = EndingAttempt(std::move(response))] {
        // Runs once the setup gate opens, so AuthType and AuthId are read then, not at the click.
        if (!view) return;
        auto request = The::serverManager().Login(view->AuthType, view->AuthId);
        if (!request) return;
        if (counter) request->AnticipateResponse(counter);
        if (response) {
          request->OnResponse([response](ResponsiveRequest& answered, const WWWRequest&) { response(answered); });
        }
      });
}

}  // namespace Player

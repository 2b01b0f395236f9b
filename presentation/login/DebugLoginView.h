#pragma once
// The login view of the editor and of the desktop client: instead of a platform sign-in it shows the
// registration form at once, and its buttons log in or register with a typed nickname under the auth type
// "develop" (the nickname is the unique id). Every login error is shown.

#include <memory>
#include <string>

#include "presentation/login/LoginView.h"

namespace Player {

class DebugLoginView : public LoginView {
 public:
  ENGINE_TYPE_NAME(DebugLoginView)

  // Its own counter, for both of its buttons.
  std::shared_ptr<IAnticipant> anticipant;
  // The typed nickname.
  std::string playerLogin;
  platform::Ref<platform::Button> uiButtonLogin;

  void Login() override;
  void ButtonDevelopLoginUser();
  void ButtonDevelopRegisterUser();
  void SetTestAuthData(const std::string& nickname);
  // Stores playerLogin under "PlayerLogin"; once the gate opens logs in, anticipated with the counter.
  void LoginRequest(const std::shared_ptr<IAnticipant>& anticipant, RequestHandler response);

 private:
  // The guard and preparation of both buttons: false while a request is out.
  bool PrepareDevelopRequest();
  bool loginHandlerAdded_ = false;
};

}  // namespace Player

#pragma once
// The login scene's view: the whole way from a fresh client to a game in progress. On start it forgets
// every server model, prefills the login name from "PlayerLogin", sends the setup and shows the
// "connecting" label until the setup has arrived, then signs the player in with the platform's account
// service (Google and Firebase on Android, the game centre on iOS) and, once the setup gate is open, logs in
// to the game server. A refused platform login shows the registration form; a registration that succeeds
// is followed at once by a new login, whose errors are shown.
//
// What the player is told besides: a return to this screen after the server stopped answering says that the
// connection was lost; while a login or a registration is out a label says so; an exchange that got no
// answer, or an answer that could not be read, says that in the error label (the buttons stay usable).
//
// Callbacks that outlive the view (the setup gate, request handlers, sign-in results) hold it by
// platform::Ref and do nothing once it is gone. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "presentation/views/View.h"
#include "server/requests/Anticipant.h"

class ResponsiveRequest;

namespace platform {
class Button;
class InputField;
class RectTransform;
class Text;
}  // namespace platform

namespace Player {

class LoginView : public View {
 public:
  ENGINE_TYPE_NAME(LoginView)

  using RequestHandler = std::function<void(ResponsiveRequest& request)>;

  // What the player is told on the way (through the translations).
  static constexpr const char* kConnectionLost = "Connection to the server was lost.";
  static constexpr const char* kLoggingIn = "Logging in...";
  static constexpr const char* kRegistering = "Registering...";
  static constexpr const char* kNoAnswer = "The server did not answer. Check that it runs, then try again.";
  static constexpr const char* kUnreadable = "The server's answer could not be read. Please try again.";

  // Counts the registrations that are out; made on first use.
  std::shared_ptr<IAnticipant> anticipant;
  // "firebaseAndroid", "gameCenterIos" or "develop".
  std::string AuthType;
  // The account's unique id for that auth type.
  std::string AuthId;
  // Sent with a registration.
  std::string Email;
  // Hidden until a login fails.
  platform::Ref<platform::RectTransform> registerForm;
  // The login name: prefilled from "PlayerLogin", read by a registration.
  platform::Ref<platform::InputField> uiInputLogin;
  platform::Ref<platform::Button> uiButtonRegister;
  // Shown from the start until the setup has arrived.
  platform::Ref<platform::Text> uiLabelConnecting;
  platform::Ref<platform::Text> uiLabelError;
  // Shown while a login or a registration is out ("Logging in...").
  platform::Ref<platform::Text> uiLabelAttempt;

  ViewKind GetViewKind() const override;
  // The text goes into uiLabelError (the server's error tasks show theirs here while this view is current).
  void ShowError(const std::string& error) override;
  // The platform sign-in: iOS, Android, or on any other platform "Unknown login device!".
  virtual void Login();
  void LoginWithAndroid();
  void LoginWithIos();
  // The setup: OnSetupBefore, the setup request, and the gate that hides the "connecting" label and fires
  // OnSetupAfter.
  void LoadGameConfigs();
  // Waits for the setup gate, then logs in with AuthType and AuthId as they are then; `response` follows
  // the answer's handling.
  void LoginRequest(RequestHandler response);
  // After a platform login: nothing when it succeeded; otherwise the registration form (no message).
  void LoginResponse(ResponsiveRequest& request);
  // Shows the request's errors (or empties the label).
  void DefaultResponse(ResponsiveRequest& request);
  // After a registration: its errors, or a new login whose errors are shown.
  void RegisterResponseToLogin(ResponsiveRequest& request);
  // Stores the name under "PlayerLogin", waits for the gate, then registers; the anticipant counts the
  // request from when it leaves until its answer has been handled.
  void RegisterRequest(const std::string& playerLogin, const std::shared_ptr<IAnticipant>& anticipant,
                       RequestHandler onConnected);
  // The registration button: ignored while a registration is out.
  void ButtonRegisterUser();

  // The placeholder mail domain of an auth type's accounts (a project configuration value).
  static std::string MailDomain(const std::string& authType);

 protected:
  void Start() override;
  // Shows the registration form and adds the click handler to the button once (when the button is set).
  void ShowRegisterForm(std::function<void()> onRegisterClick);
  // A login or a registration leaves: the error label empties, the attempt label shows the text.
  void BeginAttempt(const char* text);
  // The reaction to the attempt's answer, wrapped: the attempt label goes, the reaction runs, and then, unless
  // it began another attempt, an exchange that got no answer or no readable one is told in the error label.
  RequestHandler EndingAttempt(RequestHandler response);
  // A handler that calls the member on this view while it lives.
  template <class V>
  static RequestHandler Bound(V* view, void (V::*member)(ResponsiveRequest&)) {
    return [alive = platform::Ref<V>(view), member](ResponsiveRequest& request) {
      if (V* target = alive.get()) (target->*member)(request);
    };
  }

 private:
  void ShowAttempt(const char* text, bool underWay);
  bool registerHandlerAdded_ = false;
  bool attemptUnderWay_ = false;
};

}  // namespace Player

/*
 * Carries the player from an empty client to a login on the game server through a chain of
 * callbacks. Start requests the setup and begins the sign-in without waiting for it; the sign-in
 * fills AuthType, AuthId and Email, and a login or registration then waits for the setup gate
 * before it is sent. BeginAttempt opens an attempt and the handler made by EndingAttempt closes
 * it; the two share attemptUnderWay_, which shows whether an answer has already led to a further
 * attempt.
 */
#include "presentation/login/LoginView.h"

#include <utility>

#include "data/config/ProjectConfig.h"
#include "data/events/EventManager.h"
#include "data/models/ModelManager.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/RectTransform.h"
#include "platform/services/AccountSignIn.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "presentation/views/ViewManager.h"
#include "foundation/translations/TextPack.h"
#include "server/ServerManager.h"
#include "server/requests/LoginRequests.h"
#include "server/requests/RequestSender.h"

namespace Player {

namespace {

constexpr const char* kPlayerLoginKey = "PlayerLogin";

// The player's texts go through the translations, as the login's refusals do.
std::string Plain(const char* text) { return The::localization().GetPlain(text); }

// Only login and registration requests record how their exchange went; any other type counts as
// Read, for which EndingAttempt adds no message.
AuthExchange ExchangeOf(ResponsiveRequest& request) {
  if (auto* login = dynamic_cast<::LoginRequest*>(&request)) return login->exchangeState;
  if (auto* registration = dynamic_cast<::RegisterRequest*>(&request)) return registration->exchangeState;
  return AuthExchange::Read;
}

// Chains the handler on the request: it runs after the request's own answer handling and its anticipators.
void Chain(const std::shared_ptr<ResponsiveRequest>& request, LoginView::RequestHandler handler) {
  // Calling an empty std::function would throw, so an empty handler is not attached at all.
  if (!request || !handler) return;
  request->OnResponse([handler = std::move(handler)](ResponsiveRequest& answered, const WWWRequest&) {
    handler(answered);
  });
}

// What a sign-in that did not succeed logs and shows.
struct StopTexts {
  const char* logged;
  const char* shown;
};

// True, after logging and showing its texts, when the sign-in was cancelled or failed.
bool SignInStopped(LoginView& view, platform::SignInStatus status, StopTexts cancelled, StopTexts failed) {
  if (status == platform::SignInStatus::Succeeded) return false;
  // Every status other than Succeeded and Cancelled is treated as a failure.
  const StopTexts& texts = status == platform::SignInStatus::Cancelled ? cancelled : failed;
  Engine::Logger::LogError(texts.logged);
  view.ShowError(texts.shown);
  return true;
}

}  // namespace

ViewKind LoginView::GetViewKind() const { return ViewKind::Login; }

void LoginView::ShowError(const std::string& error) {
  if (platform::Text* label = uiLabelError.get()) label->text = error;
}

std::string LoginView::MailDomain(const std::string& authType) {
  const Engine::ProjectConfig* config = The::config();
  if (config == nullptr) return {};
  // Any type but "gameCenterIos" gets the develop domain. A value that is not configured gives an
  // empty string, so a caller that appends it is left with the bare name.
  return (authType == "gameCenterIos" ? config->gameCenterMailDomain : config->developMailDomain)
      .value_or(std::string());
}

void LoginView::Start() {
  View::Start();
  // Models of an earlier session are dropped before the new setup is requested.
  The::modelManager().Clear();
  if (!uiInputLogin) {
    Engine::Logger::LogError("LoginView.Start: no uiInputLogin");
  } else {
    uiInputLogin->SetText(platform::PlayerPrefs::GetString(kPlayerLoginKey, ""));
  }
  if (registerForm) registerForm->gameObject()->SetActive(false);
  if (uiLabelConnecting) uiLabelConnecting->gameObject()->SetActive(true);
  ShowAttempt(kLoggingIn, false);
  // Requests failing in a row when this screen opens: the game came back here because the server went away.
  if (RequestSender::errorInRowCount() > 0) ShowError(Plain(kConnectionLost));
  LoadGameConfigs();
  // Does not wait for the setup: the sign-in may finish first, and LoginRequest then holds the
  // login back until the gate opens.
  Login();
}

void LoginView::ShowAttempt(const char* text, bool underWay) {
  // Recorded even when there is no label, because EndingAttempt decides by this flag and not by
  // what is visible.
  attemptUnderWay_ = underWay;
  if (platform::Text* label = uiLabelAttempt.get()) {
    label->text = Plain(text);
    label->gameObject()->SetActive(underWay);
  }
}

void LoginView::BeginAttempt(const char* text) {
  ShowError(std::string());
  ShowAttempt(text, true);
}

// Example: a registration succeeds, and its reaction RegisterResponseToLogin calls LoginRequest,
// which sets attemptUnderWay_ again; the wrapper then stops and leaves "Logging in..." on screen.
// If instead the exchange ended in NoAnswer and no new attempt began, kNoAnswer replaces whatever
// the reaction wrote into the error label.
LoginView::RequestHandler LoginView::EndingAttempt(RequestHandler response) {
  return [view = platform::Ref<LoginView>(this), response = std::move(response)](ResponsiveRequest& request) {
    // Must come before the reaction; afterwards it would hide the label and clear the flag of an
    // attempt the reaction has just begun.
    if (LoginView* shown = view.get()) shown->ShowAttempt(kLoggingIn, false);
    if (response) response(request);
    // Fetched again because the reaction may have led to the view being destroyed.
    LoginView* shown = view.get();
    if (shown == nullptr || shown->attemptUnderWay_) return;
    switch (ExchangeOf(request)) {
      case AuthExchange::NoAnswer:
        shown->ShowError(Plain(kNoAnswer));
        break;
      case AuthExchange::Unreadable:
        shown->ShowError(Plain(kUnreadable));
        break;
      default:
        break;
    }
  };
}

void LoginView::LoadGameConfigs() {
  // Fired ahead of the request, so its listeners are told before the setup goes out.
  EventManager::OnSetupBefore().Trigger();
  The::serverManager().Setup();
  The::serverManager().OnSetupReceived([view = platform::Ref<LoginView>(this)] {
    if (!view) return;
    if (view->uiLabelConnecting) view->uiLabelConnecting->gameObject()->SetActive(false);
    EventManager::OnSetupAfter().Trigger();
  });
}

void LoginView::Login() {
  switch (platform::Application::platform()) {
    case platform::RuntimePlatform::IPhonePlayer:
      LoginWithIos();
      return;
    case platform::RuntimePlatform::Android:
      LoginWithAndroid();
      return;
    default:
      Engine::Logger::LogError("Unknown login device!");
      ShowError("Unknown login device!");
  }
}

void LoginView::LoginWithAndroid() {
  platform::GoogleSignInOptions options;
  options.requestIdToken = true;
  if (const Engine::ProjectConfig* config = The::config())
    options.webClientId = config->googleWebClientId.value_or(std::string());
  // Two sign-ins in a row: the Google one yields an id token, which is passed on as the credential
  // for Firebase. Each callback tests the view before SignInStopped dereferences it, as the view
  // may go away during either step.
  platform::AccountSignIn::Current().GoogleSignIn(options, [view = platform::Ref<LoginView>(this)](
                                                               const platform::GoogleSignInResult& google) {
    if (!view || SignInStopped(*view, google.status, {"Google sign authentication canceled", "Google sign in canceled"},
                               {"Google sign authentication failed", "Google sign in failed"}))
      return;
    platform::GoogleCredential credential{google.idToken, std::string()};
    platform::AccountSignIn::Current().FirebaseSignIn(credential, [view](const platform::FirebaseSignInResult& user) {
      if (!view || SignInStopped(*view, user.status, {"Firebase authentication canceled", "Google firebase auth canceled"},
                                 {"Firebase authentication failed", "Google firebase auth failed"}))
        return;
      Engine::Logger::Log("Firebase authentication success");
      // The account is known to the game server by the Firebase user id, not by anything from the
      // Google result.
      view->AuthId = user.userId;
      view->AuthType = "firebaseAndroid";
      view->Email = user.email;
      view->LoginRequest(Bound(view.get(), &LoginView::LoginResponse));
    });
  });
}

void LoginView::LoginWithIos() {
  platform::AccountSignIn::Current().GameCenterLogin([view = platform::Ref<LoginView>(this)](
                                                         const platform::GameCenterResult& player) {
    if (!view) return;
    if (!player.authenticated) {
      view->ShowError("Game center authentication failed");
      Engine::Logger::LogError("Game center authentication failed");
      return;
    }
    // Has to precede the Email line, where MailDomain reads it to pick the game centre domain.
    view->AuthType = "gameCenterIos";
    view->AuthId = player.playerId;
    view->Email = player.userName + MailDomain(view->AuthType);
    Engine::Logger::Log("Game center authentication success");
    view->LoginRequest(Bound(view.get(), &LoginView::LoginResponse));
  });
}

void LoginView::LoginRequest(RequestHandler response) {
  BeginAttempt(kLoggingIn);
  // The handler is wrapped now, but the auth fields are read through the view when the gate opens.
  // If the view is gone by then, no login is sent.
  The::serverManager().OnSetupReceived([view = platform::Ref<LoginView>(this), response = EndingAttempt(std::move(response))] {
    if (!view) return;
    Chain(The::serverManager().Login(view->AuthType, view->AuthId), response);
  });
}

void LoginView::LoginResponse(ResponsiveRequest& request) {
  if (!request.HasError()) return;  // the login task tree takes the game on
  // The server's error text is not shown here, yet EndingAttempt may still write its own message
  // after this returns if the exchange itself failed.
  ShowRegisterForm([view = platform::Ref<LoginView>(this)] {
    if (view) view->ButtonRegisterUser();
  });
}

void LoginView::DefaultResponse(ResponsiveRequest& request) {
  ShowError(request.errors().GetAll().value_or(std::string()));
}

void LoginView::RegisterResponseToLogin(ResponsiveRequest& request) {
  if (request.HasError()) {
    ShowError(request.errors().GetAll().value_or(std::string()));
    return;
  }
  // Uses DefaultResponse instead of LoginResponse, so a refusal right after registering shows its
  // errors rather than just offering the form again. DebugLoginView's registrations also come
  // through here and log in by this overload, without its counter.
  LoginRequest(Bound(this, &LoginView::DefaultResponse));
}

void LoginView::RegisterRequest(const std::string& playerLogin, const std::shared_ptr<IAnticipant>& counter,
                                RequestHandler onConnected) {
  platform::PlayerPrefs::SetString(kPlayerLoginKey, playerLogin);
  BeginAttempt(kRegistering);
  The::serverManager().OnSetupReceived(
      [view = platform::Ref<LoginView>(this), playerLogin, counter, onConnected = EndingAttempt(std::move(onConnected))] {
        if (!view) return;
        auto request = The::serverManager().Register(playerLogin, view->Email, view->AuthType, view->AuthId);
        if (!request) return;
        if (counter) request->AnticipateResponse(counter);
        Chain(request, onConnected);
      });
}

void LoginView::ButtonRegisterUser() {
  if (!anticipant) anticipant = std::make_shared<AnticipantSimple>(this);
  // The anticipant is the guard against double clicks: while it still counts a registration, a
  // further click is dropped.
  if (anticipant->IsAnticipating()) return;
  std::string name = uiInputLogin ? uiInputLogin->text() : std::string();
  RegisterRequest(name, anticipant, Bound(this, &LoginView::RegisterResponseToLogin));
}

void LoginView::ShowRegisterForm(std::function<void()> onRegisterClick) {
  if (registerForm) registerForm->gameObject()->SetActive(true);
  // Added once: a second failed login must not make one click register twice.
  if (uiButtonRegister && !registerHandlerAdded_) {
    // Only the first handler passed in is kept; later calls show the form but discard theirs.
    // DebugLoginView passes its own handler, so there the button does not run ButtonRegisterUser.
    uiButtonRegister->onClick.AddListener(std::move(onRegisterClick));
    registerHandlerAdded_ = true;
  }
}

}  // namespace Player

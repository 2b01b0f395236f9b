/*
 * Builds the two login scenes in code and shows the logged-in player's name in the debug one.
 * BuildLoginScreen lays out the shared canvas, figures, form and message labels, then hands the
 * controls to a view of the requested type. The scene builders use the canvas kept in that view to
 * add their own parts, and add the popup parts last so that popups lie over the rest. The status
 * line works apart from the view, fed by the local player model's events.
 */
#include "content/Login.h"
#include "platform/Text.h"

#include "content/Layout.h"
#include "content/Popups.h"
#include "content/SettingsPanel.h"

#include "data/events/EventManager.h"
#include "data/models/PlayerLocalModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "presentation/login/DebugLoginView.h"
#include "presentation/login/LoginView.h"
#include "server/login/UILoginCharactersMoveEffect.h"

namespace {

namespace ui = platform::ui;
using content_layout::Label;
using content_layout::Place;
using platform::Color;

// Laid out for the desktop window (1280×720); the canvas scales to other sizes.
const Color kTitle(0.93f, 0.86f, 0.66f, 1.0f);
const Color kPanel(0.16f, 0.18f, 0.22f, 0.92f);
const Color kField(0.95f, 0.94f, 0.9f, 1.0f);
const Color kFieldText(0.1f, 0.1f, 0.12f, 1.0f);
const Color kPlaceholder(0.45f, 0.45f, 0.48f, 1.0f);
const Color kLoginButton(0.3f, 0.56f, 0.34f, 1.0f);
const Color kRegisterButton(0.33f, 0.45f, 0.62f, 1.0f);
const Color kError(0.87f, 0.27f, 0.24f, 1.0f);
const Color kStatus(0.55f, 0.85f, 0.55f, 1.0f);
const Color kKnight(0.55f, 0.2f, 0.18f, 1.0f);
const Color kArcher(0.2f, 0.36f, 0.22f, 1.0f);

// A figure of the login screen that slides in from the side after a delay.
void Figure(const char* name, const char* title, platform::Transform* parent, Color color, platform::Vector2 at,
            float delay, platform::Vector2 from) {
  platform::Image* figure = ui::CreateImage(name, parent, {150.0f, 260.0f}, color);
  figure->raycastTarget = false;
  Place(figure, at);
  platform::Text* caption = ui::CreateLabel(std::string(name) + " Caption", figure->transform(), {150.0f, 40.0f},
                                            title, 26);
  caption->alignment = platform::TextAnchor::MiddleCenter;
  caption->color = kTitle;
  caption->raycastTarget = false;
  // Measured from the figure's centre: the 40-unit caption spans -120 to -80, so it ends 10 units
  // above the figure's bottom edge at -130.
  static_cast<platform::RectTransform*>(caption->transform())->SetAnchoredPosition({0.0f, -100.0f});
  auto* slide = figure->gameObject()->AddComponent<UILoginCharactersMoveEffect>();
  slide->_delay = delay;
  // The offset points outwards. The knight's right edge rests at -470 + 75 = -395; moved by -300
  // it is at -695, beyond the left edge (-640) of a 1280-unit canvas.
  slide->_startOffset = from;
  slide->_speed = 3.0f;
}

// Builds the input as a box with two labels in the same place, one for the typed text and one for
// the hint. They are 430 wide in a 460 box, which leaves 15 units at each side. The InputField
// goes on the box and is given both labels.
platform::InputField* NameInput(platform::Transform* parent, platform::Vector2 at) {
  platform::Image* box = ui::CreateImage("NameInput", parent, {460.0f, 64.0f}, kField);
  Place(box, at);
  platform::Text* text = ui::CreateLabel("NameInput Text", box->transform(), {430.0f, 56.0f}, "", 32);
  text->color = kFieldText;
  text->alignment = platform::TextAnchor::MiddleLeft;
  platform::Text* hint = ui::CreateLabel("NameInput Placeholder", box->transform(), {430.0f, 56.0f}, "nickname", 32);
  hint->color = kPlaceholder;
  hint->alignment = platform::TextAnchor::MiddleLeft;
  hint->fontStyle = platform::FontStyle::Italic;
  auto* field = box->gameObject()->AddComponent<platform::InputField>();
  field->textComponent = text;
  field->placeholder = hint;
  field->characterLimit = 32;
  return field;
}

// Everything the two login scenes share; the view's fields are wired to it. Answers the form's transform.
template <class V>
V* BuildLoginScreen(bool debug) {
  ui::EnsureEventSystem();
  platform::Canvas* canvas = content_layout::ScreenCanvas(debug ? "DebugLogin Canvas" : "Login Canvas");
  platform::Transform* root = canvas->transform();

  Figure("KnightFigure", "Knight", root, kKnight, {-470.0f, -10.0f}, 0.5f, {-300.0f, 0.0f});
  Figure("ArcherFigure", "Archer", root, kArcher, {470.0f, -10.0f}, 0.8f, {300.0f, 0.0f});
  platform::Text* title = Label("Title", root, {640.0f, 100.0f}, "Skarde", 80, kTitle, {0.0f, 290.0f});
  title->fontStyle = platform::FontStyle::Bold;
  platform::Text* connecting = Label("ConnectingLabel", root, {640.0f, 50.0f}, "connecting...", 30, kTitle, {0.0f, 215.0f});

  // The debug form is taller to hold a second button. Centred at -10, its 380 units span -200 to
  // 180, which fits between the connecting label (bottom at 190) and the error label (top at
  // -210).
  platform::Image* form = ui::CreateImage("RegisterForm", root, {540.0f, debug ? 380.0f : 280.0f}, kPanel);
  Place(form, {0.0f, -10.0f});
  platform::Transform* inside = form->transform();
  Label("NameLabel", inside, {460.0f, 50.0f}, debug ? "Developer nickname" : "Player name", 28, kTitle,
        {0.0f, debug ? 145.0f : 100.0f});
  platform::InputField* input = NameInput(inside, {0.0f, debug ? 78.0f : 32.0f});
  // Stays null without debug, so the flag must agree with V: DebugLoginView has to be built with
  // true, or its login button would be null.
  platform::Button* login = nullptr;
  if (debug) {
    login = ui::CreateButton("LoginButton", inside, {460.0f, 76.0f}, "Log in", kLoginButton);
    Place(login, {0.0f, -30.0f});
  }
  platform::Button* registration = ui::CreateButton("RegisterButton", inside, {460.0f, 76.0f}, "Register", kRegisterButton);
  Place(registration, {0.0f, debug ? -130.0f : -80.0f});

  platform::Text* error = Label("ErrorLabel", root, {900.0f, 50.0f}, "", 26, kError, {0.0f, -235.0f});
  error->raycastTarget = false;
  // In the error's place: an attempt under way empties the error, and its answer hides this again.
  platform::Text* attempt = Label("LoginAttemptLabel", root, {900.0f, 50.0f}, "", 26, kTitle, {0.0f, -235.0f});
  attempt->raycastTarget = false;
  attempt->gameObject()->SetActive(false);

  auto* view = platform::GameObject::Create(debug ? "DebugLoginView" : "LoginView")->AddComponent<V>();
  view->registerForm = static_cast<platform::RectTransform*>(inside);
  view->uiInputLogin = input;
  view->uiButtonRegister = registration;
  view->uiLabelConnecting = connecting;
  view->uiLabelError = error;
  view->uiLabelAttempt = attempt;
  view->uiRoot = canvas;
  // Decided at compile time, so a view type without a uiButtonLogin field still compiles.
  if constexpr (std::is_same_v<V, Player::DebugLoginView>) view->uiButtonLogin = login;
  return view;
}

void BuildLogin() {
  auto* view = BuildLoginScreen<Player::LoginView>(false);
  AddPopupSceneParts(view->uiRoot->transform());
}

void BuildDebugLogin() {
  auto* view = BuildLoginScreen<Player::DebugLoginView>(true);
  platform::Transform* root = view->uiRoot->transform();
  platform::Text* status = Label("StatusLine", root, {900.0f, 56.0f}, "", 34, kStatus, {0.0f, -300.0f});
  status->gameObject()->SetActive(false);
  // Sits on the view's object because the label's own object starts inactive, and this component
  // is what switches it on.
  view->gameObject()->AddComponent<LoginStatusLine>()->label = status;
  BuildSettingsPanel(root, {1.0f, 1.0f}, {-15.0f, -15.0f});
  AddPopupSceneParts(root);
}

}  // namespace

// Both events lead to the same handler, so a later change of the model rewrites the line as well
// as its first appearance.
void LoginStatusLine::Awake() {
  BaseBehaviour::Awake();
  appeared_ = EventManager::ServerModelEvent<PlayerLocalModel>::OnModelAppeared().Subscribe(
      this, {this, &LoginStatusLine::OnPlayer});
  changed_ = EventManager::ServerModelEvent<PlayerLocalModel>::OnModelChanged().Subscribe(
      this, {this, &LoginStatusLine::OnPlayer});
}

// The events are static and can outlive this component, so both subscriptions end here, each with
// the token it was given.
void LoginStatusLine::OnDestroy() {
  EventManager::ServerModelEvent<PlayerLocalModel>::OnModelAppeared().UnSubscribe(this, appeared_);
  EventManager::ServerModelEvent<PlayerLocalModel>::OnModelChanged().UnSubscribe(this, changed_);
  BaseBehaviour::OnDestroy();
}

// Does nothing when the label is gone or no player is given. A player without a name counts as
// having an empty one. Once shown, the label is not hidden again here.
void LoginStatusLine::OnPlayer(std::shared_ptr<PlayerLocalModel> player) {
  platform::Text* shown = label.get();
  if (shown == nullptr || !player) return;
  shown->text = "Logged in as " + platform::PlayerText(player->name.value_or(std::string()));
  shown->gameObject()->SetActive(true);
}

void RegisterLoginScenes() {
  platform::SceneManager::RegisterScene("Login", BuildLogin);
  platform::SceneManager::RegisterScene("DebugLogin", BuildDebugLogin);
}

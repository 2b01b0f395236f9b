/*
 * Hands the platform two builder functions, one for a scene and one for a button template, under
 * fixed names. The scene builder lays out a title, a button column and a hidden error line on one
 * canvas, then creates a selector object and gives it the column, the error line and the button
 * template to work with.
 */
#include "content/ServerSelection.h"
#include "content/Layout.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "server/startup/ServerSelector.h"

namespace {

namespace ui = platform::ui;

const platform::Color kTitle(0.93f, 0.86f, 0.66f, 1.0f);
const platform::Color kButton(0.33f, 0.45f, 0.62f, 1.0f);
const platform::Color kError(0.87f, 0.27f, 0.24f, 1.0f);

// One server: a wide button whose label the selector fills with the server's name.
platform::GameObject* BuildServerButton() {
  platform::Button* button = ui::CreateButton("ServerButton", nullptr, {520.0f, 96.0f}, "server", kButton);
  if (auto* label = button->GetComponentInChildren<platform::Text>()) label->fontSize = 36;
  return button->gameObject();
}

void BuildServerSelection() {
  ui::EnsureEventSystem();
  platform::Canvas* canvas = content_layout::ScreenCanvas("ServerSelection Canvas");
  platform::Transform* root = canvas->transform();

  platform::Text* title = ui::CreateLabel("Title", root, {640.0f, 90.0f}, "Choose a server", 56);
  title->fontStyle = platform::FontStyle::Bold;
  title->alignment = platform::TextAnchor::MiddleCenter;
  title->color = kTitle;
  title->rectTransform()->SetAnchoredPosition({0.0f, 260.0f});

  // At 560 wide the panel leaves 20 on either side of a 520 wide server button. With 96 high
  // buttons and gaps of 24, three of them take 336 of its 440 height.
  platform::RectTransform* panel = ui::CreateRect("Servers", root, {560.0f, 440.0f});
  panel->SetAnchoredPosition({0.0f, -30.0f});
  auto* column = panel->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  column->spacing = 24.0f;
  column->childAlignment = platform::TextAnchor::UpperCenter;
  // Without forced expansion the buttons stay together under the top edge instead of being spread
  // over the panel's height.
  column->childForceExpandWidth = false;
  column->childForceExpandHeight = false;

  platform::Text* error = ui::CreateLabel("ErrorLabel", root, {640.0f, 70.0f}, "", 40);
  error->alignment = platform::TextAnchor::MiddleCenter;
  error->color = kError;
  error->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
  error->gameObject()->SetActive(false);

  auto* selector = platform::GameObject::Create("ServerSelector")->AddComponent<Player::ServerSelector>();
  // The name must be the one registered below, since the template is found by that string.
  selector->button = platform::Template("ServerButton");
  selector->parentPanel = panel;
  selector->errorLabel = error;
}

}  // namespace

void RegisterServerSelectionScene() {
  platform::Template::Register("ServerButton", BuildServerButton);
  platform::SceneManager::RegisterScene("ServerSelection", BuildServerSelection);
}

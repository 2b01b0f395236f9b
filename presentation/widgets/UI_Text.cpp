/*
 * Keeps the source text in _text and derives the shown string on each write, so a language change
 * can translate it afresh. The subscription made in Awake ends in OnDestroy, because its callback
 * captures this.
 */
#include "presentation/widgets/UI_Text.h"

#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"

void UI_Text::Awake() {
  BaseBehaviour::Awake();
  languageChange_ = TextPack::OnLanguageChange().Subscribe(
      this, [this](const std::optional<std::string>& language) { OnLanguageChange(language); });
  ApplyText();
}

void UI_Text::OnDestroy() {
  TextPack::OnLanguageChange().UnSubscribe(this, languageChange_);
  BaseBehaviour::OnDestroy();
}

void UI_Text::SetText(const std::string& text) {
  _text = text;
  ApplyText();
}

void UI_Text::SetColor(const platform::Color& color) {
  if (_components.empty()) return;
  if (platform::Text* first = _components.front().get()) first->color = color;
}

void UI_Text::ApplyText() {
  // One lookup serves all labels; with _localizable set, _text is a translation key.
  const std::string shown = _localizable ? The::localization().Get(_text) : _text;
  for (const auto& component : _components) {
    if (platform::Text* label = component.get()) label->text = shown;
  }
}

void UI_Text::OnLanguageChange(const std::optional<std::string>&) {
  ApplyText();
}

/*
 * Turns a key into label text and keeps it current through one subscription to language changes.
 * Awake translates only when a key is already set, Start does so in any case, and later enables
 * repeat it.
 */
#include "presentation/ui/UILocalize.h"

#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "platform/ui/Graphic.h"

namespace Engine {

UILocalize::~UILocalize() {
  // The subscribed callback holds `this`, so it must not outlive the object, even if OnDestroy
  // never ran.
  StopFollowing();
}

void UILocalize::SetValue(std::string_view value) {
  if (value.empty()) return;
  if (auto* label = GetComponent<platform::Text>()) label->text = std::string(value);
}

void UILocalize::OnLocalize() {
  // Following starts with the first translation too, so a localiser added to an inactive label (which
  // wakes only later) still follows language changes.
  Follow();
  if (key.empty()) {
    // Taken before SetValue replaces the text; afterwards the label would hold a translation, not
    // the key.
    if (const auto* label = GetComponent<platform::Text>()) key = label->text;
  }
  if (key.empty()) return;
  SetValue(The::localization().Get(key));
}

void UILocalize::Awake() {
  BaseBehaviour::Awake();
  Follow();
  if (!key.empty()) OnLocalize();
}

void UILocalize::Start() {
  BaseBehaviour::Start();
  mStarted = true;
  OnLocalize();
}

void UILocalize::OnEnable() {
  BaseBehaviour::OnEnable();
  // An enable before Start is left to Start.
  if (mStarted) OnLocalize();
}

void UILocalize::OnDestroy() {
  StopFollowing();
  BaseBehaviour::OnDestroy();
}

void UILocalize::Follow() {
  if (languageChange_) return;
  languageChange_ = TextPack::OnLanguageChange().Subscribe(this, [this](const std::optional<std::string>&) {
    if (!destroyed()) OnLocalize();
  });
}

void UILocalize::StopFollowing() {
  if (!languageChange_) return;
  TextPack::OnLanguageChange().UnSubscribe(this, languageChange_);
  languageChange_ = {};
}

}  // namespace Engine

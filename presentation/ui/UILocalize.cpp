#include "presentation/ui/UILocalize.h"

#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "platform/ui/Graphic.h"

UILocalize::~UILocalize() {
  StopFollowing();
}

void UILocalize::OnLocalize() {
  // Following starts with the first translation too, so a localiser added to an inactive label (which
  // wakes only later) still follows language changes.
  Follow();
  if (key.empty()) return;
  auto* label = GetComponent<platform::Text>();
  if (label == nullptr) return;
  label->text = The::localization().Get(key);
}

void UILocalize::Awake() {
  BaseBehaviour::Awake();
  Follow();
  if (!key.empty()) OnLocalize();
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

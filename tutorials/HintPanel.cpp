/*
 * Fades a hint label in and schedules its fade-out, with at most one pending fade-out at a time.
 */
#include "tutorials/HintPanel.h"

#include "foundation/utils/Utf16.h"
#include "presentation/ui/TweenColor.h"

platform::Text* HintPanel::Label() {
  if (uiLabelHint.get() == nullptr) uiLabelHint = GetComponent<platform::Text>();
  return uiLabelHint.get();
}

void HintPanel::ShowHint(const std::string& hint) {
  platform::Text* label = Label();
  if (label == nullptr) return;
  if (hint.empty()) {
    HideHint();
    return;
  }
  label->text = hint;
  Engine::TweenColor::Begin(label->gameObject(), kFadeInSeconds, platform::Color(1.0f, 1.0f, 1.0f, 1.0f));
  // A fade-out still waiting for the previous hint would otherwise cut this one short.
  StopAllCoroutines();
  label->gameObject()->SetActive(true);
  // The wait starts together with the fade-in: five characters give 5 * 0.17 = 0.85 s. Length
  // counts UTF-16 units.
  StartCoroutine(FadeOut(static_cast<float>(Utf16::Length(hint)) * textSpeed));
}

void HintPanel::HideHint() {
  StopAllCoroutines();
  StartCoroutine(FadeOut(textSpeed));
}

platform::Routine HintPanel::FadeOut(float wait) {
  co_await platform::WaitForSeconds(wait);
  if (platform::Text* label = Label())
    Engine::TweenColor::Begin(label->gameObject(), kFadeOutSeconds, platform::Color(1.0f, 1.0f, 1.0f, 0.0f));
}

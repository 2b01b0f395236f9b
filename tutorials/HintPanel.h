#pragma once
// The panel that shows a short hint or error text over the scene: the label fades in, stays for a time that
// grows with the text's length (0.17 s of game time per character) and fades out.

#include <string>

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Graphic.h"

class HintPanel : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(HintPanel)

  static constexpr float textSpeed = 0.17f;
  static constexpr float kFadeInSeconds = 0.8f;
  static constexpr float kFadeOutSeconds = 0.6f;

  // When not set, the text on the panel's own object (looked up on first use).
  platform::Ref<platform::Text> uiLabelHint;

  void ShowHint(const std::string& hint);
  void HideHint();

 private:
  platform::Text* Label();
  platform::Routine FadeOut(float wait);
};

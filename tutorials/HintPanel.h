#pragma once
// The panel that shows a short hint or error text over the scene. Stand-in: a label that shows the latest
// text at once and hides for an empty one; no timing or fading yet.

#include <string>

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

class HintPanel : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(HintPanel)

  platform::Ref<platform::Text> uiLabel;

  void ShowHint(const std::string& hint) {
    if (platform::Text* label = uiLabel.get()) {
      label->text = hint;
      label->gameObject()->SetActive(!hint.empty());
    }
  }
};

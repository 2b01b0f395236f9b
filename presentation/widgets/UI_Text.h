#pragma once
// Writes one text, translated when asked, to several labels, and writes it again when the language changes.

#include <string>
#include <vector>

#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/ui/Graphic.h"

class UI_Text : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UI_Text)

  std::string _text;
  std::vector<platform::Ref<platform::Text>> _components;
  bool _localizable = false;

  void SetText(const std::string& text);
  // Colours the first label only.
  void SetColor(const platform::Color& color);
  void ApplyText();
  void OnLanguageChange(const std::optional<std::string>& language);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Subscription languageChange_;
};

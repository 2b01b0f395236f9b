#pragma once
// Hint bubbles: one bubble at a time shows a translated text under the fade. A click on it or on the fade
// closes it, which raises "hint.close". A closed bubble lingers 0.01 s of game time before it is destroyed,
// and a hint asked for meanwhile takes it over.

#include <memory>
#include <string>

#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/ui/EventHandlers.h"
#include "tutorials/Tutorial.h"

namespace platform {
class Text;
}

namespace Tutorials {

class FocusTargetHint;

class Hint : public BaseBehaviour, public platform::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(Hint)

  platform::Ref<platform::Text> uiText;
  std::string text;
  bool deleting = false;

  void Init(const std::string& newText);
  const std::string& GetText() const { return text; }
  std::string ToString() const { return text; }
  // Raises "hint.close" and destroys the bubble 0.01 s later unless it is taken over first.
  void Remove();
  void OnPointerClick(platform::PointerEventData& eventData) override;

  static constexpr double kDestroyDelay = 0.01;
};

class HintManager : public SingletonBehaviour<HintManager> {
 public:
  ENGINE_TYPE_NAME(HintManager)
  static constexpr std::string_view kFullTypeName = "Tutorials.HintManager";

  struct Entry {
    platform::Ref<Hint> hint;
    std::shared_ptr<FocusTargetHint> focusTarget;
  };

  platform::Template templateHint;
  Entry entry;

  void AddHint(const TutorialCallId& cid, const std::string& text);
  void RemoveHint(Hint* hint);
  // The translation with every "%COMMANDER%" replaced by the local player's name.
  static std::string PreprocessText(const std::string& text);
};

}  // namespace Tutorials

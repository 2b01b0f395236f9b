#pragma once
// A popup that lists armies with a toggle each; its submit selects the armies whose toggles are on, in the
// order the options were added, and closes it.

#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "presentation/popups/GenericGuiPopup.h"

class AbstractCombatEntity;

namespace platform {
class Button;
class RectTransform;
class Toggle;
}  // namespace platform

namespace Skarde::Popups {

class PopupMultiSelection : public GenericGuiPopup {
 public:
  ENGINE_TYPE_NAME(PopupMultiSelection)
  static constexpr std::string_view kFullTypeName = "Skarde.Popups.PopupMultiSelection";

  platform::Ref<platform::Button> closeButton;
  platform::Ref<platform::Button> submitButton;
  platform::RectTransform* parentPanel = nullptr;
  platform::Template optionTemplate;  // root: a toggle with a text below it
  // Toggle -> the army it stands for, in the order the options were added.
  std::vector<std::pair<platform::Ref<platform::Toggle>, platform::Ref<AbstractCombatEntity>>> toggleArmyDict;

  void OnCloseButtonPress() { closePopup(); }
  void OnSubmitButtonPress();
  // One option per army, named by its presentation name.
  void SetData(const std::vector<AbstractCombatEntity*>& selectedArmies);
  void closePopup();

 protected:
  void Start() override;
};

}  // namespace Skarde::Popups

/*
 * Turns a list of armies into toggles and, on submit, selects the armies that are switched on.
 * SetData fills toggleArmyDict, which OnSubmitButtonPress later walks, and both the submit and the
 * close button end in closePopup, which destroys the popup's object.
 */
#include "city/PopupMultiSelection.h"
#include "platform/Text.h"

#include "city/combat/AbstractCombatEntity.h"
#include "city/CityGuiStates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"

namespace Skarde::Popups {

void PopupMultiSelection::Start() {
  GenericGuiPopup::Start();
  if (platform::Button* close = closeButton.get()) close->onClick.AddListener([this] { OnCloseButtonPress(); });
  if (platform::Button* submit = submitButton.get()) submit->onClick.AddListener([this] { OnSubmitButtonPress(); });
}

// With no toggle on, this only closes the popup. Pairs whose toggle or army has been destroyed in
// the meantime are skipped.
void PopupMultiSelection::OnSubmitButtonPress() {
  // Copied: a selection may close menus and change what the popup holds.
  const auto options = toggleArmyDict;
  for (const auto& [toggle, army] : options) {
    if (toggle.get() != nullptr && toggle->isOn() && army.get() != nullptr) GuiStateCityArmySelected::SelectArmy(army.get());
  }
  closePopup();
}

void PopupMultiSelection::closePopup() { platform::Object::Destroy(gameObject()); }

// Appends to the options already there, so a second call extends the list instead of replacing it.
// An option is recorded only once its toggle is found; a missing label merely leaves it without a
// name.
void PopupMultiSelection::SetData(const std::vector<AbstractCombatEntity*>& selectedArmies) {
  for (AbstractCombatEntity* army : selectedArmies) {
    if (army == nullptr) continue;
    platform::GameObject* option = platform::Object::Instantiate(optionTemplate, parentPanel);
    if (option == nullptr) continue;
    auto* toggle = option->GetComponentInChildren<platform::Toggle>(true);
    if (toggle == nullptr) continue;
    if (auto* label = toggle->gameObject()->GetComponentInChildren<platform::Text>(true)) label->text = platform::PlayerText(army->PresentationName());
    toggleArmyDict.emplace_back(toggle, army);
  }
}

}  // namespace Skarde::Popups

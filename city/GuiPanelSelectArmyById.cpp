/*
 * Stores an army id and a selection flag as panel values arrive, and applies them once, on
 * destruction, through the static army selection.
 */
#include "city/GuiPanelSelectArmyById.h"

#include <memory>

#include "city/CityGuiStates.h"
#include "data/models/ids/ModelIds.h"

void GuiPanelSelectArmyById::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  GuiPanel::SetValueToFieldImpl(value);
  if (!value || value->Type() != Engine::TovValueType::Object) return;
  const Engine::ITovObjectPtr object = value->Obj();
  // A key missing from the object leaves its field as it was, so a partial object changes just
  // what it names.
  if (!object) return;
  // Kept as 32 bits, as army ids are.
  if (object->ContainsKey("armyId")) id = static_cast<std::int32_t>(object->GetLong("armyId"));
  if (object->ContainsKey("isSelected")) isSelected = object->GetBoolean("isSelected");
}

void GuiPanelSelectArmyById::OnDestroy() {
  std::shared_ptr<ModelId> army = std::make_shared<CombatEntityArmyId>(id);
  if (isSelected) {
    GuiStateCityArmySelected::SelectArmy(army);
  } else {
    GuiStateCityArmySelected::DeselectArmy(army);
  }
  GuiPanel::OnDestroy();
}

#include "data/assets/SO_Debug.h"

#include "data/assets/AssetTables.h"

void SO_Debug::ReadFields(AssetReader& reader) {
  // The keys are the field names without the underscore, in declaration order.
  const struct {
    const char* key;
    bool SO_Debug::*field;
  } switches[] = {
      {"debugWebsocketManager", &SO_Debug::_debugWebsocketManager},
      {"debugNetworkSend", &SO_Debug::_debugNetworkSend},
      {"debugNetworkReceive", &SO_Debug::_debugNetworkReceive},
      {"debugPopupManager", &SO_Debug::_debugPopupManager},
      {"debugGuiStateCityDefault", &SO_Debug::_debugGuiStateCityDefault},
      {"debugGuiStateCityBuildingPlace", &SO_Debug::_debugGuiStateCityBuildingPlace},
      {"debugGuiStateCityArmySelected", &SO_Debug::_debugGuiStateCityArmySelected},
      {"debugGuiStateCityEnemyArmySelected", &SO_Debug::_debugGuiStateCityEnemyArmySelected},
      {"debugGuiStateCityTerraform", &SO_Debug::_debugGuiStateCityTerraform},
      {"debugTaskAdd", &SO_Debug::_debugTaskAdd},
      {"debugTaskDone", &SO_Debug::_debugTaskDone},
      {"debugCityGrid", &SO_Debug::_debugCityGrid},
      {"debugCityView", &SO_Debug::_debugCityView},
      {"debugCityResources", &SO_Debug::_debugCityResources},
      {"debugSelectionButtons", &SO_Debug::_debugSelectionButtons},
      {"debugJobButtons", &SO_Debug::_debugJobButtons},
      {"debugCombatUpdateModel", &SO_Debug::_debugCombatUpdateModel},
      {"overlayCityCell", &SO_Debug::_overlayCityCell},
      {"overlayCombatEntity", &SO_Debug::_overlayCombatEntity},
      {"overlayCombatEntities", &SO_Debug::_overlayCombatEntities},
      {"overlayEnvironment", &SO_Debug::_overlayEnvironment},
      {"overlayValleyCities", &SO_Debug::_overlayValleyCities},
      {"gizmosCityGrid", &SO_Debug::_gizmosCityGrid},
      {"gizmosCityGridInfo", &SO_Debug::_gizmosCityGridInfo},
      {"gizmosCombatEntityPosition", &SO_Debug::_gizmosCombatEntityPosition},
      {"gizmosCombatEntityPath", &SO_Debug::_gizmosCombatEntityPath},
  };
  for (const auto& s : switches) this->*s.field = reader.Bool(s.key, this->*s.field);
  _backgroundColor = reader.Color("backgroundColor", _backgroundColor);
  if (const auto* style = reader.json().FindValue("guiStyle")) {
    if (style->Type == Engine::JsonValueType::Object && style->Obj != nullptr) {
      AssetReader inner(reader.document() + ": guiStyle", *style->Obj);
      auto s = std::make_shared<platform::GUIStyle>();
      s->font = inner.Text("font").value_or("");
      s->fontSize = inner.Int("fontSize", s->fontSize);
      s->textColor = inner.Color("textColor", s->textColor);
      _gUIStyle = s;
    } else if (style->Type != Engine::JsonValueType::Null) {
      reader.Fail("guiStyle", "expected a text style object");
    }
  }
}

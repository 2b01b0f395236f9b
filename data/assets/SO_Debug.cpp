/*
 * Keeps one table of on/off switches in which stored keys and member pointers are paired, so that
 * reading a document and forcing a switch by name walk the same list. Forced values sit in a
 * process-wide list shared by all tables, apart from the tables themselves. Each table applies
 * that list on construction and again after its document is read, which is why a forced value
 * outlasts both the default and the stored one. A table that already exists takes up a new
 * override only at its next read.
 */
#include "data/assets/SO_Debug.h"

#include <string>
#include <utility>
#include <vector>

#include "data/assets/AssetTables.h"

namespace {

// Built on first use, so a call made during static initialisation still finds a live list.
std::vector<std::pair<std::string, bool>>& Overrides() {
  static std::vector<std::pair<std::string, bool>> overrides;
  return overrides;
}

}  // namespace

// The keys are the field names without the underscore, in declaration order.
std::span<const SO_Debug::Switch> SO_Debug::Switches() {
  // A switch without a row here is neither read from the document nor open to overrides. Static,
  // because the returned span only points at the array.
  static const Switch switches[] = {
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
      {"developerTools", &SO_Debug::_developerTools},
  };
  return switches;
}

SO_Debug::SO_Debug() { ApplyOverrides(); }

// The match is exact and case-sensitive. Setting one name twice keeps both entries; they are
// applied in order, so the later value wins.
bool SO_Debug::OverrideSwitch(std::string_view name, bool value) {
  for (const auto& s : Switches()) {
    if (name != s.key) continue;
    Overrides().emplace_back(s.key, value);
    return true;
  }
  return false;
}

// Tables that already took an override keep its value.
void SO_Debug::ClearOverrides() { Overrides().clear(); }

void SO_Debug::ApplyOverrides() {
  for (const auto& [name, value] : Overrides())
    for (const auto& s : Switches())
      if (name == s.key) this->*s.field = value;
}

void SO_Debug::ReadFields(AssetReader& reader) {
  for (const auto& s : Switches()) this->*s.field = reader.Bool(s.key, this->*s.field);
  _backgroundColor = reader.Color("backgroundColor", _backgroundColor);
  if (const auto* style = reader.json().FindValue("guiStyle")) {
    if (style->Type() == Engine::JsonValueType::Object && style->Obj() != nullptr) {
      AssetReader inner(reader.document() + ": guiStyle", *style->Obj());
      // A new style each time, so the fallbacks for size and colour come from GUIStyle and not
      // from a style read earlier.
      auto s = std::make_shared<platform::GUIStyle>();
      s->font = inner.Text("font").value_or("");
      s->fontSize = inner.Int("fontSize", s->fontSize);
      s->textColor = inner.Color("textColor", s->textColor);
      _gUIStyle = s;
    } else if (style->Type() != Engine::JsonValueType::Null) {
      reader.Fail("guiStyle", "expected a text style object");
    }
  }
  // Must come last: the loop above has just overwritten the switches. With debugCityGrid forced to
  // true and stored as false, this restores true.
  ApplyOverrides();
}

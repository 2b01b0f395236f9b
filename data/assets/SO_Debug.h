#pragma once
// The developer switches: which subsystems write debug logs and which on-screen overlays are drawn. Reached
// as AppService::Debug(). A fresh table has the web socket, network-send and network-receive logs on; the
// stored document replaces any of the defaults.

#include <memory>
#include <span>
#include <string_view>

#include "data/assets/SO_Base.h"
#include "platform/math/Color.h"
#include "platform/ui/GUIStyle.h"

class SO_Debug : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Debug)

  SO_Debug();

  // A switch set at start-up (`--debug NAME[=true|false]`), over the defaults and the stored document of every
  // table made or read from now on. False for a name that is no switch of the table.
  static bool OverrideSwitch(std::string_view name, bool value);
  static void ClearOverrides();

  bool debugWebsocketManager() const { return _debugWebsocketManager; }
  bool debugNetworkSend() const { return _debugNetworkSend; }
  bool debugNetworkReceive() const { return _debugNetworkReceive; }
  bool debugPopupManager() const { return _debugPopupManager; }
  bool debugGuiStateCityDefault() const { return _debugGuiStateCityDefault; }
  bool debugGuiStateCityBuildingPlace() const { return _debugGuiStateCityBuildingPlace; }
  bool debugGuiStateCityArmySelected() const { return _debugGuiStateCityArmySelected; }
  bool debugGuiStateCityEnemyArmySelected() const { return _debugGuiStateCityEnemyArmySelected; }
  bool debugGuiStateCityTerraform() const { return _debugGuiStateCityTerraform; }
  bool debugTaskAdd() const { return _debugTaskAdd; }
  bool debugTaskDone() const { return _debugTaskDone; }
  bool debugCityGrid() const { return _debugCityGrid; }
  bool debugCityView() const { return _debugCityView; }
  bool debugCityResources() const { return _debugCityResources; }
  bool debugSelectionButtons() const { return _debugSelectionButtons; }
  bool debugJobButtons() const { return _debugJobButtons; }
  bool debugCombatUpdateModel() const { return _debugCombatUpdateModel; }
  bool overlayCityCell() const { return _overlayCityCell; }
  bool overlayCombatEntity() const { return _overlayCombatEntity; }
  bool overlayCombatEntities() const { return _overlayCombatEntities; }
  bool overlayEnvironment() const { return _overlayEnvironment; }
  bool overlayValleyCities() const { return _overlayValleyCities; }
  bool gizmosCityGrid() const { return _gizmosCityGrid; }
  bool gizmosCityGridInfo() const { return _gizmosCityGridInfo; }
  bool gizmosCombatEntityPosition() const { return _gizmosCombatEntityPosition; }
  bool gizmosCombatEntityPath() const { return _gizmosCombatEntityPath; }
  // The admin panel, its requests and the frame-time and building labels: off unless a developer turns it on.
  bool developerTools() const { return _developerTools; }
  const platform::Color& backgroundColor() const { return _backgroundColor; }
  const std::shared_ptr<platform::GUIStyle>& guiStyle() const { return _gUIStyle; }

  void ReadFields(AssetReader& reader) override;

 private:
  bool _debugWebsocketManager = true;
  bool _debugNetworkSend = true;
  bool _debugNetworkReceive = true;
  bool _debugPopupManager = false;
  bool _debugGuiStateCityDefault = false;
  bool _debugGuiStateCityBuildingPlace = false;
  bool _debugGuiStateCityArmySelected = false;
  bool _debugGuiStateCityEnemyArmySelected = false;
  bool _debugGuiStateCityTerraform = false;
  bool _debugTaskAdd = false;
  bool _debugTaskDone = false;
  bool _debugCityGrid = false;
  bool _debugCityView = false;
  bool _debugCityResources = false;
  bool _debugSelectionButtons = false;
  bool _debugJobButtons = false;
  bool _debugCombatUpdateModel = false;
  bool _overlayCityCell = false;
  bool _overlayCombatEntity = false;
  bool _overlayCombatEntities = false;
  bool _overlayEnvironment = false;
  bool _overlayValleyCities = false;
  bool _gizmosCityGrid = false;
  bool _gizmosCityGridInfo = false;
  bool _gizmosCombatEntityPosition = false;
  bool _gizmosCombatEntityPath = false;
  bool _developerTools = false;

  struct Switch {
    const char* key;
    bool SO_Debug::*field;
  };
  static std::span<const Switch> Switches();
  void ApplyOverrides();
  platform::Color _backgroundColor{0.0f, 0.0f, 0.0f, 0.6f};
  std::shared_ptr<platform::GUIStyle> _gUIStyle;
};

#pragma once
// The in-game admin window: elements of input fields, dropdowns and buttons, each button sending one admin
// command (AdminRequests.h) through AdminTools::Send, prefilled from the signed-in player and the city on
// screen. Only the entity dump shows an answer. The City scene carries the panel only while the developer
// switch is on; nothing opens it from code.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/models/MapPosition.h"
#include "data/models/ResourceKind.h"
#include "foundation/core/BaseBehaviour.h"
#include "foundation/utils/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "presentation/widgets/UI_Group.h"

class ResponsiveRequest;
class WWWRequest;

// Game keys are ignored while the panel is up.
class UI_Panel_Admin : public UI_Panel {
 public:
  ENGINE_TYPE_NAME(UI_Panel_Admin)

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool locked_ = false;
};

class UI_Panel_Admin_Element : public BaseBehaviour {
 public:
  platform::Ref<platform::Button> _buttonSubmit;

  virtual void Submit() = 0;

  // The signed-in player's name; empty without one.
  static std::string getCurrentCommander();
  // The world-map position of the city on screen; none unless the city view is current.
  static std::shared_ptr<MapPosition> getCurrentCity();

  // Every value of the enumeration in ascending order of value: its name to the value. Only enumerations
  // with a names table are accepted, at compile time.
  template <class T>
  static std::map<std::string, int> ConvertEnumToDictionary() {
    static_assert(Engine::NamedEnum<T>, "ConvertEnumToDictionary needs an enumeration with a names table");
    std::map<std::string, int> byName;
    for (const auto& entry : Engine::EnumEntries<T>()) byName.emplace(std::string(entry.name), static_cast<int>(entry.value));
    return byName;
  }
  // One option per value, in ascending order of value, showing the name.
  template <class T>
  static std::vector<platform::Dropdown::OptionData> GetDropdownFromEnum() {
    static_assert(Engine::NamedEnum<T>, "GetDropdownFromEnum needs an enumeration with a names table");
    std::vector<std::pair<int, std::string>> ordered;
    for (const auto& [name, value] : ConvertEnumToDictionary<T>()) ordered.emplace_back(value, name);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<platform::Dropdown::OptionData> options;
    for (auto& [value, name] : ordered) options.push_back({std::move(name), nullptr});
    return options;
  }

  // A whole number with optional blanks around it and an optional sign; otherwise the log line
  // "<element>: '<text>' is not an integer" and none.
  template <class T>
  std::optional<T> Integer(std::string_view text) const;
  // "x:y" as a position; not exactly two pieces gives none (the command then carries no position), a piece
  // that is no integer logs like Integer and fails the whole action.
  struct Coordinates {
    bool ok = true;
    std::shared_ptr<MapPosition> position;
  };
  Coordinates Parse(std::string_view text) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Calls the action on every click while this element lives.
  void Listen(const platform::Ref<platform::Button>& button, std::function<void()> action);
  static std::string TextOf(const platform::Ref<platform::InputField>& field);
  static void SetText(const platform::Ref<platform::InputField>& field, const std::string& text);

 private:
  std::vector<std::pair<platform::Ref<platform::Button>, int>> listeners_;
};

class UI_Panel_Admin_Element_City_Actions : public UI_Panel_Admin_Element {
 public:
  ENGINE_TYPE_NAME(UI_Panel_Admin_Element_City_Actions)

  platform::Ref<platform::InputField> _inputCommanderLogin;
  platform::Ref<platform::InputField> _coords;
  platform::Ref<platform::InputField> _source;
  platform::Ref<platform::InputField> _destination;
  platform::Ref<platform::Button> _takeover;
  platform::Ref<platform::Button> _maximize;

  void Submit() override;
  void Takeover();
  void Maximize();

 protected:
  void Awake() override;
};

class UI_Panel_Admin_Element_Commander_Actions : public UI_Panel_Admin_Element {
 public:
  ENGINE_TYPE_NAME(UI_Panel_Admin_Element_Commander_Actions)

  platform::Ref<platform::InputField> _login;
  platform::Ref<platform::InputField> _amount;
  platform::Ref<platform::InputField> _sudoLogin;
  platform::Ref<platform::Button> _addDiamonds;
  platform::Ref<platform::Button> _addLevelBuildings;
  platform::Ref<platform::Button> _sudo;

  void Submit() override;

 protected:
  void Awake() override;

 private:
  void GrantWealth(ResourceKind kind);
};

class UI_Panel_Admin_Element_Resources : public UI_Panel_Admin_Element {
 public:
  ENGINE_TYPE_NAME(UI_Panel_Admin_Element_Resources)

  platform::Ref<platform::Dropdown> _dropdownResourceKind;
  platform::Ref<platform::Button> _add10Button;
  platform::Ref<platform::Button> _add100Button;
  platform::Ref<platform::Button> _add1000Button;
  platform::Ref<platform::Button> _add10000Button;
  platform::Ref<platform::Button> _clearButton;

  void Submit() override;
  // The kind the dropdown's caption names; GOLD for an empty caption or no kind's name.
  ResourceKind SelectedKind() const;

 protected:
  void Awake() override;

 private:
  void Grant(std::int32_t amount);
};

class UI_Panel_Admin_Element_SpawnArmy : public UI_Panel_Admin_Element {
 public:
  ENGINE_TYPE_NAME(UI_Panel_Admin_Element_SpawnArmy)

  platform::Ref<platform::Dropdown> _troopsType;
  platform::Ref<platform::Dropdown> _agression;
  platform::Ref<platform::InputField> _troopCount;
  platform::Ref<platform::InputField> _inputCommanderLogin;
  platform::Ref<platform::InputField> _inputCityId;
  platform::Ref<platform::InputField> _inputPositionX;
  platform::Ref<platform::InputField> _inputPositionY;

  void Submit() override;
  // The troop types of the setup, sorted by type ignoring case; the first chosen.
  static void GenerateTroopTypesDropdown(platform::Dropdown& dropdown);
  // A random cell within 3 of the centre of the city on screen; nothing without a city view.
  void GenerateRandomPosition();

 protected:
  void Awake() override;
  void OnEnable() override;
};

class UI_Panel_Admin_Element_SpawnTestArmies : public UI_Panel_Admin_Element {
 public:
  ENGINE_TYPE_NAME(UI_Panel_Admin_Element_SpawnTestArmies)

  platform::Ref<platform::InputField> _commanders;
  platform::Ref<platform::Button> _buttonSpawnBuildings;
  platform::Ref<platform::Button> _buttonAddCity;

  void Submit() override;

 protected:
  void Awake() override;
};

class UI_Panel_Admin_Element_System_Actions : public UI_Panel_Admin_Element {
 public:
  ENGINE_TYPE_NAME(UI_Panel_Admin_Element_System_Actions)

  platform::Ref<platform::Button> _disableSnapshots;
  platform::Ref<platform::Button> _enableSnapshots;
  platform::Ref<platform::Button> _makeAlly;
  platform::Ref<platform::Button> _combatTest;
  platform::Ref<platform::InputField> _entityRef;
  platform::Ref<UI_Panel> _dumpHolder;
  platform::Ref<platform::RectTransform> _content;

  void Submit() override;
  void DumpEntity();
  // Opens the dump view and shows the answer's text line by line, replacing an earlier dump's lines.
  void ShowEntityDump(ResponsiveRequest& request, const WWWRequest& exchange);

 protected:
  void Awake() override;
};

// A troop-type dropdown filled from the setup on creation.
class GuiTroopsType : public platform::Component {
 public:
  platform::Ref<platform::Dropdown> dropdown;

 protected:
  void Awake() override;
};

#pragma once
// The controls of the army formation panel that act on the selected armies: the two stance buttons, which
// show the selection's aggression or range and ask the server to change it; the options button; the
// button that deselects every army; and the slot button that opens the unit choice for a formation row.
//
// "The selected armies" are the selected army views (group views never) in the order of the city combat
// controller's registry, not in the order they were selected.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/wire/Wire.h"
#include "foundation/events/EventListener.h"
#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"
#include "presentation/buttons/ButtonListener.h"
#include "presentation/gui/GuiField.h"

class AbstractCombatEntity;
class CityCombatEntityArmy;

namespace platform {
class Image;
class Sprite;
}  // namespace platform

// The selected army views of the shown city in registry order; empty outside the city.
std::vector<CityCombatEntityArmy*> SelectedArmiesInRegistryOrder();

// One of the two stance buttons: it shows the selection's common value (or "mixed") and sends the
// selection's army numbers. It watches exactly the selected armies' change events; every connection is
// dropped when the button goes.
class ButtonChangeArmyStance : public ButtonListener {
 public:
  platform::Ref<platform::Image> _icon;  // may be none

  // Joins the selection event of every view and refreshes. Called by the formation panel as it starts.
  void Initialize();
  void Refresh();
  void OnButtonClick() override;

  // The watched army views, for tests.
  std::size_t WatchedCount() const { return watched_.size(); }

 protected:
  // The stance this button stands for.
  virtual std::string ValueOf(const CityCombatEntityArmy& army) const = 0;
  virtual std::shared_ptr<const platform::Sprite> IconOf(const std::string& value) const = 0;
  virtual EventListener<AbstractCombatEntity*, std::string>& ChangeEventOf(CityCombatEntityArmy& army) const = 0;
  virtual std::string ChangedLog() const = 0;    // {0} the army's name, {1} the value
  virtual std::string RequestLog() const = 0;    // {0} the number of armies
  virtual void Send(Wire::List<std::int64_t> ids) const = 0;

  void OnDestroy() override;

 private:
  struct Watch {
    platform::Ref<CityCombatEntityArmy> army;
    Subscription subscription;
  };
  void OnEntitySelection(AbstractCombatEntity* entity, bool selected);
  void WatchArmy(CityCombatEntityArmy* army);
  void UnwatchArmy(const AbstractCombatEntity* army);
  void UnwatchAll();

  Subscription selection_;
  bool initialized_ = false;
  std::vector<Watch> watched_;
};

class ButtonChangeArmyAggression : public ButtonChangeArmyStance {
 public:
  ENGINE_TYPE_NAME(ButtonChangeArmyAggression)
  std::string GetButtonId() override { return "ChangeArmyAggression"; }

 protected:
  std::string ValueOf(const CityCombatEntityArmy& army) const override;
  std::shared_ptr<const platform::Sprite> IconOf(const std::string& value) const override;
  EventListener<AbstractCombatEntity*, std::string>& ChangeEventOf(CityCombatEntityArmy& army) const override;
  std::string ChangedLog() const override { return "Army '{0}' aggression changed to '{1}'"; }
  std::string RequestLog() const override { return "Requesting army change aggression for {0} armies"; }
  void Send(Wire::List<std::int64_t> ids) const override;
};

class ButtonChangeArmyRange : public ButtonChangeArmyStance {
 public:
  ENGINE_TYPE_NAME(ButtonChangeArmyRange)
  std::string GetButtonId() override { return "ChangeArmyRange"; }

 protected:
  std::string ValueOf(const CityCombatEntityArmy& army) const override;
  std::shared_ptr<const platform::Sprite> IconOf(const std::string& value) const override;
  EventListener<AbstractCombatEntity*, std::string>& ChangeEventOf(CityCombatEntityArmy& army) const override;
  std::string ChangedLog() const override { return "Army '{0}' range changed to '{1}'"; }
  std::string RequestLog() const override { return "Requesting army change range for {0} armies"; }
  void Send(Wire::List<std::int64_t> ids) const override;
};

// Asks the server for the options of the armies of the city's current army context.
class ButtonArmyOptions : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(ButtonArmyOptions)
  std::string GetButtonId() override { return "ArmyOptions"; }
  void OnButtonClick() override;
};

class ButtonDeselectAllArmies : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(ButtonDeselectAllArmies)
  std::string GetButtonId() override { return "DeselectAllArmies"; }
  void OnButtonClick() override;
};

// A data-bound formation row number; a click opens the unit choice for that row. It raises no signal.
class ButtonShowFormationPopup : public GuiField, public platform::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(ButtonShowFormationPopup)

  std::int32_t slot = 0;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

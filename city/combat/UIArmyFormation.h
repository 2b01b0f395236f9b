#pragma once
// The formation panel of the city: row by row, the units the selected armies stand in each formation row,
// the two stance buttons, and the unit choice for a row (PopupSelectUnitForSlot), which sends the chosen
// unit kind and row to the server. UIFormationUnit is the row element of the panel and of the popup;
// GuiFieldUnitRow is a data-bound label showing a row number as a Roman numeral.
//
// Army views offer themselves to the panel as they initialise; the panel follows their selection, unit and
// formation events. It hides itself when it starts; the city screen's sliding group shows it again. Views
// are held as Refs: a destroyed view counts as absent.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/events/EventListener.h"
#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/ui/EventHandlers.h"
#include "presentation/gui/GuiField.h"
#include "presentation/gui/GuiPanel.h"
#include "presentation/popups/GenericGuiPopup.h"

class AbstractCombatEntity;
class ButtonChangeArmyAggression;
class ButtonChangeArmyRange;
class CityCombatEntityArmy;
class FormationModel;
class RequestFormationUnit;

namespace platform {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

// The Roman numeral of a row number counted from 1; "?" where there is none (below 1 or from 4000).
std::string FormationRowNumeral(std::int64_t number);

// Unit key -> count, in the order the keys were first met.
using FormationUnitCounts = std::vector<std::pair<std::string, std::int64_t>>;

class UIFormationUnit : public GuiPanel, public platform::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(UIFormationUnit)

  using Action = std::function<void(std::int32_t row, const std::string& key)>;

  platform::Ref<platform::Image> _iconUnit;
  platform::Ref<platform::RectTransform> _textContainer;  // may be none
  platform::Ref<platform::Text> _textAmount;
  platform::Ref<platform::GameObject> _slotContainer;  // may be none
  platform::Ref<platform::Text> _textSlot;             // may be none
  std::int32_t row = 0;
  std::string key;
  Action action;

  void SetRow(std::int32_t value);
  void SetUnit(const std::string& unitKey, std::int64_t amount);
  // A row's summary: one kind shows its small icon and count, several the small "unknown" icon and the sum.
  void SetUnits(const FormationUnitCounts& units);
  // The rows a unit kind stands in, in the order they were met; -1 first hides the marker.
  void SetRows(const std::vector<std::int32_t>& rows);
  void SetAction(Action callback) { action = std::move(callback); }

  // An object value: "slot", then "key" and "amount", then the panel's own fields.
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

class PopupSelectUnitForSlot : public GenericGuiPopup {
 public:
  ENGINE_TYPE_NAME(PopupSelectUnitForSlot)

  struct UnitRowInfo {
    std::int32_t count = 0;
    std::vector<std::int32_t> rows;  // a set, in insertion order
  };

  platform::Ref<platform::RectTransform> _selectionContent;
  platform::Template _elementTemplate;  // root: UIFormationUnit
  std::int32_t selectedSlot = 0;
  std::string selectedUnitKey;
  std::vector<platform::Ref<AbstractCombatEntity>> selectedArmies;

  void SetData(const std::vector<AbstractCombatEntity*>& armies, std::int32_t slot);
  // Sends the chosen kind for the popup's own slot (the row passed in is not used) and closes.
  void SelectUnitForSlot(std::int32_t slot, const std::string& unitKey);
  std::shared_ptr<RequestFormationUnit> GetRequest() const;
};

class UIArmyFormation : public SingletonBehaviour<UIArmyFormation> {
 public:
  ENGINE_TYPE_NAME(UIArmyFormation)

  platform::Ref<platform::Text> _amountText;
  platform::Ref<platform::RectTransform> _infoContent;
  platform::Ref<ButtonChangeArmyRange> changeRangeButton;
  platform::Ref<ButtonChangeArmyAggression> changeAggressionButton;
  std::vector<platform::Ref<AbstractCombatEntity>> selectedArmies;
  std::int32_t selectedSlot = 0;

  // Called by every army view as it initialises: the panel of the scene follows its events.
  static void RegisterArmy(CityCombatEntityArmy* army);
  void Register(CityCombatEntityArmy* army);

  void SelectSlot(std::int32_t slot, const std::string& key);
  void UpdateInfoData();
  FormationUnitCounts CollectUnitsByRow(std::int32_t row) const;

  // The formation registered for the army's formation id; none without one.
  static std::shared_ptr<FormationModel> FormationOf(const AbstractCombatEntity& army);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnSelectionChanged(AbstractCombatEntity* view, bool selected);
  // The live views only.
  std::vector<AbstractCombatEntity*> LiveSelection();

  struct Registered {
    platform::Ref<CityCombatEntityArmy> army;
    Subscription selection;
    Subscription formation;
    Subscription units;
  };
  std::vector<Registered> registered_;
  // Where each army's entry is; an address whose entry reads absent was a destroyed army's.
  std::unordered_map<const CityCombatEntityArmy*, std::size_t> byArmy_;
  static constexpr std::size_t kFirstSweep = 64;
  std::size_t sweepAt_ = kFirstSweep;
};

// A row number as a Roman numeral: an integer or null value is one row (-1 shows "?"), an array of flags
// marks rows by position.
class GuiFieldUnitRow : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldUnitRow)

  platform::Ref<platform::Text> row;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
};

#pragma once
// The army popups' parts: the modify popup, in which the units of an army are moved between a source and a
// destination list with a slider, page by page (ArmyModifyPanel, its unit elements and their indexers, the
// heroes/units switch), the army amount slider, and a list filtered by a typed name. All of them are
// filled from the popup's JSON by key and give their values back on submit.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/events/EventListener.h"
#include "foundation/json/OrderedMap.h"
#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/GuiListIndexer.h"
#include "presentation/gui/GuiPanel.h"
#include "presentation/widgets/UITabs.h"

class ArmyModifyPanel;

// One unit kind of the modify popup's lists: {"name", "amount"} in and out; a click selects the kind.
class GuiPanelUnitForSelection : public GuiField, public IGuiFieldEditable, public platform::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(GuiPanelUnitForSelection)

  platform::Ref<platform::Text> _amountText;
  platform::Ref<platform::Image> _unitIcon;
  platform::Ref<platform::GameObject> _selection;
  // The popup that owns the element; the nearest one above it when unset.
  platform::Ref<ArmyModifyPanel> _manager;
  Engine::ITovValuePtr _value;
  std::string _unitKey;
  std::int32_t _amount = 0;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  Engine::ITovValuePtr GetValueFromField() override;
  void SetAmount(std::int32_t amount);
  void SetSelected(bool selected);
  void OnPointerClick(platform::PointerEventData& eventData) override;

  ArmyModifyPanel* manager();
};

// Finds a unit element of a list by the "name" of its element.
class GuiListIndexerArmy : public GuiListIndexerAbstract<std::string, GuiPanelUnitForSelection> {
 public:
  ENGINE_TYPE_NAME(GuiListIndexerArmy)

 protected:
  std::string GetKey(int index, const Engine::ITovValuePtr& value) override;
};

class ArmyModifyPanel : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(ArmyModifyPanel)

  static constexpr int kLastPage = 2;

  platform::Ref<UITabs> _tabs;
  platform::Ref<platform::Button> _prevTabButton;
  platform::Ref<platform::Button> _nextTabButton;
  platform::Ref<platform::Button> _finishButton;
  platform::Ref<platform::Button> _cancelSelectionButton;
  platform::Ref<platform::Slider> _unitsSlider;
  platform::Ref<platform::Image> _sliderIcon;
  platform::Ref<GuiListIndexerArmy> _sourceUnitsIndexer;
  platform::Ref<GuiListIndexerArmy> _destUnitsIndexer;

  // Per unit kind, in the order the kinds were read; none before the first filling with "units".
  std::optional<Engine::OrderedMap<std::int32_t>> selectedUnits;
  std::optional<Engine::OrderedMap<std::int32_t>> maxUnits;
  platform::Ref<GuiPanelUnitForSelection> selectedSourceUnitObject;
  platform::Ref<GuiPanelUnitForSelection> selectedDestinationUnitObject;
  std::optional<std::string> selectedUnit;

  // "units" [{"name", "totalAmount", "amount"}] becomes "sourceUnits" (total - amount) and "destUnits"
  // (amount), in the value's own form.
  Engine::ITovValuePtr TransformValue(const Engine::ITovValuePtr& value) override;
  // The fields' object plus "units": [{"name", "amount"}] in the order the kinds were read.
  Engine::ITovObjectPtr GetObjectFromField() override;

  void OnUnitSelected(const std::string& unitKey);
  void TabChanged(int page);
  void GoBack();
  void GoToNext();
  void OnSliderChanged(float value);
  static Engine::ITovObjectPtr BuildTroop(const Engine::ITovFactory& factory, const std::string& key,
                                          std::int32_t amount);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Unhook();

  platform::Ref<platform::Button> hookedPrev_;
  platform::Ref<platform::Button> hookedNext_;
  platform::Ref<platform::Slider> hookedSlider_;
  platform::Ref<UITabs> hookedTabs_;
  int prevListener_ = 0;
  int nextListener_ = 0;
  int sliderListener_ = 0;
  Subscription tabSubscription_;
};

// Two views of the modify popup: A the heroes, B the units.
class UI_Template_ModifyArmy : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(UI_Template_ModifyArmy)

  platform::Ref<platform::GameObject> _heroesView;
  platform::Ref<platform::GameObject> _unitsView;
  platform::Ref<platform::Button> _buttonToA;
  platform::Ref<platform::Button> _buttonToB;

  void OnButton_ToA();
  void OnButton_ToB();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> hookedA_;
  platform::Ref<platform::Button> hookedB_;
  int aListener_ = 0;
  int bListener_ = 0;
};

// An amount slider: {"min", "max", "current"} sets it; it shows the amount taken and the amount left, and
// gives {"current", "min", "max"} back.
class GuiArmySlider : public GuiField, public IGuiFieldEditable {
 public:
  ENGINE_TYPE_NAME(GuiArmySlider)

  platform::Ref<platform::Text> textTaken;
  platform::Ref<platform::Text> textLeft;
  // The slider of the field's own object when unset.
  platform::Ref<platform::Slider> _slider;

  void Init(GuiContainer* parent) override;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  Engine::ITovValuePtr GetValueFromField() override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  void OnSliderChanged(float value);

  platform::Slider* slider();

 protected:
  void OnDestroy() override;

 private:
  platform::Ref<platform::Slider> hookedSlider_;
  int sliderListener_ = 0;
};

// A list that shows only the elements whose "name" contains the typed filter, in any case.
class GuiListExitCityFilter : public GuiList {
 public:
  ENGINE_TYPE_NAME(GuiListExitCityFilter)

  platform::Ref<platform::InputField> filter;
  Engine::ITovValuePtr rawList;
  std::optional<std::string> filterString;

  Engine::ITovValuePtr TransformValue(const Engine::ITovValuePtr& value) override;
  void OnEditEnd(const std::string& text);
  // The elements of rawList the filter lets through, as a new array of the binary value form.
  Engine::ITovValuePtr Filtered() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::InputField> hookedFilter_;
  int filterListener_ = 0;
};

#pragma once
// The city screen's resource widgets: a counter of one kind (amount, storage bar, income, a gain label and a
// punch of the icon on each change) and an income label. Both follow the kind's channels of the event hub
// from creation to destruction. Every reference is optional: what is not set is not shown.

#include <cstdint>
#include <memory>
#include <optional>

#include "data/events/EventManager.h"
#include "data/models/ResourceKind.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Template.h"
#include "platform/ui/Graphic.h"

class SO_String;
class UI_Progress;

class UICityResource : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UICityResource)

  ResourceKind _type = ResourceKind::GOLD;
  platform::Ref<platform::Text> _textCurrent;
  platform::Ref<platform::Text> _textIncome;
  platform::Ref<platform::Image> _icon;
  platform::Ref<UI_Progress> _progress;
  platform::Template _templateChanged;  // a gain label: carries a UI_ResourceChanged
  bool isSet = false;

  ResourceKind type() const { return _type; }
  // The current amount, 0 without one; the maximum, -1 without one.
  std::int32_t Current() const;
  std::int32_t Maximum() const;

  void CurrentChanged(const std::shared_ptr<EventManager::CityResourceEvent>& e);
  void MaximumChanged(const std::shared_ptr<EventManager::CityResourceEvent>& e);
  void IncomeChanged(const std::shared_ptr<EventManager::CityResourceEvent>& e);
  // The bar's share is cur / max, 0 without a positive maximum; then the amount text.
  void SetProgress(std::int32_t cur, std::int32_t max);
  void ShowCurrentValue();
  void LoadIcon();

  // How often the icon was punched (every change but the first).
  int punches() const { return punches_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Stand-in for the scale punch of the icon (0.27 on every axis over 1.35 s): counts it.
  void PunchIcon();

  std::optional<ResourceKind> subscribed_;
  int punches_ = 0;
};

class UICityResourceIncome : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UICityResourceIncome)

  ResourceKind _type = ResourceKind::GOLD;
  platform::Ref<platform::Text> _text;
  std::shared_ptr<SO_String> _format;  // "{0}" is the currency text of the income

  void IncomeChanged(const std::shared_ptr<EventManager::CityResourceEvent>& e);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::optional<ResourceKind> subscribed_;
};

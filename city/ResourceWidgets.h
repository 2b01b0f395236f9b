#pragma once
// Widgets that show resources: the list of requirement rows under a buy or hire control (UI_ResourceList),
// a text that shows an amount (UI_ResourceChanged), and a text that follows the current amount of one kind
// by itself (UiResourceListener).

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/events/EventManager.h"
#include "data/models/ResRequirements.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"


// One row per shown requirement, each amount times the quantity typed in the amount field. Rows under the
// content holder are reused in order, new ones are made from the template, and rows left over are hidden,
// so refreshing at every keystroke makes no new rows.
class UI_ResourceList : public platform::Component {
 public:
  using Requirements = std::vector<std::shared_ptr<ResourceRequirementModel>>;

  platform::Ref<platform::RectTransform> _content;
  platform::Template _template;  // a row: carries a GuiPanelResourceRequirement
  platform::Ref<platform::InputField> _amount;
  int intAmount = 1;
  Requirements _requirements;
  std::optional<Requirements> missingRequirements;
  std::optional<std::set<RequirementType>> _hideRes;

  const std::optional<std::set<RequirementType>>& HideResourcesOfType() const { return _hideRes; }
  void SetHideResourcesOfType(std::optional<std::set<RequirementType>> hidden) { _hideRes = std::move(hidden); }
  // Keeps copies: later changes of the caller's requirements do not reach the list.
  void SetResources(const Requirements& requirements);
  void SetMissingResources(Requirements missing) { missingRequirements = std::move(missing); }
  void Refresh();
  // A text that is not an integer multiplies by 0.
  void AmountChanged(const std::string& text);
  bool CanPurchase() const;
  // The server's entry for the requirement rules; a resource it does not name is missing when the
  // player's amount does not cover it. Without a missing list nothing is missing.
  bool isMissingRequirement(const ResourceRequirementModel& requirement) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::InputField> hookedAmount_;
  int amountListener_ = 0;
};

class UI_ResourceChanged : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UI_ResourceChanged)
  platform::Ref<platform::Text> _text;
  void SetResource(const std::string& text);
  // The amount as a currency text.
  void SetResource(int amount);
};

class UiResourceListener : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UiResourceListener)
  ResourceKind Kind = ResourceKind::GOLD;
  platform::Ref<platform::Text> label;
  void ResourceChanged(const std::shared_ptr<EventManager::CityResourceEvent>& event);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::optional<ResourceKind> subscribed_;
};

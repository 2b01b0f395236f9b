/*
 * Shows resource costs and amounts as text and rows. In UI_ResourceList the amount field drives
 * everything: its text becomes intAmount, and Refresh multiplies the stored requirements by it and
 * fills the rows, whose panels CanPurchase later asks. UiResourceListener needs no caller after
 * Awake: it reads the current amount once and then follows the events of its kind.
 */
#include "city/ResourceWidgets.h"

#include <algorithm>
#include <limits>

#include "city/ResourceManager.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/render/RectTransform.h"
#include "presentation/gui/GuiFieldValues.h"
#include "presentation/gui/GuiPanelRequirements.h"

namespace {

// The panel may sit on the row's root or somewhere below it; the root is tried first.
GuiPanelResourceRequirement* RowPanel(platform::GameObject* row) {
  if (auto* own = row->GetComponent<GuiPanelResourceRequirement>()) return own;
  return row->GetComponentInChildren<GuiPanelResourceRequirement>(true);
}

// Multiplies in 64 bits and clamps: 1000000 times 5000 is 5000000000, which becomes 2147483647 and
// does not wrap to a wrong cost.
std::int32_t Multiplied(std::int32_t amount, int factor) {
  const std::int64_t product = static_cast<std::int64_t>(amount) * factor;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(product, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// ---- UI_ResourceList ----

void UI_ResourceList::Awake() {
  platform::InputField* amount = _amount.get();
  // Without an amount field intAmount keeps its value, 1 by default, and the caller has to call
  // Refresh itself.
  if (amount == nullptr) return;
  // Remembers which field was hooked, so OnDestroy removes the listener from that one even if
  // _amount has been changed since. The listener captures this and must not outlive the list.
  hookedAmount_ = amount;
  amountListener_ = amount->onValueChanged.AddListener([this](const std::string& text) { AmountChanged(text); });
  AmountChanged(amount->text());
}

void UI_ResourceList::OnDestroy() {
  if (platform::InputField* amount = hookedAmount_.get()) amount->onValueChanged.RemoveListener(amountListener_);
  hookedAmount_ = nullptr;
}

// Does not redraw: the rows follow at the next Refresh. Null entries are kept and skipped there.
void UI_ResourceList::SetResources(const Requirements& requirements) {
  _requirements.clear();
  _requirements.reserve(requirements.size());
  for (const auto& requirement : requirements)
    _requirements.push_back(requirement ? std::make_shared<ResourceRequirementModel>(*requirement) : nullptr);
}

void UI_ResourceList::AmountChanged(const std::string& text) {
  const std::optional<std::int64_t> parsed = GuiValues::ParseInteger(text);
  // A number outside the int range counts as 0 too, for example "3000000000".
  intAmount = parsed && *parsed >= std::numeric_limits<int>::min() && *parsed <= std::numeric_limits<int>::max()
                  ? static_cast<int>(*parsed)
                  : 0;
  Refresh();
}

void UI_ResourceList::Refresh() {
  platform::RectTransform* content = _content.get();
  if (content == nullptr || !_template.IsValid()) return;
  int used = 0;
  for (const auto& requirement : _requirements) {
    if (!requirement) continue;
    if (_hideRes && _hideRes->contains(requirement->requirementType)) continue;
    platform::GameObject* row = nullptr;
    // used counts the shown rows only, so skipped requirements leave no gaps between them.
    if (used < content->childCount()) {
      row = content->GetChild(used)->gameObject();
    } else {
      row = platform::Object::Instantiate(_template, nullptr);
      if (row == nullptr) return;
      row->transform()->SetParent(content, false);
    }
    ++used;
    row->SetActive(true);
    // Scales a copy, so that the stored amount stays that of a single unit. Scaling in place would
    // turn a cost of 10 into 20 at quantity 2 and then 60 at quantity 3.
    auto shown = std::make_shared<ResourceRequirementModel>(*requirement);
    shown->resourceAmount = Multiplied(requirement->resourceAmount, intAmount);
    // Tested on the amount the row shows: five times a cost of 10 is missing with 30 in store.
    shown->isMissing = isMissingRequirement(*shown);
    if (GuiPanelResourceRequirement* panel = RowPanel(row)) panel->SetResource(shown);
  }
  for (int i = used; i < content->childCount(); ++i) content->GetChild(i)->gameObject()->SetActive(false);
}

bool UI_ResourceList::isMissingRequirement(const ResourceRequirementModel& requirement) const {
  if (!missingRequirements) return false;
  // The first matching entry decides, even when the player's amount says otherwise. A requirement
  // without an entry is checked against the store if it is a RESOURCE and is otherwise not
  // missing.
  for (const auto& entry : *missingRequirements)
    if (entry && entry->SameAs(requirement)) return entry->isMissing;
  if (requirement.requirementType != RequirementType::RESOURCE) return false;
  return !The::resourceManager().Fits(requirement);
}

// Relies on what the last Refresh gave the panels. A row without a panel does not block, and a
// holder without rows allows the purchase.
bool UI_ResourceList::CanPurchase() const {
  const platform::RectTransform* content = _content.get();
  if (content == nullptr) return false;
  for (int i = 0; i < content->childCount(); ++i) {
    const GuiPanelResourceRequirement* panel = RowPanel(content->GetChild(i)->gameObject());
    if (panel != nullptr && !panel->CanPurchase()) return false;
  }
  return true;
}

// ---- UI_ResourceChanged ----

void UI_ResourceChanged::SetResource(const std::string& text) {
  if (platform::Text* shown = _text.get()) shown->text = text;
}

void UI_ResourceChanged::SetResource(int amount) {
  SetResource(AppService::GetCurrencyString(static_cast<std::int32_t>(amount)));
}

// ---- UiResourceListener ----

void UiResourceListener::Awake() {
  BaseBehaviour::Awake();
  // Kind is a public field and may change later; the remembered kind makes OnDestroy remove the
  // listener from the channel it was added to.
  subscribed_ = Kind;
  EventManager::AddListenerCityResourceCurrentChanged(this, Kind, {this, &UiResourceListener::ResourceChanged});
  if (platform::Text* shown = label.get()) {
    // Events come with changes only, so the first text has to be read here. A kind without a
    // counter shows an empty text.
    const std::optional<std::int32_t> amount = The::resourceManager().GetCurrent(Kind);
    shown->text = amount ? std::to_string(*amount) : std::string();
  }
}

void UiResourceListener::OnDestroy() {
  if (subscribed_)
    EventManager::RemoveListenerCityResourceCurrentChanged(this, *subscribed_, {this, &UiResourceListener::ResourceChanged});
  subscribed_.reset();
  BaseBehaviour::OnDestroy();
}

void UiResourceListener::ResourceChanged(const std::shared_ptr<EventManager::CityResourceEvent>& event) {
  if (platform::Text* shown = label.get(); shown != nullptr && event) shown->text = std::to_string(event->newAmount);
}

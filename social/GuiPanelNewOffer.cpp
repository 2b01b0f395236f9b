/*
 * Edits a market offer as one signed amount per resource: above zero is demanded, below zero is
 * offered. The slider writes the selected resource's amount, and the caption, the list entries and
 * the submitted deal are all read from those amounts. Offers share the market's free space, so the
 * selected resource's limit depends on what the others offer. After a change of amount, selection
 * or capacity, RecalculateFreeSpace must therefore run before the slider is placed or the caption
 * is written.
 */
#include "social/GuiPanelNewOffer.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/EnumNames.h"
#include "foundation/utils/Format.h"
#include "foundation/utils/Utils.h"
#include "platform/Text.h"
#include "platform/math/Mathf.h"
#include "presentation/gui/GuiFieldValues.h"

namespace {

// The service is asked for its database only once it is initialized; until then callers get null
// and show no icon.
SO_Database* DatabaseIfAny() { return AppService::isInitialized() ? AppService::Database() : nullptr; }

// The whole part of an amount, toward zero, kept within the int32 range.
int Whole(float amount) { return Engine::Utils::TruncateToInt32(amount); }

// Amounts come from float slider arithmetic, so zero is tested with a tolerance.
bool AboutZero(float amount) { return platform::Mathf::Approximately(amount, 0.0f); }

}  // namespace

// ---- OfferResourceRenderer ----

void OfferResourceRenderer::Awake() {
  BaseBehaviour::Awake();
  if (platform::Button* button = _cancelButton.get()) {
    // Keeps the button that really got the listener, so OnDestroy removes it from that one even if
    // _cancelButton has been changed since.
    hooked_ = button;
    clickListener_ = button->onClick.AddListener([this] {
      // Read at click time, so SetData may set or replace the callback after Awake.
      if (callback) callback(resourceKind);
    });
  }
}

void OfferResourceRenderer::OnDestroy() {
  if (platform::Button* button = hooked_.get()) button->onClick.RemoveListener(clickListener_);
  hooked_ = nullptr;
  BaseBehaviour::OnDestroy();
}

void OfferResourceRenderer::SetData(ResourceKind kind, int amount, std::function<void(ResourceKind)> onCancel) {
  resourceKind = kind;
  callback = std::move(onCancel);
  if (platform::Image* icon = _typeIcon.get()) {
    SO_Database* database = DatabaseIfAny();
    icon->sprite = database != nullptr ? database->GetResourceIcon(kind) : nullptr;
  }
  SetAmount(amount);
}

void OfferResourceRenderer::SetAmount(int amount) {
  if (platform::Text* label = _amountLabel.get()) label->text = std::to_string(amount);
}

// ---- GuiPanelNewOffer ----

GuiPanelNewOffer::GuiPanelNewOffer() {
  // Each traded kind gets its entry here and keeps it; later code changes amounts but adds no
  // entries, which is why AmountRef can hand out references.
  for (std::size_t i = 0; i < kResources.size(); ++i) selectedAmounts[i] = {kResources[i], 0.0f};
}

void GuiPanelNewOffer::Start() {
  GuiPanel::Start();
  const std::pair<platform::Ref<platform::Toggle>*, ResourceKind> toggles[] = {
      {&_stoneButton, ResourceKind::STONE},
      {&_woodButton, ResourceKind::WOOD},
      {&_ironButton, ResourceKind::IRON},
      {&_foodButton, ResourceKind::FOOD}};
  for (const auto& [ref, kind] : toggles) {
    platform::Toggle* toggle = ref->get();
    if (toggle == nullptr) continue;
    // A plain copy for the lambda: a structured binding cannot be captured before C++20.
    const ResourceKind chosen = kind;
    const int id = toggle->onValueChanged.AddListener([this, chosen](bool on) { SelectResource(on, chosen); });
    toggleListeners_.emplace_back(toggle, id);
  }
  if (platform::Slider* slider = _resourceSlider.get()) {
    hookedSlider_ = slider;
    sliderListener_ = slider->onValueChanged.AddListener([this](float v) { ChangeResourceAmount(v); });
  }
  if (platform::Button* button = _newOfferButton.get()) {
    hookedNewOffer_ = button;
    newOfferListener_ = button->onClick.AddListener([this] { NewOffer(); });
  }
  if (platform::Button* button = _cancelButton.get()) {
    hookedCancel_ = button;
    cancelListener_ = button->onClick.AddListener([this] { CancelNewOffer(); });
  }
  if (platform::Toggle* stone = _stoneButton.get()) {
    // A toggle that is already on would report no change, so the selection is made directly.
    // Otherwise switching it on reaches SelectResource through the listener added above.
    if (stone->isOn()) {
      SelectResource(true, ResourceKind::STONE);
    } else {
      stone->SetIsOn(true);
    }
  } else {
    SelectResource(true, ResourceKind::STONE);
  }
  if (platform::RectTransform* editor = _newOfferContainer.get()) editor->gameObject()->SetActive(false);
}

void GuiPanelNewOffer::OnDestroy() {
  for (auto& [toggle, id] : toggleListeners_)
    if (platform::Toggle* alive = toggle.get()) alive->onValueChanged.RemoveListener(id);
  toggleListeners_.clear();
  if (platform::Slider* slider = hookedSlider_.get()) slider->onValueChanged.RemoveListener(sliderListener_);
  if (platform::Button* button = hookedNewOffer_.get()) button->onClick.RemoveListener(newOfferListener_);
  if (platform::Button* button = hookedCancel_.get()) button->onClick.RemoveListener(cancelListener_);
  hookedSlider_ = nullptr;
  hookedNewOffer_ = nullptr;
  hookedCancel_ = nullptr;
  GuiPanel::OnDestroy();
}

void GuiPanelNewOffer::SetValueToField(const Engine::ITovObjectPtr& obj) {
  GuiPanel::SetValueToField(obj);
  // Without an object the last known limits stay in force.
  if (!obj) return;
  const Engine::ITovObjectPtr storage = obj->GetObject("storageResources");
  availableResources.clear();
  for (ResourceKind kind : kResources)
    availableResources[kind] = storage ? Engine::Utils::ClampToInt32(storage->GetLong(Engine::EnumToString(kind))) : 0;
  const Engine::ITovObjectPtr capacity = obj->GetObject("capacity");
  // The server's 64-bit numbers: the free space is their exact difference, then kept within the int32
  // range, so no cast cuts a number to its low bits and no difference wraps.
  const std::int64_t max = capacity ? capacity->GetLong("max") : 0;
  const std::int64_t current = capacity ? capacity->GetLong("current") : 0;
  // With max 1000 and current 300 the free space is 700.
  const __int128 free = static_cast<__int128>(max) - current;
  maxMarketSpace = Engine::Utils::ClampToInt32(max);
  availableMarketFreeSpace = free > INT32_MAX ? INT32_MAX : (free < INT32_MIN ? INT32_MIN : static_cast<int>(free));
  // The free space of the selected resource follows the new capacity before anything reads it.
  RecalculateFreeSpace();
  if (selectedResource != ResourceKind::NONE) UpdateSelectedResource();
}

Engine::ITovObjectPtr GuiPanelNewOffer::GetObjectFromField() {
  const Engine::ITovFactoryPtr factory = GuiValues::FactoryFor(value);
  Engine::ITovObjectPtr offer = factory->CreateObject();
  Engine::ITovObjectPtr demand = factory->CreateObject();
  // The sign picks the side and the fraction is dropped: 250.7 goes into the demand as 250, -40.9
  // into the offer as 40. A resource at zero is left out.
  for (const auto& [kind, amount] : selectedAmounts) {
    const std::string name = Engine::EnumToString(kind);
    if (amount > 0.0f) {
      demand->Add(name, factory->CreateValue(static_cast<std::int32_t>(Whole(amount))));
    } else if (amount < 0.0f) {
      offer->Add(name, factory->CreateValue(static_cast<std::int32_t>(Whole(std::fabs(amount)))));
    }
  }
  Engine::ITovObjectPtr deal = factory->CreateObject();
  // Both members are added even when empty, so the deal has the same shape for a pure offer or a
  // pure demand.
  deal->Add("offer", offer->ToValue());
  deal->Add("demand", demand->ToValue());
  Engine::ITovObjectPtr submit = factory->CreateObject();
  submit->Add("newDeal", deal->ToValue());
  return submit;
}

void GuiPanelNewOffer::NewOffer() {
  // Clearing before showing makes the editor open empty; CancelNewOffer just hides it and leaves
  // the amounts as they were.
  Clear();
  if (platform::RectTransform* editor = _newOfferContainer.get()) editor->gameObject()->SetActive(true);
}

void GuiPanelNewOffer::CancelNewOffer() {
  if (platform::RectTransform* editor = _newOfferContainer.get()) editor->gameObject()->SetActive(false);
}

void GuiPanelNewOffer::Clear() {
  for (auto& [kind, amount] : selectedAmounts) amount = 0.0f;
  RecalculateFreeSpace();
  // The slider stands for the selected resource, now nothing.
  if (platform::Slider* slider = _resourceSlider.get()) slider->SetValueWithoutNotify(0.5f);
  UpdateSelectedResource();
  UpdateResources();
}

void GuiPanelNewOffer::SelectResource(bool isOn, ResourceKind kind) {
  // Toggles also report being switched off, and that must not select anything.
  if (!isOn || kind == selectedResource) return;
  selectedResource = kind;
  // An entry is made the first time its resource is selected and then reused. It starts hidden in
  // the offer list; UpdateSelectedResource shows it and moves it to the right list once there is
  // an amount.
  if (Renderer(kind) == nullptr) {
    platform::Transform* parent = _myOfferResourceList.get();
    if (auto* entry = platform::Instantiate<OfferResourceRenderer>(_resourceTemplate, parent)) {
      entry->gameObject()->SetActive(false);
      platform::Ref<GuiPanelNewOffer> self(this);
      entry->SetData(kind, 0, [self](ResourceKind cancelled) {
        if (GuiPanelNewOffer* panel = self.get()) panel->RemoveResource(cancelled);
      });
      renderers[kind] = entry;
    }
  }
  // The new selection's free space first: the slider is placed by it, and placing it changes no amount.
  RecalculateFreeSpace();
  if (platform::Slider* slider = _resourceSlider.get()) slider->SetValueWithoutNotify(SliderPosition(Amount(kind)));
  UpdateSelectedResource();
}

float GuiPanelNewOffer::SliderPosition(float amount) const {
  // The inverse of ChangeResourceAmount, with the middle as zero. With maxMarketSpace 1000, a
  // demand of 500 sits at 0.75; with 200 free, an offer of 100 (-100) sits at 0.25.
  if (AboutZero(amount)) return 0.5f;
  const int range = amount < 0.0f ? currentMarketFreeSpace : maxMarketSpace;
  // With no range there is nothing to divide by, so the slider goes to the end that matches the
  // sign.
  if (range <= 0) return amount < 0.0f ? 0.0f : 1.0f;
  return platform::Mathf::Clamp(amount / static_cast<float>(range) * 0.5f + 0.5f, 0.0f, 1.0f);
}

void GuiPanelNewOffer::ChangeResourceAmount(float v) {
  // Maps the slider's 0..1 to -1..1. At 0.25 this is -0.5, which with 400 free makes an offer of
  // 200, stored as -200.
  const float a = (v - 0.5f) * 2.0f;
  float amount = 0.0f;
  if (platform::Mathf::Approximately(v, 0.5f)) {
    amount = 0.0f;
  } else if (v > 0.5f) {
    amount = a * static_cast<float>(maxMarketSpace);
  } else {
    amount = a * static_cast<float>(currentMarketFreeSpace);
  }
  if (selectedResource != ResourceKind::NONE) AmountRef(selectedResource) = amount;
  RecalculateFreeSpace();
  UpdateSelectedResource();
}

void GuiPanelNewOffer::RecalculateFreeSpace() {
  std::int64_t free = availableMarketFreeSpace;
  // The selected resource is skipped so that its own offer does not shrink its range while it is
  // dragged. With 500 available, offers of 200 and 100.8 by two other resources leave 200. Demands
  // take no space here.
  for (const auto& [kind, amount] : selectedAmounts)
    if (kind != selectedResource && amount < 0.0f) free += Whole(amount);
  currentMarketFreeSpace = Engine::Utils::ClampToInt32(free);
}

void GuiPanelNewOffer::UpdateSelectedResource() {
  const float m = selectedResource != ResourceKind::NONE ? Amount(selectedResource) : 0.0f;
  const int shown = Whole(std::fabs(m));
  if (platform::Image* icon = _selectedResourceIcon.get()) {
    SO_Database* database = DatabaseIfAny();
    icon->sprite = database != nullptr ? database->GetResourceIcon(selectedResource) : nullptr;
  }
  if (platform::Text* caption = _resourceSliderValue.get()) {
    // An amount of zero shows the offer limit, as the free space is used for everything not above
    // zero.
    const int limit = m > 0.0f ? maxMarketSpace : currentMarketFreeSpace;
    caption->text = Engine::Format(The::localization().Get("popup.trade.selectedValue"), shown, limit);
  }
  OfferResourceRenderer* entry = Renderer(selectedResource);
  // The icon and caption are already up to date; only the list entry is missing.
  if (entry == nullptr) return;
  entry->SetAmount(shown);
  entry->gameObject()->SetActive(!AboutZero(m));
  platform::RectTransform* list = m > 0.0f ? _myRequestResourceList.get() : _myOfferResourceList.get();
  // At zero the hidden entry stays where it is, and one already in the right list is not attached
  // again, which could change its place there.
  if (list != nullptr && (m > 0.0f || m < 0.0f) && entry->transform()->parent() != list)
    entry->transform()->SetParent(list, false);
}

void GuiPanelNewOffer::UpdateResources() {
  // Refreshes numbers and visibility for entries other than the selected one too; which list an
  // entry is in is left to UpdateSelectedResource.
  for (const auto& [kind, ref] : renderers) {
    OfferResourceRenderer* entry = ref.get();
    if (entry == nullptr) continue;
    const int shown = Whole(std::fabs(Amount(kind)));
    entry->SetAmount(shown);
    entry->gameObject()->SetActive(shown != 0);
  }
}

void GuiPanelNewOffer::RemoveResource(ResourceKind kind) {
  AmountRef(kind) = 0.0f;
  // The slider stands for the selected resource, so cancelling another one must not move it.
  if (kind == selectedResource)
    if (platform::Slider* slider = _resourceSlider.get()) slider->SetValueWithoutNotify(0.5f);
  // Cancelling another resource's offer gives its space back to the selected one, so the limit is
  // recomputed before the caption is written.
  RecalculateFreeSpace();
  UpdateSelectedResource();
  UpdateResources();
}

float GuiPanelNewOffer::Amount(ResourceKind kind) const {
  for (const auto& [k, amount] : selectedAmounts)
    if (k == kind) return amount;
  return 0.0f;
}

float& GuiPanelNewOffer::AmountRef(ResourceKind kind) {
  for (auto& [k, amount] : selectedAmounts)
    if (k == kind) return amount;
  static float ignored = 0.0f;  // a kind the panel does not trade
  // Reset on each call, so a write meant for an untraded kind is not read back by the next caller.
  ignored = 0.0f;
  return ignored;
}

OfferResourceRenderer* GuiPanelNewOffer::Renderer(ResourceKind kind) const {
  // Uses find, so asking about a kind without an entry adds none. A destroyed entry also comes
  // back as null, and SelectResource then makes a new one.
  const auto found = renderers.find(kind);
  return found != renderers.end() ? found->second.get() : nullptr;
}

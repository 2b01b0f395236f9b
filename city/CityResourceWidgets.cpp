/*
 * Shows one resource kind's amount, storage share and income, and marks changes with a label and
 * an icon punch. Awake subscribes a widget under its kind, and OnDestroy unsubscribes under that
 * same kind. Enabling the counter feeds it an event with the current amount, so the first display
 * and later changes share one path through CurrentChanged. The bar takes the changed figure from
 * the event and the other from the resource manager, while the amount text reads the manager
 * alone, so the manager has to be up to date before an event goes out.
 */
#include "city/CityResourceWidgets.h"

#include <string>

#include "city/ResourceManager.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "data/assets/SO_Values.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/RectTransform.h"
#include "platform/render/ValueAnimation.h"
#include "city/ResourceWidgets.h"
#include "presentation/widgets/UI_Progress.h"

namespace {

// The gain label sits this far below the counter.
constexpr float kGainLabelY = -65.0f;

}  // namespace

// ---- UICityResource ----

std::int32_t UICityResource::Current() const { return The::resourceManager().GetCurrent(_type).value_or(0); }

// -1 keeps a kind without a maximum apart from one whose maximum is 0: ShowCurrentValue can print
// a maximum from 0 up, while SetProgress draws an empty bar for both.
std::int32_t UICityResource::Maximum() const { return The::resourceManager().GetMax(_type).value_or(-1); }

void UICityResource::Awake() {
  BaseBehaviour::Awake();
  // _type is a public field and may change later, so the kind used here is kept for OnDestroy to
  // unsubscribe with.
  subscribed_ = _type;
  EventManager::AddListenerCityResourceCurrentChanged(this, _type, {this, &UICityResource::CurrentChanged});
  EventManager::AddListenerCityResourceMaximumChanged(this, _type, {this, &UICityResource::MaximumChanged});
  EventManager::AddListenerCityResourceIncomeChanged(this, _type, {this, &UICityResource::IncomeChanged});
}

void UICityResource::OnDestroy() {
  if (subscribed_) {
    EventManager::RemoveListenerCityResourceCurrentChanged(this, *subscribed_, {this, &UICityResource::CurrentChanged});
    EventManager::RemoveListenerCityResourceMaximumChanged(this, *subscribed_, {this, &UICityResource::MaximumChanged});
    EventManager::RemoveListenerCityResourceIncomeChanged(this, *subscribed_, {this, &UICityResource::IncomeChanged});
  }
  subscribed_.reset();
  BaseBehaviour::OnDestroy();
}

void UICityResource::Start() {
  BaseBehaviour::Start();
  LoadIcon();
}

void UICityResource::OnEnable() {
  BaseBehaviour::OnEnable();
  const std::int32_t amount = The::resourceManager().GetCurrent(_type).value_or(0);
  // Both amounts are the same, so this event carries no change and spawns no gain label.
  CurrentChanged(std::make_shared<EventManager::CityResourceEvent>(_type, amount, amount));
}

void UICityResource::LoadIcon() {
  platform::Image* icon = _icon.get();
  if (icon == nullptr) return;
  const SO_Database* database = AppService::isInitialized() ? AppService::Database() : nullptr;
  icon->sprite = database != nullptr ? database->GetResourceIcon(_type) : nullptr;
  icon->SetEnabled(icon->sprite != nullptr);
}

void UICityResource::CurrentChanged(const std::shared_ptr<EventManager::CityResourceEvent>& e) {
  if (!e) return;
  ShowCurrentValue();
  // The first call (the one made when the counter is enabled) only sets it up.
  if (!isSet) {
    isSet = true;
  } else {
    PunchIcon();
  }
  SetProgress(e->newAmount, Maximum());
  // A loss is a non-zero change too and gets a label just like a gain.
  if (e->deltaAmount() == 0 || _templateChanged.name().empty()) return;
  platform::GameObject* label = platform::Object::Instantiate(_templateChanged);
  if (label == nullptr) return;
  if (auto* changed = label->GetComponent<UI_ResourceChanged>()) changed->SetResource(e->deltaAmount());
  platform::Transform* t = label->transform();
  // The label joins the counter before it is placed, because the anchored position is measured
  // within the parent. It takes the counter's position, then keeps the resulting x and has only y
  // replaced: an x of 12 ends as (12, -65).
  t->SetParent(transform(), false);
  t->SetPosition(transform()->position());
  if (auto* rect = dynamic_cast<platform::RectTransform*>(t))
    rect->SetAnchoredPosition(platform::Vector2(rect->anchoredPosition().x, kGainLabelY));
  t->SetAsLastSibling();
}

void UICityResource::MaximumChanged(const std::shared_ptr<EventManager::CityResourceEvent>& e) {
  if (e) SetProgress(Current(), e->newAmount);
}

void UICityResource::IncomeChanged(const std::shared_ptr<EventManager::CityResourceEvent>& e) {
  if (platform::Text* text = _textIncome.get(); text != nullptr && e)
    text->text = AppService::GetCurrencyString(e->newAmount);
}

// The cast to float keeps the fraction: 250 of 1000 gives 0.25, where integer division would give
// 0. Nothing is clamped here, so 1200 of 1000 passes 1.2 to the bar.
void UICityResource::SetProgress(std::int32_t cur, std::int32_t max) {
  if (UI_Progress* progress = _progress.get())
    progress->SetPercentage(max <= 0 ? 0.0f : static_cast<float>(cur) / static_cast<float>(max));
  ShowCurrentValue();
}

void UICityResource::ShowCurrentValue() {
  platform::Text* text = _textCurrent.get();
  if (text == nullptr) return;
  const SO_Debug* debug = AppService::isInitialized() ? AppService::Debug() : nullptr;
  const std::int32_t maximum = Maximum();
  if (debug != nullptr && debug->debugCityResources() && maximum >= 0) {
    text->supportRichText = true;
    // The maximum is printed four sizes smaller than the amount: a font size of 24 puts 20 into
    // the size tag, which takes effect only with rich text switched on.
    text->text = Engine::Format("{0} <size={1}>/ {2}</size>", AppService::GetShortNumber(Current()),
                                text->fontSize - 4, AppService::GetShortNumber(maximum));
  } else {
    text->text = AppService::GetShortNumber(Current());
  }
}

void UICityResource::PunchIcon() {
  ++punches_;
  platform::Image* icon = _icon.get();
  if (icon == nullptr) return;
  platform::Transform* target = icon->transform();
  // A punch still running ends at its start size first, so quick changes never leave the icon grown.
  platform::ValueAnimation::StopAll(target->gameObject(), true);
  platform::ValueAnimation::PunchScale(target, platform::Vector3(0.27f, 0.27f, 0.27f), 1.35f);
}

// ---- UICityResourceIncome ----

void UICityResourceIncome::Awake() {
  BaseBehaviour::Awake();
  subscribed_ = _type;
  EventManager::AddListenerCityResourceIncomeChanged(this, _type, {this, &UICityResourceIncome::IncomeChanged});
}

void UICityResourceIncome::OnDestroy() {
  if (subscribed_)
    EventManager::RemoveListenerCityResourceIncomeChanged(this, *subscribed_,
                                                          {this, &UICityResourceIncome::IncomeChanged});
  subscribed_.reset();
  BaseBehaviour::OnDestroy();
}

// Nothing in this class fills the label before the first income event, so it keeps its initial
// text until then.
void UICityResourceIncome::IncomeChanged(const std::shared_ptr<EventManager::CityResourceEvent>& e) {
  platform::Text* text = _text.get();
  if (text == nullptr || !e) return;
  const std::string amount = AppService::GetCurrencyString(e->newAmount);
  // Without a format asset or a text in it the bare currency string is shown; a format of "+{0}"
  // turns "50" into "+50".
  text->text = _format && _format->value() ? Engine::Format(*_format->value(), amount) : amount;
}

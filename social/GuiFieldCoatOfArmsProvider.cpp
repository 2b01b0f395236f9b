/*
 * Builds a live banner from a banner object and lets clicks change it. A new value reaches
 * GetInstance, which drops the old banner and makes the template named by "background";
 * FillSpawnedObject then hands its fields the whole object. Palette clicks arrive by two routes:
 * SetImage changes the selected slot of the banner in place, while SetForeground edits the
 * provider's value and sends it through the whole path again. AutoLocalPlayerBanner feeds the same
 * path from the local player's model, through SetData.
 */
#include "social/GuiFieldCoatOfArmsProvider.h"

#include <algorithm>

#include "data/events/EventManager.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/PlayerModel.h"
#include "foundation/core/The.h"
#include "presentation/gui/GuiFieldValues.h"
#include "social/GuiFieldTemplateProviders.h"

namespace {

// Destroys a made object and takes it out of its parent at once, so the field walk that follows a new
// value meets only the new object's fields.
void Discard(platform::Ref<platform::GameObject>& made) {
  if (platform::GameObject* object = made.get()) {
    object->SetActive(false);
    object->transform()->SetParent(nullptr, false);
    platform::Object::Destroy(object);
  }
  made = nullptr;
}

}  // namespace

// ---- GuiFieldCoatOfArmsElement ----

void GuiFieldCoatOfArmsElement::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // SetSlotIcon comes through here too, so a sprite put in by the palette is what
  // GetValueFromField gives back.
  data = value;
  GuiFieldImage::SetValueToFieldImpl(value);
}

void GuiFieldCoatOfArmsElement::SetSelected(bool selected) {
  if (platform::GameObject* marker = _selection.get()) marker->SetActive(selected);
}

void GuiFieldCoatOfArmsElement::OnPointerClick(platform::PointerEventData&) {
  // A slot outside an editable banner has no handler, and calling an empty std::function would
  // throw.
  if (_clickHandler) _clickHandler(this);
}

// ---- GuiFieldCoatOfArms ----

void GuiFieldCoatOfArms::SetSlotIcon(const Engine::ITovValuePtr& value) {
  if (GuiFieldCoatOfArmsElement* slot = selectedSlot.get()) slot->SetSlotIcon(value);
}

// ---- GuiFieldCoatOfArmsEditable ----

void GuiFieldCoatOfArmsEditable::Awake() {
  GuiFieldCoatOfArms::Awake();
  for (const platform::Ref<GuiFieldCoatOfArmsElement>& slot : slots) {
    if (GuiFieldCoatOfArmsElement* alive = slot.get()) {
      // The handler holds a Ref, not a bare this, so a click after the banner is gone finds null
      // and does nothing.
      platform::Ref<GuiFieldCoatOfArmsEditable> self(this);
      alive->InstallClickHandler([self](GuiFieldCoatOfArmsElement* element) {
        if (GuiFieldCoatOfArmsEditable* banner = self.get()) banner->SlotSelected(element);
      });
      alive->SetSelected(false);
    }
  }
  // Runs after the loop has cleared the markers, so the first slot's is the one left showing.
  if (!slots.empty()) SlotSelected(slots.front().get());
}

void GuiFieldCoatOfArmsEditable::SlotSelected(GuiFieldCoatOfArmsElement* element) {
  // The old marker goes off before the new one goes on; in the other order, picking the same slot
  // twice would hide its marker.
  if (GuiFieldCoatOfArmsElement* previous = selectedSlot.get()) previous->SetSelected(false);
  selectedSlot = element;
  if (element != nullptr) element->SetSelected(true);
}

void GuiFieldCoatOfArmsEditable::ShowSlot(int index, bool show) {
  // Tested while still signed: a negative index cast to size_t would become a huge one.
  if (index < 0 || index >= static_cast<int>(slots.size())) return;
  if (GuiFieldCoatOfArmsElement* slot = slots[static_cast<std::size_t>(index)].get())
    slot->gameObject()->SetActive(show);
}

// ---- GuiFieldCoatOfArmsProvider ----

void GuiFieldCoatOfArmsProvider::SetData(const std::shared_ptr<PlayerBannerModel>& banner) {
  // Stays null without a banner, and GetInstance then removes the old banner and makes none.
  Engine::ITovValuePtr value;
  if (banner) {
    Engine::ITovFactoryPtr factory = The::tovFactory();
    if (!factory) factory = GuiValues::FactoryFor(nullptr);
    value = factory->CreateObjectFromJson(banner->SerializeJson())->ToValue();
  }
  SetValueToField(value);
}

platform::GameObject* GuiFieldCoatOfArmsProvider::GetInstance(const Engine::ITovValuePtr& value) {
  // Comes before the checks, so a value that names no banner still clears the old one.
  // InstantiateListed leaves _instance alone for an unlisted type, so the reference has to be
  // emptied here.
  Discard(_instance);
  const Engine::ITovObjectPtr obj = value ? value->Obj() : nullptr;
  if (!obj) return nullptr;
  const std::string background = obj->GetString("background");
  if (background.empty()) return nullptr;
  return InstantiateObject(background);
}

platform::GameObject* GuiFieldCoatOfArmsProvider::InstantiateObject(const std::string& bannerType) {
  return InstantiateListed(_keys, _values, bannerType, _instance);
}

void GuiFieldCoatOfArmsProvider::FillSpawnedObject(GuiField* field, const Engine::ITovValuePtr& data) {
  field->Init(this);
  // The same transform-then-set pair that SetSlotIcon uses to fill one slot.
  field->SetValueToFieldImpl(field->TransformValue(data));
}

GuiFieldCoatOfArms* GuiFieldCoatOfArmsProvider::banner() const {
  // Null when nothing was made, when the object has since been destroyed, or when the template
  // lacks the component; SetImage then does nothing.
  platform::GameObject* made = _instance.get();
  return made != nullptr ? made->GetComponent<GuiFieldCoatOfArms>() : nullptr;
}

void GuiFieldCoatOfArmsProvider::SetImage(const Engine::ITovValuePtr& chosen) {
  if (GuiFieldCoatOfArms* made = banner()) made->SetSlotIcon(chosen);
}

void GuiFieldCoatOfArmsProvider::SetForeground(const Engine::ITovValuePtr& chosen) {
  Engine::ITovObjectPtr current = value ? value->Obj() : nullptr;
  // Lets a palette choice work before any banner was set: it starts from an empty object.
  if (!current) current = GuiValues::FactoryFor(value)->CreateObject();
  if (chosen) {
    // The palette's value may come in another wire form than the banner's: a sprite key is made anew.
    const Engine::ITovFactoryPtr factory = current->GetFactory();
    const auto key = [&] {
      // Called once per member, so with a string "background" and "foreground" each get a value of
      // their own. Choosing "lion" gives {"background": "lion", "foreground": "lion"}; a value of
      // another type is passed on as it is.
      return chosen->Type() == Engine::TovValueType::String ? factory->CreateValue(chosen->Str().value_or(std::string())) : chosen;
    };
    current->Add("background", key());
    current->Add("foreground", key());
  }
  // Goes through the full fill because "background" picks the template: a new type needs a new
  // banner, not just a new sprite.
  SetValueToField(current->ToValue());
  ClearFields();
}

// ---- Palette items ----

void GuiFieldCoatOfArmsElementSelector::SetValueToFieldImpl(const Engine::ITovValuePtr& given) {
  data = given;
  GuiPanel::SetValueToFieldImpl(given);
}

void GuiFieldCoatOfArmsElementSelector::OnPointerClick(platform::PointerEventData&) {
  if (GuiFieldCoatOfArmsProvider* target = _target.get()) target->SetImage(data);
}

void GuiFieldCoatOfArmsForegroundSelector::SetValueToFieldImpl(const Engine::ITovValuePtr& given) {
  data = given;
  GuiPanel::SetValueToFieldImpl(given);
}

void GuiFieldCoatOfArmsForegroundSelector::OnPointerClick(platform::PointerEventData&) {
  if (GuiFieldCoatOfArmsProvider* target = _target.get()) target->SetForeground(data);
}

// ---- AutoLocalPlayerBanner ----

void AutoLocalPlayerBanner::Awake() {
  using Events = EventManager::ServerModelEvent<PlayerLocalModel>;
  auto show = [this](const std::shared_ptr<PlayerLocalModel>& model) { Show(model); };
  appeared_ = Events::OnModelAppeared().Subscribe(this, show);
  changed_ = Events::OnModelChanged().Subscribe(this, show);
  // A model that was there before the subscriptions may raise no event until it changes, so it is
  // shown at once.
  if (auto first = The::modelManager().GetFirst<PlayerLocalModel>()) Show(first);
}

void AutoLocalPlayerBanner::OnDestroy() {
  using Events = EventManager::ServerModelEvent<PlayerLocalModel>;
  // Both handlers capture a bare this, so they must be gone before the component is.
  Events::OnModelAppeared().UnSubscribe(this, appeared_);
  Events::OnModelChanged().UnSubscribe(this, changed_);
}

void AutoLocalPlayerBanner::Show(const std::shared_ptr<PlayerLocalModel>& model) {
  // A null model leaves the shown banner alone, but a model with a null icon goes through and
  // clears it.
  if (GuiFieldCoatOfArmsProvider* target = _target.get(); target != nullptr && model != nullptr)
    target->SetData(model->icon);
}

#pragma once
// The player's banner (coat of arms) in the data-bound GUI: the provider makes the banner template named by
// the value's "background" and hands the new banner the whole banner object, whose image slots take their
// sprite keys by key ("foreground", "slot1" .. "slot4"). An editable banner lets the player pick a slot;
// palette items put a sprite into the picked slot or make their value the banner's foreground.
// A holder keeps the local player's banner shown as the player's model changes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiFieldImage.h"
#include "presentation/gui/GuiPanelVariants.h"

class PlayerBannerModel;
class PlayerLocalModel;
class GuiFieldCoatOfArmsElement;

// One image slot of a banner; a click calls its click handler with itself.
class GuiFieldCoatOfArmsElement : public GuiFieldImage, public IGuiFieldEditable, public platform::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(GuiFieldCoatOfArmsElement)

  platform::Ref<platform::GameObject> _selection;  // the selected marker
  std::function<void(GuiFieldCoatOfArmsElement*)> _clickHandler;
  Engine::ITovValuePtr data;  // the last value

  // Keeps the value and shows it as an image field does (a sprite name, or {"image", "type"}).
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  Engine::ITovValuePtr GetValueFromField() override { return data; }
  void SetSelected(bool selected);
  void SetSlotIcon(const Engine::ITovValuePtr& value) { SetValueToFieldImpl(TransformValue(value)); }
  void InstallClickHandler(std::function<void(GuiFieldCoatOfArmsElement*)> handler) {
    _clickHandler = std::move(handler);
  }
  void SetColor(const platform::Color&) {}
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

// A banner: its fields take the banner object by key.
class GuiFieldCoatOfArms : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiFieldCoatOfArms)

  platform::Ref<GuiFieldCoatOfArmsElement> selectedSlot;

  // The selected slot, when there is one, shows the value.
  void SetSlotIcon(const Engine::ITovValuePtr& value);
  void IconSelected(const Engine::ITovValuePtr& value) { SetSlotIcon(value); }
};

// A banner whose slots the player selects; the first slot starts selected.
class GuiFieldCoatOfArmsEditable : public GuiFieldCoatOfArms {
 public:
  ENGINE_TYPE_NAME(GuiFieldCoatOfArmsEditable)

  platform::Ref<platform::Image> bgSprite;
  std::vector<platform::Ref<GuiFieldCoatOfArmsElement>> slots;

  // Hides the previous slot's marker, selects the element and shows its marker.
  void SlotSelected(GuiFieldCoatOfArmsElement* element);
  // Activates or deactivates the slot at the index; an index out of range does nothing.
  void ShowSlot(int index, bool show);
  void ColorSelected(const platform::Color&) {}
  void SetSlotColor(const platform::Color&) {}

 protected:
  void Awake() override;
};

// Makes the banner of the value's "background" type and fills it with the whole banner object.
class GuiFieldCoatOfArmsProvider : public GuiFieldTemplate {
 public:
  ENGINE_TYPE_NAME(GuiFieldCoatOfArmsProvider)

  std::vector<std::string> _keys;              // banner types
  std::vector<platform::Template> _values;     // their GuiFieldCoatOfArms templates, parallel to _keys
  platform::Ref<platform::GameObject> _instance;  // the banner made last

  // Shows a banner model (none hides the field): its JSON, made a value by the shared factory.
  void SetData(const std::shared_ptr<PlayerBannerModel>& banner);

  // Destroys the previous banner; no value, no object or an empty "background" gives none.
  platform::GameObject* GetInstance(const Engine::ITovValuePtr& value) override;
  // The template listed for the type; an unlisted type gives none, silently.
  platform::GameObject* InstantiateObject(const std::string& bannerType);
  // Every field of the new banner gets the whole banner object.
  void FillSpawnedObject(GuiField* field, const Engine::ITovValuePtr& value) override;
  // A banner has no submit button id.
  std::string GetButtonId(const Engine::ITovValuePtr&) override { return std::string(); }
  // The banner's selected slot shows the value.
  void SetImage(const Engine::ITovValuePtr& value);
  // The value becomes both the banner's type and its foreground; the banner is made anew.
  void SetForeground(const Engine::ITovValuePtr& value);
  // The banner made last, while it exists.
  GuiFieldCoatOfArms* banner() const;
};

// A palette item: a click puts its value into the target banner's selected slot.
class GuiFieldCoatOfArmsElementSelector : public GuiPanel, public platform::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(GuiFieldCoatOfArmsElementSelector)

  platform::Ref<GuiFieldCoatOfArmsProvider> _target;
  Engine::ITovValuePtr data;

  // Keeps the value and fills the item's own fields with it.
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  // Adds nothing to a submit.
  Engine::ITovValuePtr GetValueFromField() override { return nullptr; }
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

// A palette item: a click makes its value the target banner's foreground.
class GuiFieldCoatOfArmsForegroundSelector : public GuiPanel, public platform::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(GuiFieldCoatOfArmsForegroundSelector)

  platform::Ref<GuiFieldCoatOfArmsProvider> _target;
  Engine::ITovValuePtr data;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  Engine::ITovValuePtr GetValueFromField() override { return nullptr; }
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

// Shows the local player's banner in the banner field on its object, following the player's model.
class AutoLocalPlayerBanner : public platform::Component {
 public:
  platform::Ref<GuiFieldCoatOfArmsProvider> _target;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(const std::shared_ptr<PlayerLocalModel>& model);
  Subscription appeared_;
  Subscription changed_;
};

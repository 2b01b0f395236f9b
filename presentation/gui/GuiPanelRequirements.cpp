/*
 * Draws a requirement (a resource amount, a building level or a unit) into the labels and icons of
 * a panel. Both panels first run the ordinary panel fill, then decode the same value into a model
 * and draw from that. GuiPanelResRequirement places a value and its icon or name left or right by
 * its render method. GuiPanelResourceRequirement also colours the cost by whether it can be met,
 * and listens for changes of the city resource so that the cost is redrawn between fills. Its
 * listener is bound to one resource kind at a time and is removed before a new one is added and on
 * destruction.
 */
#include "presentation/gui/GuiPanelRequirements.h"

#include "data/assets/SO_Database.h"
#include "data/assets/SO_Values.h"
#include "data/config/BuildingConfig.h"
#include "data/config/BuildingsSetup.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/Format.h"
#include "platform/Log.h"

namespace {

// Null before the app service is initialised; the helpers below then yield no sprite, and
// TextColor falls back to red.
SO_Database* DatabaseIfAny() {
  return AppService::isInitialized() ? AppService::Database() : nullptr;
}

std::shared_ptr<const platform::Sprite> ResourceIcon(ResourceKind kind) {
  SO_Database* database = DatabaseIfAny();
  return database != nullptr ? database->GetResourceIcon(kind) : nullptr;
}

std::shared_ptr<const platform::Sprite> CanvasSprite(const std::string& name) {
  SO_Database* database = DatabaseIfAny();
  return database != nullptr ? database->GetSpriteCanvasSpace(name) : nullptr;
}

void ShowSprite(platform::Image* image, std::shared_ptr<const platform::Sprite> sprite) {
  if (image == nullptr) return;
  // The test has to precede the move on the next line, which leaves the pointer empty. An image
  // without a sprite is disabled so that it does not draw a blank rectangle.
  image->SetEnabled(sprite != nullptr);
  image->sprite = std::move(sprite);
}

std::string LevelText(std::int32_t level) {
  return Engine::Format("lvl {0}", level);
}

std::shared_ptr<ResourceRequirementModel> RequirementOf(const Engine::ITovValuePtr& value) {
  const Engine::ITovObjectPtr obj = value ? value->Obj() : nullptr;
  return obj ? ResourceRequirementModel::DeserializeJson(obj) : nullptr;
}

}  // namespace

// ---- GuiPanelResRequirement ----

void GuiPanelResRequirement::SetIconLeft(std::shared_ptr<const platform::Sprite> sprite) {
  ShowSprite(_iconLeft.get(), std::move(sprite));
}
void GuiPanelResRequirement::SetIconRight(std::shared_ptr<const platform::Sprite> sprite) {
  ShowSprite(_iconRight.get(), std::move(sprite));
}
void GuiPanelResRequirement::SetTextLeft(const std::string& shown) {
  SetText(_textLeft.get(), shown);
}
void GuiPanelResRequirement::SetTextRight(const std::string& shown) {
  SetText(_textRight.get(), shown);
}

void GuiPanelResRequirement::SetText(platform::Text* label, const std::string& shown) {
  if (label == nullptr) return;
  // An empty text hides the label and leaves its old string in place, unseen until the next
  // non-empty text.
  label->SetEnabled(!shown.empty());
  if (!shown.empty()) label->text = shown;
}

void GuiPanelResRequirement::SetTextValueColor(const platform::Color& color) {
  // Picks the label that holds the amount or the level. Any render method other than ValueToLeft
  // colours the right one.
  platform::Text* slot = _renderMethod == RenderMethod::ValueToLeft ? _textLeft.get() : _textRight.get();
  if (slot != nullptr) slot->color = color;
}

void GuiPanelResRequirement::SetValueToFieldImpl(const Engine::ITovValuePtr& newValue) {
  GuiFillScope fill;
  GuiPanel::SetValueToFieldImpl(newValue);
  // All four slots are cleared after the base fill and before drawing, because an item is reused
  // for other elements: a resource icon would otherwise remain beside a building's level.
  SetText(_textLeft.get(), {});
  SetText(_textRight.get(), {});
  SetIconLeft(nullptr);
  SetIconRight(nullptr);
  _requirement = RequirementOf(newValue);
  if (!_requirement) return;
  const bool valueLeft = _renderMethod == RenderMethod::ValueToLeft;
  const bool valueRight = _renderMethod == RenderMethod::ValueToRight;
  // The render method names the side of the value, and the icon or name takes the other side. With
  // ValueToLeft, a building of level 3 shows "lvl 3" on the left and its type on the right; a
  // resource shows its amount on the left and its icon on the right.
  switch (_requirement->requirementType) {
    case RequirementType::RESOURCE: {
      const std::string amount = AppService::GetCurrencyString(_requirement->resourceAmount);
      if (valueRight) {
        SetIconLeft(ResourceIcon(_requirement->resourceType));
        SetText(_textRight.get(), amount);
      } else if (valueLeft) {
        SetIconRight(ResourceIcon(_requirement->resourceType));
        SetText(_textLeft.get(), amount);
      }
      break;
    }
    case RequirementType::BUILDING: {
      const std::string level = LevelText(_requirement->buildingLevel);
      const std::string kind = _requirement->buildingType.value_or("");
      if (valueLeft) {
        SetText(_textLeft.get(), level);
        SetText(_textRight.get(), kind);
      } else if (valueRight) {
        SetText(_textRight.get(), level);
        SetText(_textLeft.get(), kind);
      }
      break;
    }
    // UNIT has no case of its own in this panel, so it is shown as unknown too.
    default:
      SetText(_textLeft.get(), Engine::Format("UNKNOWN <{0}>", Engine::EnumToString(_requirement->requirementType)));
      break;
  }
}

// ---- GuiPanelResourceRequirement ----

platform::Color GuiPanelResourceRequirement::TextColor() const {
  if (CanPurchase()) return defaultTextColor;
  SO_Database* database = DatabaseIfAny();
  if (database != nullptr && database->Colors() && database->Colors()->missingRequirement())
    return database->Colors()->missingRequirement()->value();
  return platform::Color::red;
}

void GuiPanelResourceRequirement::SetIconLeft(std::shared_ptr<const platform::Sprite> sprite) {
  ShowSprite(_icon.get(), std::move(sprite));
}

void GuiPanelResourceRequirement::SetText(platform::Text* label, const std::string& shown,
                                          const platform::Color& color) {
  if (label == nullptr) return;
  label->SetEnabled(!shown.empty());
  // Returns before the colour is touched, so clearing a label keeps its colour. SetResource
  // depends on this when it reads the default colour from a label it has just cleared.
  if (shown.empty()) return;
  label->text = shown;
  label->color = color;
}

void GuiPanelResourceRequirement::SetTextResource(const std::string& shown, std::optional<platform::Color> color) {
  SetText(_textResource.get(), shown, color.value_or(defaultTextColor));
}

void GuiPanelResourceRequirement::SetTextBuilding(const std::string& name, const std::string& level,
                                                  std::optional<platform::Color> color) {
  SetText(_textBuilding.get(), name, color.value_or(defaultTextColor));
  SetText(_textBuildingLevel.get(), level, color.value_or(defaultTextColor));
}

void GuiPanelResourceRequirement::SetStateIcon(bool met) {
  if (platform::Image* state = _stateIcon.get())
    state->sprite = CanvasSprite(met ? "requirement-met" : "requirement-failed");
}

// The button is shown only for a requirement that carries a button key, and the key is translated
// for its label. A null requirement counts as having no key.
void GuiPanelResourceRequirement::RefreshButton() {
  platform::Button* control = _button.get();
  if (control == nullptr) return;
  const std::string key = requirement ? requirement->buttonKey.value_or("") : std::string();
  control->gameObject()->SetActive(!key.empty());
  if (key.empty()) return;
  if (platform::Text* label = _textButton.get()) label->text = The::localization().Get(key);
}

void GuiPanelResourceRequirement::SetValueToFieldImpl(const Engine::ITovValuePtr& newValue) {
  GuiFillScope fill;
  GuiPanel::SetValueToFieldImpl(newValue);
  const std::shared_ptr<ResourceRequirementModel> decoded = RequirementOf(newValue);
  if (!decoded) return;
  SetResource(decoded);
  // Must run before subscribedKind_ is overwritten, since removal needs the old kind; going from
  // one resource to another would otherwise leave a listener on the first.
  Unsubscribe();
  const RequirementType type = decoded->requirementType;
  // These two types get no listener, so they stay as drawn until the next fill.
  if (type == RequirementType::BUILDING || type == RequirementType::UNIT) return;
  subscribedKind_ = decoded->resourceType;
  EventManager::AddListenerCityResourceCurrentChanged(this, *subscribedKind_,
                                                      {this, &GuiPanelResourceRequirement::OnResourceChanged});
}

void GuiPanelResourceRequirement::Unsubscribe() {
  // The stored kind doubles as the sign that a listener exists, which makes repeated calls
  // harmless.
  if (!subscribedKind_) return;
  EventManager::RemoveListenerCityResourceCurrentChanged(this, *subscribedKind_,
                                                         {this, &GuiPanelResourceRequirement::OnResourceChanged});
  subscribedKind_.reset();
}

void GuiPanelResourceRequirement::OnDestroy() {
  // The listener refers to this object, so it is removed before the panel lets go of its fields.
  Unsubscribe();
  GuiPanel::OnDestroy();
}

void GuiPanelResourceRequirement::SetResource(const std::shared_ptr<ResourceRequirementModel>& shown) {
  // Stored first, because RefreshButton and RefreshTextCost read the member, not the argument.
  requirement = shown;
  SetText(_textResource.get(), {}, defaultTextColor);
  SetText(_textBuilding.get(), {}, defaultTextColor);
  SetText(_textBuildingLevel.get(), {}, defaultTextColor);
  SetIconLeft(nullptr);
  // The colour is read once, before RefreshTextCost can paint the label. Read on a later fill, it
  // might be the colour of a missing requirement, which would then become the default.
  if (!defaultColorTaken_) {
    if (const platform::Text* label = _textResource.get()) defaultTextColor = label->color;
    defaultColorTaken_ = true;
  }
  RefreshButton();
  RefreshTextCost();
  if (!requirement) return;
  // The object's name describes what it shows: a building of type "farm" at level 3 ends in " farm
  // - lvl 3".
  std::string title = Engine::Format("UI Resource Requirement '{0}' (missing = {1})",
                                     Engine::EnumToString(requirement->requirementType),
                                     requirement->isMissing ? "True" : "False");
  switch (requirement->requirementType) {
    case RequirementType::RESOURCE:
      title += Engine::Format(" {0} - {1}", Engine::EnumToString(requirement->resourceType), requirement->resourceAmount);
      break;
    case RequirementType::BUILDING:
      title += Engine::Format(" {0} - lvl {1}", requirement->buildingType.value_or(""), requirement->buildingLevel);
      break;
    case RequirementType::UNIT:
      title += requirement->unitKey.value_or("");
      break;
    default:
      break;
  }
  gameObject()->SetName(std::move(title));
}

// Redraws the cost from the stored requirement alone, so it serves both a new fill and a resource
// change.
void GuiPanelResourceRequirement::RefreshTextCost() {
  if (!requirement) return;
  std::shared_ptr<const platform::Sprite> icon;
  switch (requirement->requirementType) {
    case RequirementType::UNIT:
      // The sprite name is built from the unit key: "archer" gives "mercenaryRequirement_archer".
      icon = CanvasSprite("mercenaryRequirement_" + requirement->unitKey.value_or(""));
      break;
    case RequirementType::BUILDING:
      // The lookup fills buildingConfig when it succeeds. Without a config there is no title to
      // show, so the whole object is hidden.
      if (The::buildingsSetup().GetBuildingConfig(requirement->buildingType, buildingConfig)) {
        SetTextBuilding(buildingConfig->LocalizedTitle(), LevelText(requirement->buildingLevel), TextColor());
        SetStateIcon(CanPurchase());
      } else {
        platform::Log::Warning(Engine::Format("Failed to get building config for building requirement type <{0}>",
                                              requirement->buildingType.value_or("")));
        gameObject()->SetActive(false);
      }
      // Leaves before the shared ending, so the icon and the resource label stay as SetResource
      // cleared them.
      return;
    default:
      icon = ResourceIcon(requirement->resourceType);
      break;
  }
  SetIconLeft(std::move(icon));
  SetTextResource(AppService::GetCurrencyString(requirement->resourceAmount), TextColor());
  SetStateIcon(CanPurchase());
}

// The event's content is not used; the redraw evaluates CanPurchase again and updates the colour
// and the state icon.
void GuiPanelResourceRequirement::OnResourceChanged(const std::shared_ptr<EventManager::CityResourceEvent>&) {
  RefreshTextCost();
}

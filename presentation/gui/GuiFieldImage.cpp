/*
 * Resolves an icon name to a sprite through a table of database getters indexed by the type's
 * number, and manages one tooltip object for the tooltip fields. A fill first settles type and
 * name, then clears the image, asks the database, and enables the image only if a sprite came
 * back. Pressing creates the tooltip when none exists and moves it under the pressed field;
 * releasing only hides it, so later presses can reuse it.
 */
#include "presentation/gui/GuiFieldImage.h"

#include <array>

#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"
#include "platform/Log.h"
#include "presentation/gui/GuiFieldValues.h"

namespace {

using Getter = SO_Database::SpritePtr (SO_Database::*)(const Wire::Text&) const;

// The getter of each type by its number; null for the numbers no member uses and for the two types that
// are not plain lookups (None, CoalitionIcon).
constexpr std::array<Getter, 24> kGetters = [] {
  // Slots start as null and a getter sits at its type's number, so HeroIcon, 3, fills slot 3. The
  // size is the highest number, 23, plus one; a getter for a type above that needs a larger table.
  std::array<Getter, 24> table{};
  using T = GuiFieldImage::Type;
  auto set = [&table](T type, Getter getter) { table[static_cast<std::size_t>(type)] = getter; };
  set(T::Sprite, &SO_Database::GetSpriteCanvasSpace);
  set(T::UnitIcon, &SO_Database::GetTroopIcon);
  set(T::HeroIcon, &SO_Database::GetHeroIcon);
  set(T::UnitTypeIcon, &SO_Database::GetTroopTypeIcon);
  set(T::ArtifactIcon, &SO_Database::GetArtifactIcon);
  set(T::ResourceIcon, &SO_Database::GetResourceIcon);
  set(T::ArmyIcon, &SO_Database::GetArmyIcon);
  set(T::CityIcon, &SO_Database::GetCityIcon);
  set(T::RelationsIcon, &SO_Database::GetRelationsIcon);
  set(T::DiplomacyIcon, &SO_Database::GetDiplomacyIcon);
  set(T::AdvanceGameAspect, &SO_Database::GetAdvanceGameAspectIcon);
  set(T::AdvanceNode, &SO_Database::GetAdvanceNodeIcon);
  set(T::AdvanceStep, &SO_Database::GetAdvanceStepIcon);
  set(T::AdvanceReward, &SO_Database::GetAdvanceRewardIcon);
  set(T::HeroStat, &SO_Database::GetHeroStatIcon);
  set(T::HeroSkill, &SO_Database::GetHeroSkillIcon);
  set(T::Building, &SO_Database::GetBuildingSprite);
  set(T::CoatOfArms, &SO_Database::GetBannerImage);
  set(T::UnitIconSmall, &SO_Database::GetTroopIconSmall);
  set(T::CitySkillIcon, &SO_Database::GetCitySkillSprite);
  return table;
}();

// The database is asked for only once the hub is initialized; until then fills end without a
// sprite.
SO_Database* DatabaseIfAny() {
  return AppService::isInitialized() ? AppService::Database() : nullptr;
}

platform::Ref<platform::GameObject> sharedTooltip;  // main thread

}  // namespace

// ---- GuiFieldImage ----

void GuiFieldImage::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  Wire::Text name;
  if (value) {
    if (const Engine::ITovObjectPtr obj = value->Obj()) {
      if (obj->ContainsKey("type")) {
        const std::optional<Type> named = Engine::EnumFromName<Type>(GuiValues::TextAt(obj, "type"));
        // Leaves before the image is cleared, so the old sprite stays on screen.
        if (!named) return;
        _type = *named;
      }
      if (obj->ContainsKey("image")) name = GuiValues::TextAt(obj, "image");
    } else {
      name = GuiValues::TextOf(value);
    }
  }
  platform::Image* image = _image ? _image.get() : GetComponent<platform::Image>();
  if (image == nullptr) return;
  // Cleared first, so that a missing name or database cannot leave the previous icon behind.
  image->sprite = nullptr;
  SO_Database* database = DatabaseIfAny();
  if (name) {
    const auto index = static_cast<std::size_t>(_type);
    if (_type == Type::CoalitionIcon) {
      if (database != nullptr) image->sprite = database->GetRandomFakeCoalitionIcon();
    } else {
      Getter getter = index < kGetters.size() ? kGetters[index] : nullptr;
      // None and the unused numbers land here, and the name is then tried as a plain sprite name.
      if (getter == nullptr) {
        platform::Log::Error("GuiFieldImage.SetValueToField: type " + Engine::EnumToString(_type) +
                             ", try to use as Sprite");
        getter = &SO_Database::GetSpriteCanvasSpace;
      }
      if (database != nullptr) image->sprite = (database->*getter)(name);
    }
  } else if (_type == Type::CoalitionIcon) {
    // This type needs no name: with or without one the icon is random.
    if (database != nullptr) image->sprite = database->GetRandomFakeCoalitionIcon();
  } else {
    platform::Log::Warning("Trying to set real image from null!");
  }
  // Only the component is switched, so a later fill that finds a sprite shows the image again.
  image->SetEnabled(image->sprite != nullptr);
  if (!image->sprite) {
    platform::Log::Warning(AppService::ColorString(
        "No image '" + name.value_or("") + "' for " + gameObject()->name(), platform::Color::magenta));
  }
}

// ---- GuiFieldTooltipBase ----

platform::GameObject* GuiFieldTooltipBase::tooltip() {
  return sharedTooltip.get();
}

void GuiFieldTooltipBase::OnPointerDown(platform::PointerEventData&) {
  if (!sharedTooltip) {
    if (!tooltipTemplate.IsValid()) return;
    sharedTooltip = platform::Object::Instantiate(tooltipTemplate);
    if (!sharedTooltip) return;
  }
  platform::GameObject* shown = sharedTooltip.get();
  shown->transform()->SetParent(transform(), true);
  shown->SetActive(true);
}

void GuiFieldTooltipBase::OnPointerUp(platform::PointerEventData&) {
  if (platform::GameObject* shown = sharedTooltip.get()) shown->SetActive(false);
}

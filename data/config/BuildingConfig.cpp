/*
 * Answers questions about one building kind from its configured levels and supplies its translated
 * texts. Level numbers count from 1 while the list counts from 0; GetLevel converts between them
 * and leaves the upper bound to GetLevelByIndex.
 */
#include "data/config/BuildingConfig.h"

#include <algorithm>

#include "data/models/CityJobButtons.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"

std::shared_ptr<BuildingConfig> BuildingConfig::DeserializeJson(const Engine::ITovObjectPtr& source) {
  return Wire::ReadNew<BuildingConfig>(source);
}

Engine::JsonObjectPtr BuildingConfig::SerializeJson() const {
  return Wire::Write(*this);
}

std::string BuildingConfig::LocalizedTitle() const {
  return The::localization().GetBuildingTitle(buildingKind.value_or(std::string()));
}

std::string BuildingConfig::LocalizedDescription() const {
  return The::localization().GetBuildingDescription(buildingKind.value_or(std::string()));
}

std::int32_t BuildingConfig::MaxHitpoints() const {
  std::int32_t most = 0;
  if (!levels || levels->empty()) return most;
  // The first present level sets the maximum outright, so levels of -5 and -3 give -3 rather than
  // the starting 0. Null entries are skipped without using up this mark.
  bool first = true;
  for (const auto& level : *levels) {
    if (!level) continue;
    most = first ? level->hitpoints : std::max(most, level->hitpoints);
    first = false;
  }
  return most;
}

std::int32_t BuildingConfig::MaxLevel() const {
  return levels ? static_cast<std::int32_t>(levels->size()) : 0;
}

std::int32_t BuildingConfig::GetMaxPossibleLevel() const {
  // Differs from MaxLevel only without a list; an empty list gives 0 in both.
  return levels ? static_cast<std::int32_t>(levels->size()) : 1;
}

std::shared_ptr<BuildingLevelConfig> BuildingConfig::GetLevel(std::int32_t level) const {
  if (level < 0) return nullptr;  // (level - 1 would overflow for the smallest level)
  // Level 3 asks for index 2, while levels 0 and 1 both ask for index 0.
  return GetLevelByIndex(level == 0 ? 0 : level - 1);
}

std::shared_ptr<BuildingLevelConfig> BuildingConfig::GetLevelByIndex(std::int32_t index) const {
  if (index < 0 || !levels || static_cast<std::size_t>(index) >= levels->size()) return nullptr;
  return (*levels)[static_cast<std::size_t>(index)];
}

std::string BuildingConfig::ToString() const {
  return "BuildingConfig[" + buildingKind.value_or("") + "]";
}

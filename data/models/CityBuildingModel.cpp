/*
 * Computes a craft order's remaining time and finds a building's configuration by its kind. The
 * lookup runs from size through levelConfig to config, and each handles absence differently:
 * config returns null, levelConfig throws without a configuration, and size falls back to one cell
 * when the level gives none.
 */
#include "data/models/CityBuildingModel.h"

#include <cmath>
#include <limits>

#include "data/models/TaskBuildingJobUpdate.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Environments.h"
#include "data/config/BuildingConfig.h"
#include "data/core/AppService.h"
#include "foundation/utils/Format.h"

std::int32_t CraftOrderModel::GetTotalTimeLeft() const {
  // With timeMax 10, a timeCur of 3.5 leaves 6.5 and returns 6, 12 returns 0, and -2 is capped at
  // 10. NaN fails both comparisons, passes through unchanged and becomes 0 below.
  float left = timeMax - timeCur;
  if (left < 0.0f)
    left = 0.0f;
  else if (left > timeMax)
    left = timeMax;
  // Out-of-range values (a huge or non-finite time from the server) must not reach the cast.
  if (!(left < 2147483648.0f)) return std::isnan(left) ? 0 : std::numeric_limits<std::int32_t>::max();
  // Both limits are powers of two, which a float holds exactly; 2147483647 would round up to
  // 2147483648.
  if (!(left > -2147483648.0f)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(left);
}

std::shared_ptr<BuildingServiceStateModel> BuildingServiceStateModel::DeserializeJson(
    const Engine::ITovObjectPtr& source) {
  // Kept out of the header, which only forward-declares TaskBuildingJobUpdate, a type this
  // field-by-field read needs in full.
  return Wire::ReadNew<BuildingServiceStateModel>(source);
}

Engine::JsonObjectPtr BuildingServiceStateModel::SerializeJson() const {
  return Wire::Write(*this);
}

std::shared_ptr<BuildingConfig> CityBuildingModel::config() const {
  SO_Database* database = AppService::Database();
  if (database == nullptr || !database->Environment() || !database->Environment()->Buildings())
    return nullptr;
  auto asset = database->Environment()->Buildings()->GetBuildingSO(type);
  return asset ? asset->config() : nullptr;
}

std::shared_ptr<BuildingLevelConfig> CityBuildingModel::levelConfig() const {
  auto kindConfig = config();
  if (!kindConfig) {
    throw BuildingConfigMissing(Engine::Format(
        "Failed to get building level config for type {0} because it does not exist", type.value_or("")));
  }
  return kindConfig->GetLevel(level);
}

std::shared_ptr<MapPosition> CityBuildingModel::size() const {
  auto levelCfg = levelConfig();
  if (levelCfg && levelCfg->size) return levelCfg->size;
  return MapPosition::Create(1, 1);
}

std::string CityBuildingModel::ToString() const {
  return Engine::Format("building type<{0}> level{1} state<{2}> health<{3}> seconds<{4}> secondsMax<{5}>",
                        type.value_or(""), level, Engine::EnumToString(state), health, seconds, secondsMax);
}

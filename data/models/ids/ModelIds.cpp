/*
 * Builds the composite text forms of the ids and names the model classes that two of them stand
 * for.
 */
#include "data/models/ids/ModelIds.h"

#include "data/models/CampaignModel.h"
#include "data/models/WorldMapTerraformCellModel.h"
#include "data/models/ids/WorldMapIds.h"
#include "foundation/utils/EnumNames.h"

std::optional<std::type_index> CampaignModelId::GetAffectedType() const { return std::type_index(typeid(CampaignModel)); }

std::string CityCellModelId::ToString() const {
  return std::to_string(cityId) + "x" + std::to_string(x) + "x" + std::to_string(y);
}

std::string CombatStatsCommanderModelId::ToString() const {
  return "CombatStatsCommanderModelId[" + std::to_string(cityId) + ", " + std::to_string(commanderId) + "]";
}

std::string CombatEntityGroupId::GetStringId() const {
  if (!pos) return std::string();
  // A position of -1 and 2 gives "-1.2.Enemy": the sign is kept, and the dots part the pieces.
  return std::to_string(pos->x) + "." + std::to_string(pos->y) + "." + Engine::EnumToString(attitude);
}

std::string WorldMapTileModelId::ToString() const {
  return std::to_string(worldmapId) + "x" + std::to_string(x) + "x" + std::to_string(y);
}

std::optional<std::type_index> WorldMapTileModelId::GetAffectedType() const {
  // typeid needs the complete class, which is why the model's header is included here and not by
  // the id's header.
  return std::type_index(typeid(WorldMapTerraformCellModel));
}

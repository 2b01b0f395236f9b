// The game data's entries in the type-key decoders (called from RegisterAllDecoders).

#include "data/models/ids/ModelIds.h"
#include "data/models/ids/WorldMapIds.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "foundation/binary/RegisterAllDecoders.h"

void RegisterGameDataDecoders() {
  auto& models = Engine::AutoJsonDecoderModels::Registry();
  models.Register<BuildingModelId>();
  models.Register<CampaignModelId>();
  models.Register<ChatModelId>();
  models.Register<CityCellModelId>();
  models.Register<CityFogModelId>();
  models.Register<CityLeaderModelId>();
  models.Register<CityModelId>();
  models.Register<CityTerraformsModelId>();
  models.Register<CombatEntityArmyId>();
  models.Register<CombatEntityGroupId>();
  models.Register<CombatModelId>();
  models.Register<CombatStatsCommanderModelId>();
  models.Register<DefaultModelId>();
  models.Register<FormationModelId>();
  models.Register<ObstacleModelId>();
  models.Register<OrderContainerModelId>();
  models.Register<PlayerModelId>();
  models.Register<QuestNodeModelId>();
  // World map ids.
  models.Register<WorldMapModelId>();
  models.Register<WorldMapTileModelId>();
}

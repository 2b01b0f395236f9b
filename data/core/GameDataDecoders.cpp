// The game data's entries in the type-key decoders (called from RegisterAllDecoders).

#include "data/models/CityCellModel.h"
#include "data/models/CityFogModel.h"
#include "data/models/CityResourcesModel.h"
#include "data/models/CityTerraformsModel.h"
#include "data/models/CombatModel.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/PlayerModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/models/WorldMapModel.h"
#include "data/models/WorldMapTerraformCellModel.h"
#include "data/models/ids/WorldMapIds.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "data/core/GameDataDecoders.h"

// Enters the game's id classes and model classes in the AutoJsonDecoderModels registry, then
// JobButtonDetails in the separate AutoJsonDecoderServices registry. After that it hands over to
// two further registration functions, which cover the remaining groups of game data. Types are
// named as template arguments, so a class added here also needs its header included above. The
// function keeps no state of its own; what it leaves behind is held by the registries.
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
  // World map models.
  models.Register<WorldMapModel>();
  models.Register<WorldMapTerraformCellModel>();
  models.Register<WorldMapCellModel>();
  models.Register<WorldMapCellModelv2>();
  models.Register<WorldMapCityModelv2>();
  // City ground, resources and leader; players; combat.
  models.Register<CityCellModel>();
  models.Register<CityFogModel>();
  models.Register<CityLeaderModel>();
  models.Register<CityObstacleModel>();
  models.Register<CityResourcesModel>();
  models.Register<CityTerraformsModel>();
  models.Register<CombatModel>();
  models.Register<CombatStatsCommanderModel>();
  models.Register<PlayerLocalModel>();
  models.Register<PlayerModel>();

  // Goes to the services registry, not to the models registry held in `models` above.
  Engine::AutoJsonDecoderServices::Registry().Register<JobButtonDetails>();
  // The function is declared inside this body, so no header is involved. Its name and empty
  // parameter list must match the definition, which has to stand in the global namespace, or the
  // program does not link.
  void RegisterCampaignChatQuestDecoders(); RegisterCampaignChatQuestDecoders();  // campaigns, chat, quests, formations
  void RegisterCityModelDecoders(); RegisterCityModelDecoders();  // cities, buildings, city job buttons and tasks
}

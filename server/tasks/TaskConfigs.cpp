/*
 * Puts each configuration into the registry of its kind. The shared Update calls RegisterConfig
 * for non-null entries only, which the crafting kind relies on when it reads the recipe as its
 * key.
 */
#include "server/tasks/TaskConfigs.h"

#include "data/config/BuildingsSetup.h"
#include "data/config/CampaignSetup.h"
#include "data/config/CraftingSetup.h"
#include "data/config/TroopsSetup.h"
#include "foundation/core/The.h"

void TaskConfigsBuilding::RegisterConfig(const std::shared_ptr<BuildingConfig>& config) {
  The::buildingsSetup().AddBuildingConfig(config);
}

void TaskConfigsCampaign::RegisterConfig(const std::shared_ptr<CampaignConfig>& config) {
  The::campaignSetup().Add(config);
}

void TaskConfigsCrafting::RegisterConfig(const std::shared_ptr<CraftingConfig>& config) {
  The::craftingSetup().Add(config->recipe, config);
}

void TaskConfigsTroop::RegisterConfig(const std::shared_ptr<TroopConfig>& config) { The::troopsSetup().Add(config); }

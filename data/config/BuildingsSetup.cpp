/*
 * Keeps building configurations by kind and hands each added one to the asset of the same kind.
 * AddBuildingConfig writes the registry before it looks for the asset, so registration does not
 * depend on an asset being there.
 */
#include "data/config/BuildingsSetup.h"

#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Environments.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/Format.h"

std::shared_ptr<BuildingConfig> BuildingsSetup::GetBuildingConfig(const Wire::Text& kind) const {
  if (!kind || kind->empty()) return nullptr;
  const auto* config = buildings_.Find(*kind);
  return config != nullptr ? *config : nullptr;
}

bool BuildingsSetup::GetBuildingConfig(const Wire::Text& kind,
                                       std::shared_ptr<BuildingConfig>& config) const {
  config = GetBuildingConfig(kind);
  return config != nullptr;
}

void BuildingsSetup::AddBuildingConfig(const std::shared_ptr<BuildingConfig>& config) {
  if (!config) return;
  const std::string kind = config->buildingKind.value_or(std::string());
  buildings_.Set(kind, config);
  // Stays null when the database, its environment or the building collection is absent, so each of
  // those cases ends in the same warning as a kind without an asset.
  std::shared_ptr<SO_Environment_Building> asset;
  if (SO_Database* database = AppService::Database()) {
    if (const auto& environment = database->Environment(); environment && environment->Buildings())
      environment->Buildings()->GetBuildingSO(kind, asset);
  }
  if (!asset) {
    Engine::Logger::w(Engine::Format(
        "Received building config '{0}' but SO does not exist (consider adding it or is this old config?)",
        kind));
    return;
  }
  asset->SetBuildingConfig(config);
}

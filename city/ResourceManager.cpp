#include "city/ResourceManager.h"

#include "data/models/CityResourcesModel.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/ResRequirements.h"
#include "foundation/core/The.h"

bool ResourceSetup::IsGlobal(ResourceKind kind) {
  return kind == ResourceKind::GOLD || kind == ResourceKind::GLORY;
}

bool ResourceSetup::HasCounter(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::FOOD:
    case ResourceKind::WOOD:
    case ResourceKind::IRON:
    case ResourceKind::STONE:
    case ResourceKind::GOLD:
    case ResourceKind::GLORY:
    case ResourceKind::PEOPLE:
      return true;
    default:
      return false;
  }
}

ResourceManager::ResourceManager() {
  ResetResources();
}

ResourceManager::~ResourceManager() = default;

void ResourceManager::ResetResources() {
  auto fresh = std::make_shared<CityResourcesModel>();
  fresh->current = std::make_shared<ResRequirements>();
  fresh->maximum = std::make_shared<ResRequirements>();
  fresh->income = std::make_shared<ResRequirementsIncome>();
  cityResources_ = std::move(fresh);
}

std::optional<std::int32_t> ResourceManager::GetCurrent(ResourceKind kind) const {
  if (!ResourceSetup::HasCounter(kind)) return std::nullopt;
  if (ResourceSetup::IsGlobal(kind)) {
    const std::shared_ptr<PlayerLocalModel>& player = The::modelManager().currentPlayer();
    if (!player || !player->current) return 0;
    return player->current->Get(kind, 0);
  }
  const std::shared_ptr<ResRequirements>& held = cityResources_->current;
  return held ? held->Get(kind, 0) : 0;
}

bool ResourceManager::Fits(const ResourceRequirementModel& requirement) const {
  const std::optional<std::int32_t> amount = GetCurrent(requirement.resourceType);
  return amount && *amount >= requirement.resourceAmount;
}

const std::shared_ptr<ResRequirements>& ResourceManager::current() const {
  return cityResources_->current;
}

const std::shared_ptr<ResRequirementsIncome>& ResourceManager::income() const {
  return cityResources_->income;
}

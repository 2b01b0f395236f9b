/*
 * Keeps troop configurations by type, where a later one replaces an earlier one and a failed
 * lookup gives null.
 */
#include "data/config/TroopsSetup.h"

#include <algorithm>

#include "foundation/core/Logger.h"

void TroopsSetup::Add(const std::shared_ptr<TroopConfig>& config) {
  if (!config) return;
  std::string type = config->type.value_or(std::string());
  // The warning has to come before Set, which moves the type string away.
  if (troops.Find(type) != nullptr) Engine::Logger::w(type + ": TroopsSetup.Add: rewrite troopConfig");
  troops.Set(std::move(type), config);
}

std::shared_ptr<TroopConfig> TroopsSetup::Get(const Wire::Text& unitType) const {
  if (!unitType || unitType->empty()) return nullptr;
  if (const auto* config = troops.Find(*unitType)) return *config;
  Engine::Logger::e("TroopsSetup.Get: Unit not found: " + *unitType);
  return nullptr;
}

bool TroopsSetup::Get(const Wire::Text& unitType, std::shared_ptr<TroopConfig>& config) const {
  // The output is overwritten on a miss too, so a pointer the caller held there before becomes
  // null.
  config = Get(unitType);
  return config != nullptr;
}

std::vector<std::shared_ptr<TroopConfig>> TroopsSetup::GetTroops() const {
  std::vector<std::shared_ptr<TroopConfig>> all;
  all.reserve(troops.size());
  for (const auto& [type, config] : troops) all.push_back(config);
  return all;
}

#pragma once
// The registry of troop configurations by troop type, filled by the troop configuration task of the setup
// answer; one instance, owned by The. Configurations are added or replaced, never removed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/TroopConfig.h"
#include "foundation/wire/OrderedDictionary.h"
#include "foundation/wire/Wire.h"

class TroopsSetup {
 public:
  // Stores the configuration under its type (a configuration without a type under the empty type, which
  // Get never finds), replacing with a warning that names the type first. A null configuration is ignored.
  void Add(const std::shared_ptr<TroopConfig>& config);
  // Null for no type or the empty type (silently); the stored configuration; otherwise null after logging
  // "TroopsSetup.Get: Unit not found: " + the type.
  std::shared_ptr<TroopConfig> Get(const Wire::Text& unitType) const;
  // Stores what Get gives and tells whether it is a configuration.
  bool Get(const Wire::Text& unitType, std::shared_ptr<TroopConfig>& config) const;
  // All configurations, in the order their types were first stored.
  std::vector<std::shared_ptr<TroopConfig>> GetTroops() const;

 private:
  Wire::OrderedDictionary<std::string, std::shared_ptr<TroopConfig>> troops;
};

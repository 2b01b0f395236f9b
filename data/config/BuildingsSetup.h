#pragma once
// The registry of building configurations by building kind, filled by the building configuration task of
// the setup answer; one instance, owned by The. Registering a kind also attaches its configuration to the
// building asset of that kind, so code holding the asset reaches the server's rules. Configurations are
// added or replaced, never removed.

#include <memory>
#include <string>
#include <string_view>

#include "data/config/BuildingConfig.h"
#include "foundation/wire/OrderedDictionary.h"
#include "foundation/wire/Wire.h"

class BuildingsSetup {
 public:
  // Null for a null or empty kind and for a kind not registered (kinds match exactly, case included).
  std::shared_ptr<BuildingConfig> GetBuildingConfig(const Wire::Text& kind) const;
  // Stores what the first form gives and tells whether it is a configuration.
  bool GetBuildingConfig(const Wire::Text& kind, std::shared_ptr<BuildingConfig>& config) const;
  // Stores the configuration under its kind (the empty kind without one), replacing silently, then sets it
  // on the building asset of that kind; a kind without an asset is logged as a warning and stays
  // registered. A null configuration is ignored.
  void AddBuildingConfig(const std::shared_ptr<BuildingConfig>& config);

  const Wire::OrderedDictionary<std::string, std::shared_ptr<BuildingConfig>>& buildings() const {
    return buildings_;
  }

 private:
  Wire::OrderedDictionary<std::string, std::shared_ptr<BuildingConfig>> buildings_;
};

#pragma once
// One crafting recipe as the server configures it at setup: its key, the requirement lines it consumes and
// the line it yields (a troop, an artifact, ...). Plain data: no "_t", compared by identity.

#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/ResRequirements.h"

class CraftingConfig {
 public:
  Wire::Text recipe;  // the registry's key
  Wire::List<std::shared_ptr<ResourceRequirementModel>> requirements;
  std::shared_ptr<ResourceRequirementModel> result;
  WIRE_FIELDS(CraftingConfig, recipe, requirements, result)

  static std::shared_ptr<CraftingConfig> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CraftingConfig>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }
};

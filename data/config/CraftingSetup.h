#pragma once
// The registry of crafting recipes by key, filled by the crafting configuration task of the setup answer
// (each recipe under its own key); one instance, owned by The. Recipes are added or replaced, never removed.

#include <memory>
#include <string>

#include "data/config/CraftingConfig.h"
#include "foundation/wire/OrderedDictionary.h"
#include "foundation/wire/Wire.h"

class CraftingSetup {
 public:
  // Stores the recipe under the key, replacing silently. A recipe without a key cannot be looked up: it is
  // not stored, and the error "CraftingSetup.Add: recipe without key" is logged.
  void Add(const Wire::Text& key, const std::shared_ptr<CraftingConfig>& config);
  // The recipe stored under the key; null for no key or a key never added, without a log.
  std::shared_ptr<CraftingConfig> GetConfigByKey(const Wire::Text& recipe) const;

 private:
  Wire::OrderedDictionary<std::string, std::shared_ptr<CraftingConfig>> recipes;
};

/*
 * Keeps crafting recipes by key and finds them again. The key comes from the caller and is not
 * compared with the recipe's own field.
 */
#include "data/config/CraftingSetup.h"

#include "foundation/core/Logger.h"

void CraftingSetup::Add(const Wire::Text& key, const std::shared_ptr<CraftingConfig>& config) {
  if (!key) {
    Engine::Logger::e("CraftingSetup.Add: recipe without key");
    return;
  }
  recipes.Set(*key, config);
}

std::shared_ptr<CraftingConfig> CraftingSetup::GetConfigByKey(const Wire::Text& recipe) const {
  if (!recipe) return nullptr;
  const auto* config = recipes.Find(*recipe);
  return config != nullptr ? *config : nullptr;
}

/*
 * Drops repeated tags from a troop's list, builds its translation keys from the type, and finds
 * the hero tag by exact match.
 */
#include "data/config/TroopConfig.h"

#include <algorithm>
#include <utility>

#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"

void TroopConfig::OnDeserialized() {
  if (!types || types->size() < 2) return;
  // Tag lists are a handful of entries: a linear check beats building a hash set.
  auto kept = types->begin() + 1;
  // Tags before kept are the unique ones so far. With A, B, A, C the second A is skipped, C moves
  // to index 2 and one leftover is erased.
  for (auto it = types->begin() + 1; it != types->end(); ++it) {
    if (std::find(types->begin(), kept, *it) != kept) continue;
    if (it != kept) *kept = std::move(*it);
    ++kept;
  }
  types->erase(kept, types->end());
}

std::string TroopConfig::LocalizedTitle() const {
  return The::localization().Get("unit.title." + type.value_or(std::string()));
}

std::string TroopConfig::LocalizedDescription() const {
  return The::localization().Get("unit.descr." + type.value_or(std::string()));
}

bool TroopConfig::IsHero() const {
  return types && std::find(types->begin(), types->end(), Wire::Text(HERO)) != types->end();
}

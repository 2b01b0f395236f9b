/*
 * Compares and hashes players by the PlayerModel fields alone, even when the object is a derived
 * player.
 */
#include "data/models/PlayerModel.h"

#include "data/models/ids/ModelIds.h"

bool PlayerModel::Equals(const ServerModel& other) const {
  const auto* player = dynamic_cast<const PlayerModel*>(&other);
  return player != nullptr && Wire::FieldsEqual<PlayerModel>(*this, *player);
}

Wire::HashCode PlayerModel::GetHashCode() const {
  return Wire::FieldsHash<PlayerModel>(*this);
}

std::int64_t PlayerModel::GetCommanderId() const {
  // The cast of a null pointer is null too, so one test covers both a missing id and another kind.
  const auto* id = dynamic_cast<const PlayerModelId*>(modelId.get());
  return id != nullptr ? id->id : 0;
}

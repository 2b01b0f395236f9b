#include "data/models/PlayerLocalModel.h"

#include "data/models/ModelEquality.h"
#include "platform/storage/PlayerPrefs.h"

bool PlayerLocalModel::Equals(const ServerModel& other) const {
  return ModelFieldsEqual(*this, other);
}

void PlayerLocalModel::RegisterModel(ModelRegisterKind kind) {
  ServerModel::RegisterModel(kind);
  if (!worldMapTransformations) return;
  for (const auto& cell : *worldMapTransformations)
    if (cell) cell->RegisterModel(ModelRegisterKind::AsPartOfABiggerModel);
}

void PlayerLocalModel::OnServerModelAppeared() {
  // Straight into the device's store, not through the typed settings: the login view reads this key.
  platform::PlayerPrefs::SetString("PlayerLogin", name.value_or(std::string()));
  ServerModelOf<PlayerLocalModel, PlayerModel>::OnServerModelAppeared();
}

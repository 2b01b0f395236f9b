#pragma once
// The signed-in player: a player that also carries its current resources, its cities, status entries, the
// world-map terraforming in progress, the last selected city and its banner. Registering it makes it the
// registry's current player; it is a composite whose world-map terraform cells are registered as its parts.
// Its first appearance under an id stores its name as the login offered on the next start ("PlayerLogin").

#include <memory>

#include "foundation/wire/Wire.h"
#include "data/models/CityResourcesModel.h"
#include "data/models/PlayerModel.h"
#include "data/models/ResRequirements.h"
#include "data/models/WorldMapTerraformCellModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/models/PlayerStatusInfo.h"

class PlayerLocalModel : public ServerModelOf<PlayerLocalModel, PlayerModel> {
 public:
  ENGINE_TYPE_NAME(PlayerLocalModel)

  std::shared_ptr<ResRequirements> current;
  Wire::List<std::shared_ptr<CityInfo>> cities;
  Wire::List<std::shared_ptr<PlayerStatusInfo>> status;
  // World-map cells being terraformed for the player; an element that is no object stays null.
  Wire::List<std::shared_ptr<WorldMapTerraformCellModel>> worldMapTransformations;
  std::shared_ptr<CityModelId> lastSelectedCity;
  std::shared_ptr<PlayerBannerModel> icon;
  // Read order: these, then "name", then "modelId". Written as a plain PlayerModel (its writer).
  WIRE_FIELDS_OF(PlayerLocalModel, PlayerModel, current, cities, status, worldMapTransformations,
                 lastSelectedCity, icon)

  // Only another local player; the lists by identity.
  bool Equals(const ServerModel& other) const override;
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const PlayerLocalModel& a, const PlayerLocalModel& b) {
    return &a == &b || a.Equals(b);
  }

  // Itself (becoming the current player), then its terraform cells as parts. Unregistering removes the
  // player only: the cells stay until their own removal or a registry clear.
  void RegisterModel(ModelRegisterKind kind) override;

  // Stores the name under "PlayerLogin" in the device's settings, then announces on the local player's
  // channel. The PlayerModel channels never announce a local player.
  void OnServerModelAppeared() override;
};

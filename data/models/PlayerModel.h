#pragma once
// Any player as the server names it (a name and a PlayerModelId), registered on its own or embedded in other
// data (a commander of combat statistics, the owner of an army in a report), and a player's banner.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/ServerModel.h"

// Id: a PlayerModelId {id}. A PlayerLocalModel qualifies as equal to a plain player of the same name and id
// (not the other way round).
class PlayerModel : public ServerModelOf<PlayerModel> {
 public:
  ENGINE_TYPE_NAME(PlayerModel)

  Wire::Text name;
  WIRE_FIELDS_OF(PlayerModel, ServerModel, name)

  // Always a plain player, whatever the JSON says.
  static std::shared_ptr<PlayerModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<PlayerModel>(source);
  }
  // "_t" = "PlayerModel", "name", "modelId": also the whole JSON of a local player.
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  bool Equals(const ServerModel& other) const override;
  Wire::HashCode GetHashCode() const override;
  friend bool operator==(const PlayerModel& a, const PlayerModel& b) { return &a == &b || a.Equals(b); }

  // The id of a PlayerModelId; 0 without an id or for an id of another kind.
  std::int64_t GetCommanderId() const;
};

// Six banner sprite keys (no "_t").
class PlayerBannerModel {
 public:
  Wire::Text foreground;
  Wire::Text background;
  Wire::Text slot1;
  Wire::Text slot2;
  Wire::Text slot3;
  Wire::Text slot4;
  WIRE_FIELDS(PlayerBannerModel, foreground, background, slot1, slot2, slot3, slot4)

  static std::shared_ptr<PlayerBannerModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<PlayerBannerModel>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  bool Equals(const PlayerBannerModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const PlayerBannerModel& a, const PlayerBannerModel& b) { return a.Equals(b); }
};

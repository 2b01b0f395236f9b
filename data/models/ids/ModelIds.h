/*
 * Each class here supplies its key fields and its own test for an unknown id; ModelIdOf derives
 * the reader, the default writer, equality and the hash from the field table. Equality also
 * demands the same runtime class and the hash mixes in the class name, so CityModelId 7 and
 * CityFogModelId 7 are different keys although both hold the number 7. Only the default id and the
 * army id can report themselves unknown; the others count as known whatever they hold.
 */
#pragma once
// The id classes of the server models, one per model kind, each with only the key fields the server uses
// for that kind (JSON key = field name, read and written in the order given).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/SharedEnums.h"
#include "data/models/ids/ModelId.h"

class BuildingModelId : public ModelIdOf<BuildingModelId> {
 public:
  ENGINE_TYPE_NAME(BuildingModelId)
  std::int64_t buildingId = 0;
  std::int64_t cityId = 0;
  // Equality and the hash see only what this table lists: a key field added to the class but not
  // here would let two different buildings share one registry key.
  WIRE_FIELDS(BuildingModelId, buildingId, cityId)

  BuildingModelId() = default;
  // In each initialiser the outer name is the member and the inner one the parameter, so the equal
  // spelling is no self-assignment.
  BuildingModelId(std::int64_t buildingId, std::int64_t cityId) : buildingId(buildingId), cityId(cityId) {}
  bool IsUnknown() const override { return false; }
  // The city is left out: building 5 of city 1 and building 5 of city 2 both print "5", yet they
  // compare unequal.
  std::string ToString() const override { return std::to_string(buildingId); }
};

// There is no value constructor, so code that builds one by hand sets the field afterwards, before
// the id is used as a key.
class CampaignModelId : public ModelIdOf<CampaignModelId> {
 public:
  ENGINE_TYPE_NAME(CampaignModelId)
  std::int64_t id = 0;
  WIRE_FIELDS(CampaignModelId, id)

  bool IsUnknown() const override { return false; }
  std::string ToString() const override { return std::to_string(id); }
  // CampaignModel.
  std::optional<std::type_index> GetAffectedType() const override;
};

class ChatModelId : public ModelIdOf<ChatModelId> {
 public:
  ENGINE_TYPE_NAME(ChatModelId)
  std::int64_t chatId = 0;
  WIRE_FIELDS(ChatModelId, chatId)

  ChatModelId() = default;
  // explicit keeps a bare number from turning into a chat id unnoticed; many ids here wrap the
  // same 64-bit type.
  explicit ChatModelId(std::int64_t chatId) : chatId(chatId) {}
  bool IsUnknown() const override { return false; }
  std::string ToString() const override { return std::to_string(chatId); }
};

class CityCellModelId : public ModelIdOf<CityCellModelId> {
 public:
  ENGINE_TYPE_NAME(CityCellModelId)
  std::int64_t cityId = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  // All three fields make the key, so the same x and y in two cities are two different cells.
  WIRE_FIELDS(CityCellModelId, cityId, x, y)

  CityCellModelId() = default;
  CityCellModelId(std::int64_t cityId, std::int32_t x, std::int32_t y) : cityId(cityId), x(x), y(y) {}
  bool IsUnknown() const override { return false; }
  // "cityId x x x y", as 7x3x4.
  std::string ToString() const override;
};

// Keyed by the city id alone, like the leader, combat and order container ids; only the class
// tells these apart for one city.
class CityFogModelId : public ModelIdOf<CityFogModelId> {
 public:
  ENGINE_TYPE_NAME(CityFogModelId)
  std::int64_t cityId = 0;
  WIRE_FIELDS(CityFogModelId, cityId)

  CityFogModelId() = default;
  explicit CityFogModelId(std::int64_t cityId) : cityId(cityId) {}
  bool IsUnknown() const override { return false; }
  std::string ToString() const override { return std::to_string(cityId); }
};

class CityLeaderModelId : public ModelIdOf<CityLeaderModelId> {
 public:
  ENGINE_TYPE_NAME(CityLeaderModelId)
  std::int64_t cityId = 0;
  WIRE_FIELDS(CityLeaderModelId, cityId)

  CityLeaderModelId() = default;
  explicit CityLeaderModelId(std::int64_t cityId) : cityId(cityId) {}
  bool IsUnknown() const override { return false; }
  // The text is the bare city number, the same as for the other ids keyed by a city, so it does
  // not show which kind of id it came from.
  std::string ToString() const override { return std::to_string(cityId); }
};

class CityModelId : public ModelIdOf<CityModelId> {
 public:
  ENGINE_TYPE_NAME(CityModelId)
  std::int64_t id = 0;
  WIRE_FIELDS(CityModelId, id)

  CityModelId() = default;
  explicit CityModelId(std::int64_t id) : id(id) {}
  bool IsUnknown() const override { return false; }
  std::string ToString() const override { return std::to_string(id); }
};

class CityTerraformsModelId : public ModelIdOf<CityTerraformsModelId> {
 public:
  ENGINE_TYPE_NAME(CityTerraformsModelId)
  std::int64_t id = 0;
  WIRE_FIELDS(CityTerraformsModelId, id)

  CityTerraformsModelId() = default;
  explicit CityTerraformsModelId(std::int64_t id) : id(id) {}
  bool IsUnknown() const override { return false; }
  std::string ToString() const override { return std::to_string(id); }
};

class CombatModelId : public ModelIdOf<CombatModelId> {
 public:
  ENGINE_TYPE_NAME(CombatModelId)
  std::int64_t cityId = 0;
  WIRE_FIELDS(CombatModelId, cityId)

  CombatModelId() = default;
  explicit CombatModelId(std::int64_t cityId) : cityId(cityId) {}
  bool IsUnknown() const override { return false; }
  std::string ToString() const override { return std::to_string(cityId); }
};

// Written as its "_t" alone: it has no writer of its own.
class CombatStatsCommanderModelId : public ModelIdOf<CombatStatsCommanderModelId> {
 public:
  ENGINE_TYPE_NAME(CombatStatsCommanderModelId)
  std::int64_t cityId = 0;
  std::int64_t commanderId = 0;
  WIRE_FIELDS(CombatStatsCommanderModelId, cityId, commanderId)

  bool IsUnknown() const override { return false; }
  // "CombatStatsCommanderModelId[cityId, commanderId]"
  std::string ToString() const override;
  // Names the base writer outright to bypass the one from ModelIdOf. Two different commanders
  // therefore give the same JSON, while equality and the hash still use both fields.
  Engine::JsonObjectPtr SerializeJson() const override { return ModelId::SerializeJson(); }
};

// The id of a model that came without one, or with an unknown one (the registry's substitute ids).
class DefaultModelId : public ModelIdOf<DefaultModelId> {
 public:
  ENGINE_TYPE_NAME(DefaultModelId)
  Wire::Text type;
  Wire::Text id;
  WIRE_FIELDS(DefaultModelId, type, id)

  DefaultModelId() = default;
  // The texts are taken by value and moved in, so a caller that passes temporaries pays for no
  // extra copy.
  DefaultModelId(Wire::Text type, Wire::Text id) : type(std::move(type)), id(std::move(id)) {}
  // Unknown when either part is absent or empty.
  bool IsUnknown() const override { return !type || type->empty() || !id || id->empty(); }
  // "type, id"
  std::string ToString() const override { return type.value_or("") + ", " + id.value_or(""); }
};

// Written as its "_t" alone: it has no writer of its own.
class FormationModelId : public ModelIdOf<FormationModelId> {
 public:
  ENGINE_TYPE_NAME(FormationModelId)
  Wire::Text name;
  WIRE_FIELDS(FormationModelId, name)

  FormationModelId() = default;
  explicit FormationModelId(Wire::Text name) : name(std::move(name)) {}
  // Even a formation without a name counts as known, unlike a DefaultModelId with an absent part.
  bool IsUnknown() const override { return false; }
  // The name stays out of the JSON, so the written form cannot tell one formation from another;
  // compare the ids themselves.
  Engine::JsonObjectPtr SerializeJson() const override { return ModelId::SerializeJson(); }
};

class ObstacleModelId : public ModelIdOf<ObstacleModelId> {
 public:
  ENGINE_TYPE_NAME(ObstacleModelId)
  std::int64_t cityId = 0;
  std::shared_ptr<MapPosition> position;
  WIRE_FIELDS(ObstacleModelId, cityId, position)

  bool IsUnknown() const override { return false; }
  // Prints the city only: every obstacle of city 7 gives "7", so this text cannot stand in for the
  // key, which includes the position.
  std::string ToString() const override { return std::to_string(cityId); }
};

class OrderContainerModelId : public ModelIdOf<OrderContainerModelId> {
 public:
  ENGINE_TYPE_NAME(OrderContainerModelId)
  std::int64_t cityId = 0;
  WIRE_FIELDS(OrderContainerModelId, cityId)

  OrderContainerModelId() = default;
  explicit OrderContainerModelId(std::int64_t cityId) : cityId(cityId) {}
  bool IsUnknown() const override { return false; }
};

class PlayerModelId : public ModelIdOf<PlayerModelId> {
 public:
  ENGINE_TYPE_NAME(PlayerModelId)
  std::int64_t id = 0;
  WIRE_FIELDS(PlayerModelId, id)

  PlayerModelId() = default;
  explicit PlayerModelId(std::int64_t id) : id(id) {}
  bool IsUnknown() const override { return false; }
  std::string ToString() const override { return std::to_string(id); }
};

// Written as its "_t" alone: it has no writer of its own.
class QuestNodeModelId : public ModelIdOf<QuestNodeModelId> {
 public:
  ENGINE_TYPE_NAME(QuestNodeModelId)
  Wire::Text id;
  WIRE_FIELDS(QuestNodeModelId, id)

  QuestNodeModelId() = default;
  explicit QuestNodeModelId(Wire::Text id) : id(std::move(id)) {}
  bool IsUnknown() const override { return false; }
  // As with formations, the node's id is missing from the written form but still takes part in
  // equality and the hash.
  Engine::JsonObjectPtr SerializeJson() const override { return ModelId::SerializeJson(); }
};

// Deriving through CombatEntityId obliges the class to give GetStringId as well as IsUnknown.
class CombatEntityArmyId : public ModelIdOf<CombatEntityArmyId, CombatEntityId> {
 public:
  ENGINE_TYPE_NAME(CombatEntityArmyId)
  std::int64_t armyId = 0;
  // The field holds 64 bits although the constructor takes 32; a larger id has to be set on the
  // field or come in through the reader.
  WIRE_FIELDS(CombatEntityArmyId, armyId)

  CombatEntityArmyId() = default;
  // Widened with its sign: -1 stays -1.
  explicit CombatEntityArmyId(std::int32_t id) : armyId(id) {}
  // Zero is the field's default, so an id that was never filled in is unknown; a negative id such
  // as -1 still counts as known.
  bool IsUnknown() const override { return armyId == 0; }
  // "ArmyId: 12"
  std::string ToString() const override { return "ArmyId: " + std::to_string(armyId); }
  // The bare number, "12", without the label that ToString puts before it.
  std::string GetStringId() const override { return std::to_string(armyId); }
};

// The attitude is part of the key, so two groups on one cell with different attitudes are two
// entities.
class CombatEntityGroupId : public ModelIdOf<CombatEntityGroupId, CombatEntityId> {
 public:
  ENGINE_TYPE_NAME(CombatEntityGroupId)
  AttitudeKind attitude = AttitudeKind::None;
  // May be null: GetStringId then gives the empty text, but IsUnknown still answers false.
  std::shared_ptr<MapPosition> pos;
  WIRE_FIELDS(CombatEntityGroupId, attitude, pos)

  bool IsUnknown() const override { return false; }
  // "x.y.Attitude", as 4.7.Enemy; the empty text for a group without a position.
  std::string GetStringId() const override;
};

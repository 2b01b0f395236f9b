#pragma once
// Terraforming in a city: every running process that changes the ground tile of a cell over time. Each
// process starts its own wall-clock countdown when it is read, so the time left shows without further
// messages; a newer terraforms model brings new processes with new countdowns.

#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/ModelEquality.h"
#include "data/models/ServerModel.h"
#include "data/models/SharedEnums.h"
#include "data/core/Timers.h"

// One process (no type key, no id).
class CityTerraformCellModel {
 public:
  std::shared_ptr<MapPosition> position;
  CityTile fromTile = CityTile::NONE;
  CityTile toTile = CityTile::NONE;
  std::int32_t seconds = 0;     // seconds left when the process was sent
  std::int32_t secondsMax = 0;  // total seconds of the process
  // Started from `seconds` when the process is read (on whichever thread decodes); not on the wire.
  std::optional<Engine::RealTimer> timeLeftTimer;
  WIRE_FIELDS(CityTerraformCellModel, position, fromTile, toTile, seconds, secondsMax)

  static std::shared_ptr<CityTerraformCellModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CityTerraformCellModel>(source);
  }
  // The after-read step: starts the countdown.
  void OnDeserialized(const Engine::ITovObjectPtr& source);

  // No "_t"; the timer is not written.
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  // Whole wall-clock seconds left, never below 0; 0 without a countdown.
  std::int64_t GetTimeLeft() const;

  // The fields; the countdown takes no part.
  bool Equals(const CityTerraformCellModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const CityTerraformCellModel& a, const CityTerraformCellModel& b) {
    return a.Equals(b);
  }
};

// Id: a CityTerraformsModelId {id}.
class CityTerraformsModel : public ServerModelOf<CityTerraformsModel> {
 public:
  ENGINE_TYPE_NAME(CityTerraformsModel)

  Wire::List<std::shared_ptr<CityTerraformCellModel>> terraforms;
  WIRE_FIELDS_OF(CityTerraformsModel, ServerModel, terraforms)

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  // The list by identity.
  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CityTerraformsModel& a, const CityTerraformsModel& b) {
    return &a == &b || a.Equals(b);
  }

  // The first process in list order at that position; null without a position, a list or a match.
  std::shared_ptr<CityTerraformCellModel> Get(const std::shared_ptr<MapPosition>& position) const;

  // Appearance is announced on the change channel: listeners of terraforms follow that channel only.
  void OnServerModelAppeared() override { OnServerModelChanged(); }
};

#pragma once
// One world-map cell with a running terraforming process, as listed in the signed-in player's model. Its
// wall-clock countdown starts when it is read, so a newer copy from the server restarts from its own
// seconds. Id: any id kind (a WorldMapTileModelId in practice).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/ModelEquality.h"
#include "data/models/ServerModel.h"
#include "data/core/Timers.h"

class WorldMapTerraformCellModel : public ServerModelOf<WorldMapTerraformCellModel> {
 public:
  ENGINE_TYPE_NAME(WorldMapTerraformCellModel)

  std::shared_ptr<MapPosition> position;
  Wire::Text action;  // name of the terraforming action
  std::int32_t seconds = 0;     // left when the model was sent
  std::int32_t secondsMax = 0;  // the whole duration
  // Started from `seconds` when the model is read; not on the wire.
  std::optional<Engine::RealTimer> timeLeftTimer;
  WIRE_FIELDS_OF(WorldMapTerraformCellModel, ServerModel, position, action, seconds, secondsMax)

  static std::shared_ptr<WorldMapTerraformCellModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<WorldMapTerraformCellModel>(source);
  }
  // The only after-read step: the countdown starts (no id validation).
  void OnDeserialized(const Engine::ITovObjectPtr& source);

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  // The fields and the id; the countdown takes no part.
  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }

  // Whole wall-clock seconds left, never below 0.
  std::int64_t GetTimeLeft() const;
};

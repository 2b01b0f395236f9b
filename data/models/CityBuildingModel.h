#pragma once
// One building of a city: its kind, level and look, its state with the countdown of a running
// construction, downgrade or demolition, its health and grid position, its crafting orders and its job
// buttons. Buildings arrive inside the city, which the city view registers as parts, and later one by one
// in model updates, registered on their own so that their events reach the view.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "foundation/events/EventListener.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/MapPosition.h"
#include "data/models/ModelEquality.h"
#include "data/models/ServerModel.h"
#include "foundation/utils/EnumNames.h"

class BuildingConfig;
class BuildingLevelConfig;
class TaskBuildingJobUpdate;

// Sent by name.
enum class BuildingState { OK = 0, BUILDING = 1, DOWNGRADING = 2, DEMOLISHING = 3 };
ENUM_NAMES(BuildingState, OK, BUILDING, DOWNGRADING, DEMOLISHING)

// One crafting order running in a building (no type key; compared by identity). The city advances
// timeCur each frame and announces it through the callback lists.
class CraftOrderModel {
 public:
  std::int32_t amount = 0;  // units still to craft; an order with amount 0 does not advance
  Wire::Text recipe;        // the key of a crafting configuration
  float timeCur = 0.0f;     // seconds crafted so far
  float timeMax = 0.0f;     // seconds of the whole order
  WIRE_FIELDS(CraftOrderModel, amount, recipe, timeCur, timeMax)

  static std::shared_ptr<CraftOrderModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CraftOrderModel>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  EventListener<>& OnTimeChanged() { return onTimeChanged; }
  EventListener<>& OnAmountChanged() { return onAmountChanged; }
  EventListener<>& OnFinished() { return onFinished; }

  // timeMax - timeCur, kept within 0 .. timeMax, in whole seconds (truncated toward zero).
  std::int32_t GetTotalTimeLeft() const;

 private:
  EventListener<> onTimeChanged{"onTimeChanged", nullptr};
  EventListener<> onAmountChanged{"onAmountChanged", nullptr};
  EventListener<> onFinished{"onFinished", nullptr};
};

// A building's job buttons and its pending job update (no type key; compared by identity).
class BuildingServiceStateModel {
 public:
  Wire::List<std::shared_ptr<JobButtonDetails>> jobList;
  std::shared_ptr<TaskBuildingJobUpdate> taskJobUpdate;
  WIRE_FIELDS(BuildingServiceStateModel, jobList, taskJobUpdate)

  static std::shared_ptr<BuildingServiceStateModel> DeserializeJson(const Engine::ITovObjectPtr& source);
  Engine::JsonObjectPtr SerializeJson() const;
  std::string Serialize() const { return Wire::Print(SerializeJson()); }
};

// Id: a BuildingModelId {buildingId, cityId}.
class CityBuildingModel : public ServerModelOf<CityBuildingModel> {
 public:
  ENGINE_TYPE_NAME(CityBuildingModel)

  Wire::Text type;  // the building kind: the key of its configuration and assets
  BuildingState state = BuildingState::OK;
  std::int32_t health = 0;
  std::int32_t level = 0;                 // 1-based
  Wire::Text style;                       // the look variant
  std::int32_t seconds = 0;               // left of the running process; the city view counts it down
  std::int32_t secondsMax = 0;            // of the running process
  std::shared_ptr<MapPosition> position;  // the grid cell of the building's origin
  Wire::List<std::shared_ptr<CraftOrderModel>> craftOrders;
  std::shared_ptr<BuildingServiceStateModel> jobStates;
  WIRE_FIELDS_OF(CityBuildingModel, ServerModel, type, state, health, level, style, seconds, secondsMax,
                 position, craftOrders, jobStates)

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  // The craft orders and job states by identity: two buildings read apart that carry either are never
  // equal, so re-sending such a building always counts as a change.
  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CityBuildingModel& a, const CityBuildingModel& b) {
    return &a == &b || a.Equals(b);
  }

  // The configuration attached to the building asset of the kind (exact); null without such an asset or
  // before the server's configuration arrived.
  std::shared_ptr<BuildingConfig> config() const;
  // The configuration of the current level (null outside the configured levels). Raises
  // BuildingConfigMissing when config() is null.
  std::shared_ptr<BuildingLevelConfig> levelConfig() const;
  // The footprint of the current level; a new 1 x 1 when the level has none. Raises as levelConfig does.
  std::shared_ptr<MapPosition> size() const;

  void SetBuildingState(BuildingState newState) { state = newState; }

  // "building type<farm> level2 state<OK> health<100> seconds<0> secondsMax<0>"
  std::string ToString() const override;
};

// Raised by CityBuildingModel::levelConfig and size for a kind without asset or configuration.
class BuildingConfigMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

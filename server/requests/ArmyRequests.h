#pragma once
// The requests about armies: orders, aggression and range, formations, options and group details.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "data/models/ArmiesGuiContext.h"
#include "data/models/MapPosition.h"
#include "data/models/ids/ModelId.h"
#include "server/requests/PlayerRequest.h"

class CityCell;

// "rest/army/changeAggression": the armies by number.
class RequestArmyChangeAggression : public PlayerRequest<RequestArmyChangeAggression> {
 public:
  ENGINE_TYPE_NAME(RequestArmyChangeAggression)

  Wire::List<std::int64_t> armies;
  WIRE_FIELDS(RequestArmyChangeAggression, armies)

  RequestArmyChangeAggression() = default;
  explicit RequestArmyChangeAggression(Wire::List<std::int64_t> armies) : armies(std::move(armies)) {}

  std::string url() const override { return "rest/army/changeAggression"; }
  std::string GetStringDescription() const override { return std::string(TypeName()); }
};

// "rest/army/changeRange": the armies by number.
class RequestArmyChangeRange : public PlayerRequest<RequestArmyChangeRange> {
 public:
  ENGINE_TYPE_NAME(RequestArmyChangeRange)

  Wire::List<std::int64_t> armies;
  WIRE_FIELDS(RequestArmyChangeRange, armies)

  RequestArmyChangeRange() = default;
  explicit RequestArmyChangeRange(Wire::List<std::int64_t> armies) : armies(std::move(armies)) {}

  std::string url() const override { return "rest/army/changeRange"; }
  std::string GetStringDescription() const override { return std::string(TypeName()); }
};

// "rest/army/info": the army group standing on a city cell.
class RequestArmyGroupInfo : public PlayerRequest<RequestArmyGroupInfo> {
 public:
  ENGINE_TYPE_NAME(RequestArmyGroupInfo)

  std::shared_ptr<MapPosition> pos;
  WIRE_FIELDS(RequestArmyGroupInfo, pos)

  RequestArmyGroupInfo() = default;
  // The cell's position, through PositionOfCell.
  explicit RequestArmyGroupInfo(const CityCell& cell);
  // The position of a city cell. The cells belong to a higher layer, which sets this at start-up; until then
  // a cell gives no position.
  static std::function<std::shared_ptr<MapPosition>(const CityCell& cell)> PositionOfCell;

  std::string url() const override { return "rest/army/info"; }
  std::string GetStringDescription() const override { return "RequestArmyGroupInfo[" + RequestText::Of(pos) + "]"; }
};

// "rest/army/order": an order of the selected armies to a position or against an army.
class RequestArmyOrder : public PlayerRequest<RequestArmyOrder> {
 public:
  ENGINE_TYPE_NAME(RequestArmyOrder)

  Wire::Text jobId;
  std::shared_ptr<MapPosition> targetPosition;
  std::shared_ptr<ModelId> targetArmy;
  std::shared_ptr<ArmiesGuiContext> context;
  WIRE_FIELDS(RequestArmyOrder, jobId, targetPosition, targetArmy, context)

  RequestArmyOrder() = default;
  // The target and the context are set afterwards.
  explicit RequestArmyOrder(Wire::Text jobId) : jobId(std::move(jobId)) {}

  std::string url() const override { return "rest/army/order"; }
  std::string GetStringDescription() const override { return "ArmyOrderRequest[" + RequestText::Of(jobId) + "]"; }
};

// "rest/army/formation": a unit chosen for a formation slot of the armies.
class RequestFormationUnit : public PlayerRequest<RequestFormationUnit> {
 public:
  ENGINE_TYPE_NAME(RequestFormationUnit)

  Wire::List<std::shared_ptr<ModelId>> armies;
  Wire::Text unitKey;
  std::int32_t slotNum = 0;
  WIRE_FIELDS(RequestFormationUnit, armies, unitKey, slotNum)

  RequestFormationUnit() = default;
  RequestFormationUnit(Wire::List<std::shared_ptr<ModelId>> armies, Wire::Text unitKey, std::int32_t slotNum)
      : armies(std::move(armies)), unitKey(std::move(unitKey)), slotNum(slotNum) {}

  std::string url() const override { return "rest/army/formation"; }
  std::string GetStringDescription() const override { return "RequestFormationUnit"; }
};

// "rest/army/showArmyOptions": the options of the selected armies.
class RequestShowArmyOptions : public PlayerRequest<RequestShowArmyOptions> {
 public:
  ENGINE_TYPE_NAME(RequestShowArmyOptions)

  Wire::List<std::shared_ptr<ModelId>> armies;
  WIRE_FIELDS(RequestShowArmyOptions, armies)

  RequestShowArmyOptions() = default;
  explicit RequestShowArmyOptions(Wire::List<std::shared_ptr<ModelId>> armies) : armies(std::move(armies)) {}

  std::string url() const override { return "rest/army/showArmyOptions"; }
  std::string GetStringDescription() const override { return std::string(TypeName()); }
};

#pragma once
// The server model of one city and the composite root of the city view: its owner, grid of cells,
// buildings and obstacles, fog, combat, running constructions, resources, terraforming, the jobs it offers
// and the world-map surroundings drawn around it.
//
// Registering the city registers its cells (moved from the received list into the map by position), its
// constructions, fog, combat, resources and terraforms as its parts, which announce nothing; the city's own
// hooks announce it with its leader, resources and terraforms. Registration consumes the cell list, so a
// decoded city is registered once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/models/CityBuildingModel.h"
#include "data/models/CityCellModel.h"
#include "data/models/CityFogModel.h"
#include "data/models/CityJobButtons.h"
#include "data/models/CityResourcesModel.h"
#include "data/models/CityTerraformsModel.h"
#include "data/models/CombatModel.h"
#include "data/models/IServerModelRoot.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/MapPosition.h"
#include "data/models/ModelEquality.h"
#include "data/models/ServerModel.h"
#include "data/models/SharedEnums.h"
#include "data/models/TaskContainerModel.h"
#include "foundation/wire/Wire.h"

// Id: a CityModelId {id}.
class CityModel : public ServerModelOf<CityModel>, public IServerModelRoot {
 public:
  ENGINE_TYPE_NAME(CityModel)

  using CellMap = Wire::Map<std::shared_ptr<MapPosition>, std::shared_ptr<CityCellModel>>;

  std::shared_ptr<ModelId> ownerId;  // any id kind, read by its type key
  Wire::Text name;
  Wire::Text ownerName;
  AttitudeKind ownerAttitude = AttitudeKind::None;  // the owner's relation to the local player
  bool ownerIsNpc = false;
  std::shared_ptr<MapPosition> size;      // x columns, y rows
  std::shared_ptr<MapPosition> position;  // the city's cell on the world map
  std::shared_ptr<CityLeaderModel> leader;
  std::shared_ptr<CityFogModel> fog;
  std::shared_ptr<CombatModel> combat;
  // The cells as received; registration moves them into cellsMap and drops the list.
  Wire::List<std::shared_ptr<CityCellModel>> cells;
  // Keyed by the text form "x:y"; a member name that gives no position fails the whole city
  // (Wire::DecodeError).
  CellMap cellsMap;
  Wire::List<std::shared_ptr<CityBuildingModel>> buildings;  // in server order
  // When absent the city view derives one obstacle per cell with a high tile.
  Wire::List<std::shared_ptr<CityObstacleModel>> obstacles;
  Wire::List<std::shared_ptr<JobButtonDetails>> jobList;
  std::shared_ptr<TaskContainerModel> constructions;  // the tasks of running constructions
  std::shared_ptr<CityResourcesModel> resources;
  Wire::List<std::shared_ptr<CityWorldMapModel>> worldMapNeighbours;
  Wire::List<std::shared_ptr<TileJobButtonDetails>> tileServices;  // jobs on free cells, one per tile type
  std::shared_ptr<CityTerraformsModel> terraforms;
  WIRE_FIELDS_OF(CityModel, ServerModel, ownerId, name, ownerName, ownerAttitude, ownerIsNpc, size, position,
                 leader, fog, combat, cells, cellsMap, buildings, obstacles, jobList, constructions,
                 resources, worldMapNeighbours, tileServices, terraforms)

  // "_t" first, then the fields that are set ("cells" only while the list exists).
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  // The lists and the cell map by identity: two cities decoded apart are never equal, so replacing a
  // registered city always counts as a change.
  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CityModel& a, const CityModel& b) { return &a == &b || a.Equals(b); }

  // "CityModel[" + id + "," + owner id + "]"
  std::string ToString() const override;

  bool isOwner() const { return ownerAttitude == AttitudeKind::Owner; }
  bool isEnemy() const { return ownerAttitude == AttitudeKind::Enemy; }
  bool isAlly() const { return ownerAttitude == AttitudeKind::Ally; }

  // The id of the city's CityModelId; 0 without one or for an id of another kind.
  std::int64_t GetCityId() const;

  Wire::List<std::shared_ptr<JobButtonDetails>> GetJobs() const override { return jobList; }
  std::shared_ptr<ModelId> GetModelId() const override { return modelId; }

  // Inside the grid: 0 <= x < size.x and 0 <= y < size.y; false without a size.
  bool IsCellValid(std::int32_t x, std::int32_t y) const;
  bool IsCellValid(const MapPosition& cell) const { return IsCellValid(cell.x, cell.y); }
  // Every cell of the rectangle at the position spanning rectSize is inside the grid; a rectangle with a
  // width or height of 0 or less is valid.
  bool IsCellsValid(const MapPosition& cell, const MapPosition& rectSize) const;

  // The cell stored under the position. Null without a map, silently; with a map but no such cell, the
  // missing cell is reported to the server and the answer is null.
  std::shared_ptr<CityCellModel> GetCellModel(const std::shared_ptr<MapPosition>& cell) const;
  // The first building in list order of that type; null without a list or a match.
  std::shared_ptr<CityBuildingModel> GetBuildingModel(const Wire::Text& buildingType) const;
  // The first building in list order of that type with at least that level.
  std::shared_ptr<CityBuildingModel> GetBuildingModelWithMinLevel(const Wire::Text& buildingType,
                                                                  std::int32_t level) const;
  // Puts a changed cell into the map under its position when there is a map and the position is inside
  // the grid; otherwise nothing.
  void UpdateModel(const std::shared_ptr<CityCellModel>& newModel);

  void RegisterModel(ModelRegisterKind kind) override;
  void UnregisterModel(ModelRegisterKind kind) override;

  void OnServerModelAppeared() override;
  void OnServerModelChanged() override;
  void OnServerModelUnregistered() override;

  // The server and the resource display are higher layers, which set these at start-up; until then a
  // missing cell is not reported, and a city without resources leaves the display as it is.
  // Reports the text of a missing cell to the server (context "CityModel").
  static std::function<void(const std::string& text)> ReportMissingCell;
  // Clears the resources shown when a city appears without any.
  static std::function<void()> ResetResources;
};

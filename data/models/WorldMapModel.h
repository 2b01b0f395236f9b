#pragma once
// The world map as the server describes it: the map model with its bounds, background image, the player's
// own cities and the rectangles (chunks) of tiles that the client asked for; the cells of a chunk with their
// tile and optional city; the terraforming ranges inside a chunk; the compact single-cell forms.
//
// Position-keyed maps ("cells", "ownCities") are read from "x:y" member names; a name that is no position
// fails the whole model (Wire::DecodeError). Their writers serve logs only: each key is the position's JSON
// text, which the printer escapes as a member name.

#include <cstdint>
#include <memory>
#include <string>

#include "data/assets/WorldMapTile.h"
#include "foundation/wire/Wire.h"
#include "data/models/IServerModelRoot.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/MapPosition.h"
#include "data/models/ModelEquality.h"
#include "data/models/ServerModel.h"
#include "data/models/SharedEnums.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/core/TypeName.h"

// The city or location on a world-map cell (no type key).
class WorldMapCityModel {
 public:
  std::int32_t cityId = 0;  // the low 32 bits of what the server sends
  AttitudeKind attitude = AttitudeKind::None;
  std::shared_ptr<PlayerModelId> owner;
  Wire::Text ownerName;
  Wire::Text name;
  Wire::Text image;  // key of the city's look
  bool isCity = false;
  bool isOutpost = false;
  WIRE_FIELDS(WorldMapCityModel, cityId, attitude, owner, ownerName, name, image, isCity, isOutpost)

  static std::shared_ptr<WorldMapCityModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<WorldMapCityModel>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }
  bool Equals(const WorldMapCityModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const WorldMapCityModel& a, const WorldMapCityModel& b) { return a.Equals(b); }
};

// One cell of a chunk: its tile and the city on it, if any.
class WorldMapCellModel : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(WorldMapCellModel)
  WorldMapTile tile = WorldMapTile::Default;
  std::shared_ptr<WorldMapCityModel> city;
  WIRE_FIELDS(WorldMapCellModel, tile, city)

  static std::shared_ptr<WorldMapCellModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<WorldMapCellModel>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::WriteTyped(*this, kTypeName); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }
  bool Equals(const WorldMapCellModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const WorldMapCellModel& a, const WorldMapCellModel& b) { return a.Equals(b); }
};

// A compact cell that names its own position.
class WorldMapCellModelv2 : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(WorldMapCellModelv2)
  std::int32_t x = 0;
  std::int32_t y = 0;
  WorldMapTile tile = WorldMapTile::Default;
  WIRE_FIELDS(WorldMapCellModelv2, x, y, tile)

  static std::shared_ptr<WorldMapCellModelv2> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<WorldMapCellModelv2>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::WriteTyped(*this, kTypeName); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }
  bool Equals(const WorldMapCellModelv2& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const WorldMapCellModelv2& a, const WorldMapCellModelv2& b) { return a.Equals(b); }
};

// A compact city; its id keeps all 64 bits.
class WorldMapCityModelv2 : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(WorldMapCityModelv2)
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int64_t cityId = 0;
  Wire::Text cityName;
  Wire::Text ownerName;
  WIRE_FIELDS(WorldMapCityModelv2, x, y, cityId, cityName, ownerName)

  static std::shared_ptr<WorldMapCityModelv2> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<WorldMapCityModelv2>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::WriteTyped(*this, kTypeName); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }
  bool Equals(const WorldMapCityModelv2& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const WorldMapCityModelv2& a, const WorldMapCityModelv2& b) { return a.Equals(b); }
};

// A rectangle of tiles where terraforming is allowed, both corners inclusive, less the excluded positions.
class WorldMapTerraformRangeModel {
 public:
  std::shared_ptr<MapPosition> pos1;  // smallest x and y
  std::shared_ptr<MapPosition> pos2;  // largest x and y
  Wire::List<std::shared_ptr<MapPosition>> excludes;
  WIRE_FIELDS(WorldMapTerraformRangeModel, pos1, pos2, excludes)

  static std::shared_ptr<WorldMapTerraformRangeModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<WorldMapTerraformRangeModel>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  // Whether the position is one of the excluded ones (false without a list).
  bool Excludes(std::int32_t x, std::int32_t y) const;
};

using WorldMapCellMap = Wire::Map<std::shared_ptr<MapPosition>, std::shared_ptr<WorldMapCellModel>>;

// One rectangle of the map as the server sent it; bounds inclusive.
class WorldMapDataChunk {
 public:
  std::int32_t minX = 0;
  std::int32_t maxX = 0;
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
  WorldMapCellMap cells;  // null when the key is absent
  WorldMapTile defaultTile = WorldMapTile::Default;  // every position without an entry in cells
  Wire::List<std::shared_ptr<WorldMapTerraformRangeModel>> terraformingInfo;  // null when absent
  WIRE_FIELDS(WorldMapDataChunk, minX, maxX, minY, maxY, cells, defaultTile, terraformingInfo)

  static std::shared_ptr<WorldMapDataChunk> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<WorldMapDataChunk>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const;
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  // The cell stored at the position; null without a map or an entry.
  std::shared_ptr<WorldMapCellModel> GetCell(std::int32_t x, std::int32_t y) const;
};

// The root model of the world map view. Id: a WorldMapModelId.
class WorldMapModel : public ServerModelOf<WorldMapModel>, public IServerModelRoot {
 public:
  ENGINE_TYPE_NAME(WorldMapModel)

  Wire::List<std::shared_ptr<JobButtonDetails>> jobs;  // read with the base job reader
  Wire::Text imagePath;  // appended to the lobby server address
  std::int32_t worldMapMinX = 0;
  std::int32_t worldMapMaxX = 0;
  std::int32_t worldMapMinY = 0;
  std::int32_t worldMapMaxY = 0;
  WorldMapCellMap ownCities;
  Wire::List<std::shared_ptr<WorldMapDataChunk>> chunks;
  WIRE_FIELDS_OF(WorldMapModel, ServerModel, jobs, imagePath, worldMapMinX, worldMapMaxX, worldMapMinY,
                 worldMapMaxY, ownCities, chunks)

  // "_t" first; position keys as JSON text.
  Engine::JsonObjectPtr SerializeJson() const override;

  Wire::List<std::shared_ptr<JobButtonDetails>> GetJobs() const override { return jobs; }
  std::shared_ptr<ModelId> GetModelId() const override { return modelId; }
};

// The job buttons of the world map: the base fields, written without a type key.
class WorldMapJobButtonDetails : public JobButtonDetails {
 public:
  ENGINE_TYPE_NAME(WorldMapJobButtonDetails)
  WIRE_FIELDS_OF(WorldMapJobButtonDetails, JobButtonDetails)

  static std::shared_ptr<WorldMapJobButtonDetails> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<WorldMapJobButtonDetails>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::Write(*this); }
};

// A position map written for logs: each key is the position's JSON text; null cells are left out.
Engine::JsonObjectPtr WriteWorldMapCellMap(const WorldMapCellMap& map);

#pragma once
// The model ids of the world map: the map itself and one tile of it. Note the key spellings: "worldMapId"
// here, "worldmapId" in the tile id; the server sends them so.

#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>

#include "foundation/wire/Wire.h"
#include "data/models/ids/ModelId.h"

class WorldMapModelId : public ModelIdOf<WorldMapModelId> {
 public:
  ENGINE_TYPE_NAME(WorldMapModelId)
  std::int64_t worldMapId = 0;
  WIRE_FIELDS(WorldMapModelId, worldMapId)

  WorldMapModelId() = default;
  explicit WorldMapModelId(std::int64_t worldMapId) : worldMapId(worldMapId) {}
  bool IsUnknown() const override { return false; }
  // The id in decimal.
  std::string ToString() const override { return std::to_string(worldMapId); }
};

class WorldMapTileModelId : public ModelIdOf<WorldMapTileModelId> {
 public:
  ENGINE_TYPE_NAME(WorldMapTileModelId)
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int64_t worldmapId = 0;
  WIRE_FIELDS(WorldMapTileModelId, x, y, worldmapId)

  WorldMapTileModelId() = default;
  WorldMapTileModelId(std::int32_t x, std::int32_t y, std::int64_t worldmapId) : x(x), y(y), worldmapId(worldmapId) {}
  bool IsUnknown() const override { return false; }
  // "<worldmapId>x<x>x<y>", the map first.
  std::string ToString() const override;
  // WorldMapTerraformCellModel.
  std::optional<std::type_index> GetAffectedType() const override;
};

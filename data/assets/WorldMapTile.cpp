/*
 * Sorts tiles into ground groups by their numeric value and derives from the group whether a tile
 * can be terraformed or blocks.
 */
#include "data/assets/WorldMapTile.h"

#include <string>

#include "foundation/core/Logger.h"

WorldMapTileGroup WorldMapTileExtensions::GetGroup(WorldMapTile tile) {
  const auto value = static_cast<std::int32_t>(tile);
  // The order of the tests matters, as each bound relies on the earlier ones having failed: 206
  // (Water0101) first passes at < 240 and is Water, 246 (Deep0101) at < 300 and is DeepWater. A
  // new tile needs a value inside its group's range.
  if (value == 0) return WorldMapTileGroup::Clean;
  if (value < 100) return WorldMapTileGroup::Tree;
  if (value < 200) return WorldMapTileGroup::Rock;
  if (value < 240) return WorldMapTileGroup::Water;
  if (value < 300) return WorldMapTileGroup::DeepWater;
  if (value < 400) return WorldMapTileGroup::Wall;
  if (value < 500) return WorldMapTileGroup::Construction;
  Engine::Logger::LogError("ValleyTile.GetGroup: unknown group for " + Engine::EnumToString(tile));
  return WorldMapTileGroup::Clean;
}

bool WorldMapTileExtensions::CanTerraform(WorldMapTile tile) {
  switch (GetGroup(tile)) {
    case WorldMapTileGroup::Clean:
    case WorldMapTileGroup::Tree:
    case WorldMapTileGroup::Rock:
    case WorldMapTileGroup::Water:
    case WorldMapTileGroup::Wall:
      return true;
    default:
      return false;
  }
}

bool WorldMapTileExtensions::CanBlock(WorldMapTile tile) {
  switch (GetGroup(tile)) {
    case WorldMapTileGroup::DeepWater:
    case WorldMapTileGroup::Water:
    case WorldMapTileGroup::Wall:
      return true;
    default:
      // Construction tiles share one group, so the water and wall ones are named singly;
      // Build_Trees (402) ends here with false.
      return tile == WorldMapTile::Build_Water || tile == WorldMapTile::Clean_Water ||
             tile == WorldMapTile::Build_Wall || tile == WorldMapTile::Clean_Wall;
  }
}

#pragma once
// The world map's tile vocabulary. The value names double as sprite names in the tile atlas. The four digits
// of the rock, water, deep and wall names are a neighbour mask chosen by the server: the client never decodes
// them, it only draws the sprite of the same name.

#include <cstdint>

#include "foundation/utils/EnumNames.h"

enum class WorldMapTile : std::int32_t {
  Default = 0,
  Tree1 = 1,
  Tree2 = 2,
  Tree3 = 3,
  Tree4 = 4,
  Tree5 = 5,
  Rock0000 = 101,
  Rock0001 = 102,
  Rock0010 = 103,
  Rock0011 = 104,
  Rock0100 = 105,
  Rock0101 = 106,
  Rock0110 = 107,
  Rock0111 = 108,
  Rock1000 = 109,
  Rock1001 = 110,
  Rock1010 = 111,
  Rock1011 = 112,
  Rock1100 = 113,
  Rock1101 = 114,
  Rock1110 = 115,
  Rock1111 = 116,
  Rock2x2_1001 = 117,
  Rock2x2_1100 = 118,
  Rock2x2_0110 = 119,
  Rock2x2_0011 = 120,
  Rock3x3_0000 = 121,
  Rock3x3_1001 = 122,
  Rock3x3_1000 = 123,
  Rock3x3_1100 = 124,
  Rock3x3_0100 = 125,
  Rock3x3_0101 = 126,
  Rock3x3_0010 = 127,
  Rock3x3_0011 = 128,
  Rock3x3_0001 = 129,
  Water0000 = 201,
  Water0001 = 202,
  Water0010 = 203,
  Water0011 = 204,
  Water0100 = 205,
  Water0101 = 206,
  Water0110 = 207,
  Water0111 = 208,
  Water1000 = 209,
  Water1001 = 210,
  Water1010 = 211,
  Water1011 = 212,
  Water1100 = 213,
  Water1101 = 214,
  Water1110 = 215,
  Water1111 = 216,
  Deep0000 = 241,
  Deep0001 = 242,
  Deep0010 = 243,
  Deep0011 = 244,
  Deep0100 = 245,
  Deep0101 = 246,
  Deep0110 = 247,
  Deep0111 = 248,
  Deep1000 = 249,
  Deep1001 = 250,
  Deep1010 = 251,
  Deep1011 = 252,
  Deep1100 = 253,
  Deep1101 = 254,
  Deep1110 = 255,
  Deep1111 = 256,
  Wall0000 = 301,
  Wall0001 = 302,
  Wall0010 = 303,
  Wall0011 = 304,
  Wall0100 = 305,
  Wall0101 = 306,
  Wall0110 = 307,
  Wall0111 = 308,
  Wall1000 = 309,
  Wall1001 = 310,
  Wall1010 = 311,
  Wall1011 = 312,
  Wall1100 = 313,
  Wall1101 = 314,
  Wall1110 = 315,
  Wall1111 = 316,
  Build_Water = 401,
  Build_Trees = 402,
  Build_Rocks = 403,
  Build_Wall = 404,
  Clean_Water = 451,
  Clean_Trees = 452,
  Clean_Rocks = 453,
  Clean_Wall = 454,
  Transparent = 9999,
};
ENUM_NAMES(WorldMapTile, Default, Tree1, Tree2, Tree3, Tree4, Tree5, Rock0000, Rock0001, Rock0010, Rock0011,
           Rock0100, Rock0101, Rock0110, Rock0111, Rock1000, Rock1001, Rock1010, Rock1011, Rock1100, Rock1101,
           Rock1110, Rock1111, Rock2x2_1001, Rock2x2_1100, Rock2x2_0110, Rock2x2_0011, Rock3x3_0000,
           Rock3x3_1001, Rock3x3_1000, Rock3x3_1100, Rock3x3_0100, Rock3x3_0101, Rock3x3_0010, Rock3x3_0011,
           Rock3x3_0001, Water0000, Water0001, Water0010, Water0011, Water0100, Water0101, Water0110,
           Water0111, Water1000, Water1001, Water1010, Water1011, Water1100, Water1101, Water1110, Water1111,
           Deep0000, Deep0001, Deep0010, Deep0011, Deep0100, Deep0101, Deep0110, Deep0111, Deep1000, Deep1001,
           Deep1010, Deep1011, Deep1100, Deep1101, Deep1110, Deep1111, Wall0000, Wall0001, Wall0010, Wall0011,
           Wall0100, Wall0101, Wall0110, Wall0111, Wall1000, Wall1001, Wall1010, Wall1011, Wall1100, Wall1101,
           Wall1110, Wall1111, Build_Water, Build_Trees, Build_Rocks, Build_Wall, Clean_Water, Clean_Trees,
           Clean_Rocks, Clean_Wall, Transparent)

// What kind of ground a tile is.
enum class WorldMapTileGroup : std::int32_t {
  Clean = 0,
  Construction = 1,
  Water = 2,
  DeepWater = 3,
  Tree = 4,
  Rock = 5,
  Wall = 6,
};
ENUM_NAMES(WorldMapTileGroup, Clean, Construction, Water, DeepWater, Tree, Rock, Wall)

class WorldMapTileExtensions {
 public:
  // By value range; a value past the construction tiles (Transparent) logs an error and is Clean.
  static WorldMapTileGroup GetGroup(WorldMapTile tile);
  static bool IsGroup(WorldMapTile tile, WorldMapTileGroup group) { return GetGroup(tile) == group; }
  static bool CanBuild(WorldMapTile tile) { return GetGroup(tile) == WorldMapTileGroup::Clean; }
  // Clean, Tree, Rock, Water or Wall.
  static bool CanTerraform(WorldMapTile tile);
  // Water, deep water and walls, and the water and wall construction tiles.
  static bool CanBlock(WorldMapTile tile);
};

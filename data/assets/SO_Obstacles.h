#pragma once
// The obstacle table: the generic obstacle object, the looks of every obstacle kind by style, and the
// pieces drawn between neighbouring rock cells and between neighbouring tree cells.
//
// Looks are indexed once at start-up from the template documents under _resourcesPath, named
// "<prefix>_<kind>[_<style>]" with the kind the lower-case name of a city tile and the style a number.
//
// The copies that give the obstacle object are defined in the city layer, which has its class.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/assets/SO_Base.h"
#include "foundation/wire/Wire.h"
#include "data/models/SharedEnums.h"
#include "platform/core/Template.h"

class CityObjectObstacle;

class SO_Obstacles : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Obstacles)

  platform::Template _template;  // root: CityObjectObstacle
  std::string _resourcesPath = "Environment/Obstacles/Single Obstacles";
  std::vector<platform::Template> _connectionsRock;
  std::vector<platform::Template> _connectionsTree;
  // Looks by obstacle kind, then by style number.
  std::unordered_map<std::string, std::map<std::int32_t, platform::Template>> renderers;

  void Initialize() { LoadTemplates(); }
  // Indexes the looks under _resourcesPath; names with the wrong number of pieces, styles that are not
  // numbers and duplicates are logged as warnings and the indexing goes on.
  void LoadTemplates();

  // The kind's name in lower case.
  bool GetObstacleInstance(CityTile type, CityObjectObstacle*& instance) const;
  // A new generic obstacle carrying a copy of one of the kind's looks, the style drawn uniformly and the
  // looks turned about the vertical axis by 0, 90, 180 or 270 degrees. False without a type, without the
  // generic template, or for a kind without looks.
  bool GetObstacleInstance(const Wire::Text& type, CityObjectObstacle*& instance) const;
  // A copy of one of the connection pieces of ROCK or TREE, each equally likely; none for other tiles
  // (and when there are no pieces).
  platform::GameObject* GetTileConnectionInstance(CityTile tile) const;

  void ReadFields(AssetReader& reader) override;
};

// An obstacle asset with one template. Nothing calls it.
class SO_Environment_Obstacle : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Environment_Obstacle)

  platform::Template _template;
  CityObjectObstacle* GetTemplateInstance() const;
  void ReadFields(AssetReader& reader) override;
};

#pragma once
// World-map parts whose behaviour is still to come, reduced to what the map and its view call now.

#include <memory>

#include "data/models/MapPosition.h"
#include "foundation/core/BaseBehaviour.h"
#include "presentation/states/GuiState.h"

class WorldMapCellModel;
class WorldMapView;

// A city marker. Stand-in: it keeps the cell it was given and stands at its tile.
class WorldMapCity : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(WorldMapCity)
  std::shared_ptr<WorldMapCellModel> model;
  MapPosition position;
};

// The world map's input states. Stand-ins: they take no input yet.
class GuiStateWorldMap : public ::GuiState {
 public:
  ENGINE_TYPE_NAME(GuiStateWorldMap)
  bool debug() const override { return false; }
};

class GuiStateWorldMapDefault : public GuiStateWorldMap {
 public:
  ENGINE_TYPE_NAME(GuiStateWorldMapDefault)
};

class GuiStateWorldMapTerraforming : public GuiStateWorldMap {
 public:
  ENGINE_TYPE_NAME(GuiStateWorldMapTerraforming)
};

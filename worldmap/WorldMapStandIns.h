#pragma once
// World-map parts whose behaviour is still to come, reduced to what the map and its view call now.

#include <memory>

#include "data/models/MapPosition.h"
#include "foundation/core/BaseBehaviour.h"
#include "worldmap/GuiStateWorldMap.h"
#include "worldmap/WorldMapCity.h"

class CampaignModel;
class WorldMapView;

// The drawing of one campaign. Stand-in: it keeps the campaign it was given.
class CampaignRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CampaignRenderer)
  std::shared_ptr<CampaignModel> campaign;
  int setDataCount = 0;
  void SetData(const std::shared_ptr<CampaignModel>& model, WorldMapView* view) {
    campaign = model;
    ++setDataCount;
  }
};

#pragma once
// Where the world map's parts are declared for the map and its view: the city markers, the input states and
// the campaign renderer.

#include "worldmap/CampaignRenderer.h"
#include "worldmap/GuiStateWorldMap.h"
#include "worldmap/WorldMapCity.h"

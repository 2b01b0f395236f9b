#pragma once
// The world map's parts, for the map and its view in one include: the city markers, the input states and
// the campaign renderer.

#include "worldmap/CampaignRenderer.h"
#include "worldmap/GuiStateWorldMap.h"
#include "worldmap/WorldMapCity.h"

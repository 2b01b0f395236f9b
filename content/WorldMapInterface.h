#pragma once
// The world map's city markers and labels, and its interface: the selected-tile panel, the terraforming
// toggle and the panel of the tile under the camera.

class WorldMapTemplates;
class WorldMapView;
namespace platform {
class Transform;
}

// A marker template per city image key, the default marker and the city label.
void RegisterWorldMapCityTemplates();
// Points the view's templates at those markers.
void AddWorldMapCityTemplates(WorldMapTemplates& templates);
// The interface parts on the view's canvas, and the view's own-city size curve. After the view is made, so
// the panels find it when they wake.
void AddWorldMapInterface(platform::Transform* canvas, WorldMapView& view);

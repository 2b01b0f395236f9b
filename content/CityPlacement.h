#pragma once
// The City scene's placement parts (the ghost placer with its footprint tile, the widget that follows it),
// the city toolbar and the list of the player's cities.

namespace platform {
class Transform;
}

// "BuildingPlacerTile": one footprint tile, a flat quad whose root carries the mesh renderer.
void RegisterPlacementTemplates();
// The placer in the world, and the toolbar and city list under the canvas.
void AddPlacementSceneParts(platform::Transform* canvas);

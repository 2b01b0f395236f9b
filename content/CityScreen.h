#pragma once
// The city screen's own objects: the floating effect of collected resources and the top panel.

// "CollectResourceRenderer": a world-space amount and icon over a burst of particles.
void RegisterCollectResourceTemplate();

namespace platform {
class Transform;
}

// The city screen's top panel under the canvas: a counter per resource (amount, storage bar, income), the
// city's name and owner, the leader's portrait, and the world map, leader and current city buttons.
void AddCityTopPanel(platform::Transform* canvas);

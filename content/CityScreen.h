#pragma once
// The city screen's own objects: the floating effect of collected resources and the top panel.

// "CollectResourceRenderer": a world-space amount and icon over a burst of particles.
void RegisterCollectResourceTemplate();

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

// The city screen's top panel under the canvas: a counter per resource (amount, storage bar, income), the
// city's name, owner and the owner's standing, the leader's portrait, and the world map, leader and current
// city buttons. Answers the panel (it carries the TopPanel marker).
platform::GameObject* AddCityTopPanel(platform::Transform* canvas);

// The city screen's side menu at the right edge (profile and quit), slid out and in by its tab; closed at
// first. Answers the sliding group.
platform::GameObject* AddCitySideMenu(platform::Transform* canvas);

#pragma once
// The city screen's own objects: the floating effect of collected resources and the top panel.

// The height of the city screen's header band, the top of its row of buttons along the bottom edge and the
// widest handle of a panel closed past a side edge, in canvas units: the city's markers keep between them.
inline constexpr float kCityHeaderHeight = 200.0f;
inline constexpr float kCityButtonRowTop = 82.0f;
inline constexpr float kCityEdgeHandleWidth = 40.0f;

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

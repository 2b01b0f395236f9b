#pragma once
// The developer objects of the code-built scenes: the inspector on the city and the world map, and, while
// the developer switch `developerTools` is on, the open admin panel, the frame-time label and the building
// labels of the city.

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

// The ink of the frame-time and building labels.
inline const platform::Color kDebugInk{1.0f, 1.0f, 0.4f, 1.0f};
// Where a building's label hangs from the building's renderers, in world units: a little up and towards the
// city camera (which looks along +z), so that the building's own faces stay behind it.
inline const platform::Vector3 kBuildingLabelOffset{0.0f, 1.0f, -2.0f};

// The inspector object (it draws only what the debug table's overlay switches ask).
void AddDebugInspector();
// The admin panel and the frame-time label under the city's canvas; nothing with the switch off.
void AddCityDeveloperTools(platform::Transform* canvas);
// A label that follows the building under the building object's root; nothing with the switch off.
void AddBuildingDebugLabel(platform::GameObject* building);

#pragma once
// The activity log panel of the city and the world map: five tabs (armies, construction, crafting,
// campaigns, terraforming) over a column of containers, sliding in from the right edge.

#include "platform/math/Vector2.h"

class UIActivityLog;

namespace platform {
class Transform;
}

// The row templates: "ActivityRowBuilding", "ActivityRowTerraforming", "ActivityRowCraftOrder",
// "ActivityRowArmy", "ActivityRowGroup", "ActivityRowWorldTerraforming", "ActivityRowCampaign",
// "ActivityRowEvent".
void RegisterActivityLogTemplates();

// The panel under the canvas, centred when open at the position from the middle of the canvas's right
// edge (closed, it waits past that edge with its handle in sight); its repositioner's id is "ActivityLog".
UIActivityLog* AddActivityLog(platform::Transform* canvas, platform::Vector2 at, bool open = true);

#pragma once
// The chat panel of the city screen: tabs, the lines of the selected chat, the input line, the tactics
// panel and the drag handle, sliding in from the left edge (closed at first; a click on the handle opens it).

#include "platform/math/Vector2.h"

class ChatContainer;

namespace platform {
class Transform;
}

// "ChatTabButton", the line views ("ChatLineText", "ChatLineBattleReport", "ChatLineCombatReport",
// "ChatLineDemolishReport"), the troop tiles ("ChatTroopTile", "CombatTroopTile") and the tactics panel's
// "CombatCommanderBlock".
void RegisterChatTemplates();

// The panel under the canvas, centred at the anchored position when open; answers the window.
ChatContainer* AddChatPanel(platform::Transform* canvas, platform::Vector2 at);

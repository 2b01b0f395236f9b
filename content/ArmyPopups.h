#pragma once
// The army and hero popup templates (army modify, hero details, stat upgrade, hire troop, hire and revive
// hero) and the templates of their list items, registered under the names the popup manager's table lists.

void RegisterArmyPopupTemplates();

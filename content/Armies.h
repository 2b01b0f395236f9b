#pragma once
// The armies in the city: the army and group views, the walker, the emblem, the unit figures and the
// kill-feed popup (it rises and fades in 1.5 s, then ends itself), as coloured meshes and plain widgets.

void RegisterArmyTemplates();

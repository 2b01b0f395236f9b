#pragma once
// The city's type-key decoders: its task kinds, its combat's (CombatEntityArmy, CombatEntityGroup,
// CombatUpdateModel, ArmiesGuiContext) and the city tutorial's.

void RegisterCityDecoders();
void RegisterArmyDecoders();
// The city tutorial's task kinds (after the tutorial engine's).
void RegisterTutorialCityDecoders();

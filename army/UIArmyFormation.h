#pragma once
// The formation panel of the selected armies. Stand-in: it takes the army views that offer themselves and
// shows nothing.

class CityCombatEntityArmy;

class UIArmyFormation {
 public:
  static void RegisterArmy(CityCombatEntityArmy*) {}
};

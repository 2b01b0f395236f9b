#pragma once
// The arrows of the armies' paths. Stand-in: it takes the army and group views that offer themselves and
// draws nothing.

class CityCombatEntityArmy;
class CityCombatEntityGroup;

class ArmyPathRenderer {
 public:
  static void Add(CityCombatEntityArmy*) {}
  static void Add(CityCombatEntityGroup*) {}
};

#pragma once
// The views the city's templates make for the combat controller: an army, a group of armies on one cell,
// and a short-lived entity. Stand-ins: plain combat entity views with no behaviour of their own.

#include "army/AbstractCombatEntity.h"

class CityCombatEntityArmy : public AbstractCombatEntity {
 public:
  ENGINE_TYPE_NAME(CityCombatEntityArmy)
};

class CityCombatEntityGroup : public AbstractCombatEntity {
 public:
  ENGINE_TYPE_NAME(CityCombatEntityGroup)
};

class TemporaryCombatEntity : public AbstractCombatEntity {
 public:
  ENGINE_TYPE_NAME(TemporaryCombatEntity)
};

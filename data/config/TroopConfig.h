#pragma once
// The static values of one troop type as the server sends them at setup: combat and movement values,
// upkeep and population, the cost lines, the type tags (a hero's tags hold "HERO") and the attack bonuses.
// Plain data: no "_t", compared by identity; shared by everyone who looked it up and never changed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/wire/Wire.h"
#include "data/models/ResRequirements.h"

class TroopConfig {
 public:
  static constexpr std::string_view HERO = "HERO";

  Wire::Text type;  // the registry's key
  std::int32_t baseAttack = 0;
  std::int32_t walkSpeed = 0;
  std::int32_t worldMapWalkSpeed = 0;
  std::int32_t hitpoints = 0;
  std::int32_t sight = 0;
  std::int32_t range = 0;
  Wire::Text morale;
  std::int32_t capacity = 0;
  float upkeep = 0.0f;
  std::int32_t population = 0;
  std::int32_t usedMercenaryPoints = 0;
  std::int32_t usedShips = 0;
  std::int32_t attackSpeed = 0;
  std::int32_t buildingAttack = 0;
  Wire::List<std::shared_ptr<ResourceRequirementModel>> requirements;
  // A set: each tag once, in the order first read (and written in that order).
  Wire::List<Wire::Text> types;
  // Every entry is written, also a bonus of 0.
  Wire::Map<std::string, std::int32_t> attackBonus;
  WIRE_FIELDS(TroopConfig, type, baseAttack, walkSpeed, worldMapWalkSpeed, hitpoints, sight, range, morale,
              capacity, upkeep, population, usedMercenaryPoints, usedShips, attackSpeed, buildingAttack,
              requirements, types, attackBonus)

  static std::shared_ptr<TroopConfig> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<TroopConfig>(source);
  }
  // The after-read step: a tag that repeats is held once.
  void OnDeserialized();
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  // The translations of "unit.title." and "unit.descr." + the type.
  std::string LocalizedTitle() const;
  std::string LocalizedDescription() const;
  // Whether the tags hold "HERO" exactly; false without tags.
  bool IsHero() const;
};

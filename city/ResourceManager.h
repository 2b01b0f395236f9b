#pragma once
// The client's picture of the resources of the city on screen and of the signed-in player, read by
// counters, cost rows and affordability checks. Player-wide kinds (GOLD, GLORY) are read from the current
// player model; the city kinds from the held city resources model, which is never null: an empty model
// stands in until a city's model arrives. Main thread.
//
// Stand-in beyond the read side: nothing feeds the held model yet (no model subscriptions, no accrual).

#include <cstdint>
#include <memory>
#include <optional>

#include "data/models/ResourceKind.h"

class CityResourcesModel;
class ResourceRequirementModel;
class ResRequirements;
class ResRequirementsIncome;

// Which kinds have a counter, and whether it is player-wide.
class ResourceSetup {
 public:
  // True for GOLD and GLORY; false for the five city kinds and for kinds without a counter.
  static bool IsGlobal(ResourceKind kind);
  // FOOD, WOOD, IRON, STONE, GOLD, GLORY and PEOPLE.
  static bool HasCounter(ResourceKind kind);
};

class ResourceManager {
 public:
  ResourceManager();
  ~ResourceManager();

  // A new empty city model (three new empty maps); fires nothing.
  void ResetResources();

  // The current amount: a player-wide kind from the current player (0 when the map lacks it or there is no
  // player), a city kind from the held model (0 when absent); none for a kind without a counter.
  std::optional<std::int32_t> GetCurrent(ResourceKind kind) const;
  // The current amount has a value and covers the requirement's amount.
  bool Fits(const ResourceRequirementModel& requirement) const;

  const std::shared_ptr<CityResourcesModel>& cityResources() const { return cityResources_; }
  const std::shared_ptr<ResRequirements>& current() const;
  const std::shared_ptr<ResRequirementsIncome>& income() const;

  // One fixed step of the city's resource accrual, run by the city view. Stand-in: nothing accrues yet.
  void UpdateResourceGathering() {}

 private:
  std::shared_ptr<CityResourcesModel> cityResources_;
};

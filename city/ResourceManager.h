#pragma once
// The client's picture of the resources of the city on screen and of the signed-in player, read by
// counters, cost rows and affordability checks. Player-wide kinds (GOLD, GLORY) are read from the current
// player model; the city kinds from the held city resources model, which is never null: an empty model
// stands in until a city's model arrives. Every resources model the server sends replaces the held one;
// between two models the city view's fixed step accrues the hourly income. Each change is announced on the
// per-kind resource channels of the event hub. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/wire/OrderedDictionary.h"
#include "foundation/events/EventListener.h"
#include "data/models/ResourceKind.h"

class CityResourcesModel;
class PlayerLocalModel;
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
  // Starts with an empty city model and follows the player and city resources models.
  ResourceManager();
  ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // A new empty city model (three new empty maps); fires nothing.
  void ResetResources();

  // Takes the model as the city's resources and fires, per kind of each of its three maps, the change from
  // the previous model's amount (0 when it had none). Kinds only the previous model had get no event.
  void CityResourceChanged(const std::shared_ptr<CityResourcesModel>& newResources);
  // Fires current changed (kind, amount, amount) for every amount of the player: a refresh without a gain.
  void PlayerChanged(const std::shared_ptr<PlayerLocalModel>& player);

  // The current amount: a player-wide kind from the current player (0 when the map lacks it or there is no
  // player), a city kind from the held model (0 when absent); none for a kind without a counter.
  std::optional<std::int32_t> GetCurrent(ResourceKind kind) const;
  // The held maximum of a city kind; none for a player-wide kind or a kind without a maximum.
  std::optional<std::int32_t> GetMax(ResourceKind kind) const;
  // The current amount has a value and covers the requirement's amount.
  bool Fits(const ResourceRequirementModel& requirement) const;

  // One fixed step of accrual: each kind of the income map gains dt / 3600 × its hourly income; whole units
  // go to AddResource, the fraction is kept. A kind met for the first time starts accruing at the next step.
  void UpdateResourceGathering();
  void UpdateResourceGathering(float dt);
  // A city kind: the held amount grows by amount, capped at the maximum when there is one; nothing when it
  // does not change, or when the held amounts lack the kind. A player-wide kind: nothing is stored (the
  // player model is the server's), but the change from the player's amount is announced. Sums saturate at
  // the ends of the 32-bit range.
  void AddResource(ResourceKind type, std::int32_t amount);
  // Lowers a city kind the held amounts have, with no lower bound but the 32-bit range's (the difference
  // saturates); other kinds change nothing.
  void RemoveCityResource(ResourceKind type, std::int32_t amount);

  const std::shared_ptr<CityResourcesModel>& cityResources() const { return cityResources_; }
  const std::shared_ptr<ResRequirements>& current() const;
  const std::shared_ptr<ResRequirementsIncome>& income() const;
  // The fraction of a unit accrued per kind and not yet added; never cleared.
  const Wire::OrderedDictionary<ResourceKind, float>& resourceGathering() const { return resourceGathering_; }

 private:
  std::shared_ptr<CityResourcesModel> cityResources_;
  Wire::OrderedDictionary<ResourceKind, float> resourceGathering_;
  Subscription playerChanged_;
  Subscription playerAppeared_;
  Subscription resourcesChanged_;
  Subscription resourcesAppeared_;
};

/*
 * Holds one city resources model and turns its differences, local gains and losses into per-kind
 * events with an old and a new amount. Server models reach CityResourceChanged through the
 * subscriptions and replace the held model; between them UpdateResourceGathering collects
 * fractions and passes whole units to AddResource, which writes into that same held model. GOLD
 * and GLORY follow another path: they are read from the current player and a gain is announced
 * without being stored. Readers such as Fits go through GetCurrent, so they see whatever was
 * written last.
 */
#include "city/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/events/EventManager.h"
#include "data/models/CityResourcesModel.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/ResRequirements.h"
#include "foundation/core/The.h"
#include "platform/core/Time.h"

namespace {

using ResourceEvent = EventManager::CityResourceEvent;
using PlayerEvents = EventManager::ServerModelEvent<PlayerLocalModel>;
using ResourcesEvents = EventManager::ServerModelEvent<CityResourcesModel>;

void FireCurrent(ResourceKind kind, std::int32_t oldAmount, std::int32_t newAmount) {
  EventManager::FireEventCityResourceCurrentChanged(std::make_shared<ResourceEvent>(kind, oldAmount, newAmount));
}

// One event per amount of the new set, from the previous set's amount of that kind (0 when it has none).
template <class Fire>
void FireChanges(const std::shared_ptr<ResRequirements>& previous, const std::shared_ptr<ResRequirements>& next,
                 Fire fire) {
  // A set that is null or has no map fires nothing, so listeners keep what they last showed.
  if (!next || !next->map) return;
  // A handler may replace the held model: walk the map this set had when the walk began.
  const auto map = next->map;
  for (std::size_t i = 0; i < map->size(); ++i) {
    const auto& [kind, amount] = map->EntryAt(i);
    // Old and new amounts are not compared: an unchanged amount is announced too, with both values
    // equal.
    const std::int32_t old = previous ? previous->Get(kind, 0) : 0;
    fire(std::make_shared<ResourceEvent>(kind, old, amount));
  }
}

// Amounts are 32-bit: a sum or difference past either end stays at that end rather than wrapping, so a
// gain never turns an amount negative and a loss never turns it positive.
std::int32_t Saturate(std::int64_t amount) {
  // The sum must already be 64-bit when it gets here: 2147483647 + 1 arrives as 2147483648 and is
  // cut back to 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool ResourceSetup::IsGlobal(ResourceKind kind) {
  return kind == ResourceKind::GOLD || kind == ResourceKind::GLORY;
}

// The kinds that fall to the default have no current amount at all, so GetCurrent gives no value
// and Fits is false even for a requirement of 0.
bool ResourceSetup::HasCounter(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::FOOD:
    case ResourceKind::WOOD:
    case ResourceKind::IRON:
    case ResourceKind::STONE:
    case ResourceKind::GOLD:
    case ResourceKind::GLORY:
    case ResourceKind::PEOPLE:
      return true;
    default:
      return false;
  }
}

ResourceManager::ResourceManager() {
  // Comes before the subscriptions, because CityResourceChanged reads the previous model without a
  // null test.
  ResetResources();
  playerChanged_ = PlayerEvents::OnModelChanged().Subscribe(this, {this, &ResourceManager::PlayerChanged});
  playerAppeared_ = PlayerEvents::OnModelAppeared().Subscribe(this, {this, &ResourceManager::PlayerChanged});
  resourcesChanged_ =
      ResourcesEvents::OnModelChanged().Subscribe(this, {this, &ResourceManager::CityResourceChanged});
  resourcesAppeared_ =
      ResourcesEvents::OnModelAppeared().Subscribe(this, {this, &ResourceManager::CityResourceChanged});
}

// The channels outlive the manager (tests rebuild the locator): leave none of its handlers behind.
ResourceManager::~ResourceManager() {
  PlayerEvents::OnModelChanged().UnSubscribe(this, playerChanged_);
  PlayerEvents::OnModelAppeared().UnSubscribe(this, playerAppeared_);
  ResourcesEvents::OnModelChanged().UnSubscribe(this, resourcesChanged_);
  ResourcesEvents::OnModelAppeared().UnSubscribe(this, resourcesAppeared_);
}

// The fractions in resourceGathering_ are kept, so a reset does not lose the part of a unit
// already accrued.
void ResourceManager::ResetResources() {
  auto fresh = std::make_shared<CityResourcesModel>();
  fresh->current = std::make_shared<ResRequirements>();
  fresh->maximum = std::make_shared<ResRequirements>();
  fresh->income = std::make_shared<ResRequirementsIncome>();
  cityResources_ = std::move(fresh);
}

void ResourceManager::CityResourceChanged(const std::shared_ptr<CityResourcesModel>& newResources) {
  if (!newResources) return;
  // Keeps the old model alive for the three rounds of events. The swap comes before them, so a
  // handler that calls GetCurrent reads the new amount. Local accrual was written into the old
  // model and therefore counts as its amount: 100 from the server, accrued to 104 and followed by
  // a model with 103, fires 104 to 103.
  const std::shared_ptr<CityResourcesModel> previous = cityResources_;
  cityResources_ = newResources;
  FireChanges(previous->current, newResources->current, &EventManager::FireEventCityResourceCurrentChanged);
  FireChanges(previous->maximum, newResources->maximum, &EventManager::FireEventCityResourceMaximumChanged);
  FireChanges(previous->income, newResources->income, &EventManager::FireEventCityResourceIncomeChanged);
}

void ResourceManager::PlayerChanged(const std::shared_ptr<PlayerLocalModel>& player) {
  if (!player || !player->current || !player->current->map) return;
  // The extra pointer keeps this map alive if a handler replaces the player's amounts during the
  // walk.
  const auto map = player->current->map;
  for (std::size_t i = 0; i < map->size(); ++i) {
    const auto& [kind, amount] = map->EntryAt(i);
    FireCurrent(kind, amount, amount);
  }
}

std::optional<std::int32_t> ResourceManager::GetCurrent(ResourceKind kind) const {
  if (!ResourceSetup::HasCounter(kind)) return std::nullopt;
  if (ResourceSetup::IsGlobal(kind)) {
    const std::shared_ptr<PlayerLocalModel>& player = The::modelManager().currentPlayer();
    if (!player || !player->current) return 0;
    return player->current->Get(kind, 0);
  }
  const std::shared_ptr<ResRequirements>& held = cityResources_->current;
  return held ? held->Get(kind, 0) : 0;
}

std::optional<std::int32_t> ResourceManager::GetMax(ResourceKind kind) const {
  if (ResourceSetup::IsGlobal(kind)) return std::nullopt;
  const std::shared_ptr<ResRequirements>& maximum = cityResources_->maximum;
  // No value means no cap, which differs from a stored maximum of 0: that one does cap, at 0.
  if (!maximum || !maximum->map) return std::nullopt;
  const std::int32_t* value = maximum->map->Find(kind);
  if (value == nullptr) return std::nullopt;
  return *value;
}

bool ResourceManager::Fits(const ResourceRequirementModel& requirement) const {
  const std::optional<std::int32_t> amount = GetCurrent(requirement.resourceType);
  // An exact match is enough: 30 in store covers a cost of 30.
  return amount && *amount >= requirement.resourceAmount;
}

void ResourceManager::UpdateResourceGathering() { UpdateResourceGathering(platform::Time::fixedDeltaTime()); }

void ResourceManager::UpdateResourceGathering(float dt) {
  // A copy of the pointer, since AddResource fires events and a handler may replace the held model
  // while its income map is being walked.
  const std::shared_ptr<ResRequirementsIncome> income = cityResources_->income;
  if (!income || !income->map) return;
  const auto map = income->map;
  // dt is in seconds and income is per hour: at 1800 per hour a step of 0.02 s accrues 0.01, so a
  // unit takes about 100 steps.
  const float hours = dt / 3600.0f;
  for (std::size_t i = 0; i < map->size(); ++i) {
    const auto& [kind, perHour] = map->EntryAt(i);
    float* accrued = resourceGathering_.Find(kind);
    if (accrued == nullptr) {
      resourceGathering_.Set(kind, 0.0f);
      continue;
    }
    const float sum = *accrued + hours * static_cast<float>(perHour);
    // With 0.75 kept and 0.5 gained the sum is 1.25: one unit goes to AddResource and 0.25 stays.
    // The fraction is stored before that call, so its handlers already see the remainder.
    const float whole = std::trunc(sum);
    *accrued = sum - whole;
    // An accrual past the 32-bit range adds the most an amount can take.
    if (whole >= 1.0f) {
      // 2147483648 is the first float past the 32-bit range, and converting it or anything larger
      // to int32 would be undefined behaviour, hence the test before the cast.
      AddResource(kind, whole >= 2147483648.0f ? std::numeric_limits<std::int32_t>::max()
                                               : static_cast<std::int32_t>(whole));
    }
  }
}

void ResourceManager::AddResource(ResourceKind type, std::int32_t amount) {
  if (ResourceSetup::IsGlobal(type)) {
    const std::optional<std::int32_t> old = GetCurrent(type);
    const std::int32_t before = old.value_or(0);
    // Since the gain is not stored, two gains of 5 on a player amount of 100 both announce 100 to
    // 105 until the player model itself changes.
    FireCurrent(type, before, Saturate(static_cast<std::int64_t>(before) + amount));
    return;
  }
  const std::shared_ptr<ResRequirements> held = cityResources_->current;
  if (!held || !held->map) return;
  std::int32_t* stored = held->map->Find(type);
  // A gain does not create an entry: the held map must already have the kind.
  if (stored == nullptr) return;
  const std::int32_t old = *stored;
  std::int32_t value = Saturate(static_cast<std::int64_t>(old) + amount);
  // With a maximum of 100, a gain of 10 on 95 gives 100 and announces 95 to 100.
  if (const std::optional<std::int32_t> maximum = GetMax(type)) value = std::min(value, *maximum);
  // At the cap a further gain changes nothing, and this keeps it from firing an event at each
  // accrued unit.
  if (value == old) return;
  *stored = value;
  FireCurrent(type, old, value);
}

void ResourceManager::RemoveCityResource(ResourceKind type, std::int32_t amount) {
  const std::shared_ptr<ResRequirements> held = cityResources_->current;
  if (!held || !held->map) return;
  std::int32_t* stored = held->map->Find(type);
  if (stored == nullptr) return;
  const std::int32_t old = *stored;
  const std::int32_t value = Saturate(static_cast<std::int64_t>(old) - amount);
  *stored = value;
  // Fires after the write, and also when the amount was 0. Removing 5 from 3 stores and announces
  // -2.
  FireCurrent(type, old, value);
}

// The reference points into the held model, so a caller that needs it past the next model or reset
// must copy the pointer.
const std::shared_ptr<ResRequirements>& ResourceManager::current() const {
  return cityResources_->current;
}

const std::shared_ptr<ResRequirementsIncome>& ResourceManager::income() const {
  return cityResources_->income;
}

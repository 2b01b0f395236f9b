/*
 * Keeps the city's combat entity views in registration order and finds them by kind of model,
 * position or model id. Lookups walk the list from the front and pass over references that have
 * become null, because entries are not removed here.
 */
#include "army/CityCombat.h"

#include <algorithm>

#include "data/core/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/ids/ModelId.h"

void CityCombat::Register(AbstractCombatEntity* view) {
  if (view == nullptr) return;
  // A view listed twice would come back twice from the position lookups.
  if (std::any_of(entities_.begin(), entities_.end(), [view](const auto& e) { return e.get() == view; })) return;
  entities_.emplace_back(view);
}

AbstractCombatEntity* CityCombat::getFirstCityCombatEntityObject() const {
  for (const auto& entry : entities_) {
    AbstractCombatEntity* view = entry.get();
    // The model decides the kind, not the view's class; a view without a model fails the cast and
    // is passed over.
    if (view != nullptr && dynamic_cast<const CombatEntityArmy*>(view->model().get()) != nullptr) return view;
  }
  return nullptr;
}

std::vector<AbstractCombatEntity*> CityCombat::GetCombatEntityViews(const MapPosition& position) const {
  std::vector<AbstractCombatEntity*> out;
  for (const auto& entry : entities_) {
    AbstractCombatEntity* view = entry.get();
    if (view != nullptr && view->position != nullptr && *view->position == position) out.push_back(view);
  }
  return out;
}

std::vector<std::shared_ptr<CombatEntity>> CityCombat::GetCombatEntityModels(const MapPosition& position) const {
  std::vector<std::shared_ptr<CombatEntity>> out;
  // A view without a model adds a null entry, so callers must check each one.
  for (AbstractCombatEntity* view : GetCombatEntityViews(position)) out.push_back(view->model());
  return out;
}

AbstractCombatEntity* CityCombat::GetCombatEntity(const std::shared_ptr<ModelId>& id) const {
  // Without this, a null id could match a view that has no model, whose id is null too.
  if (!id) return nullptr;
  for (const auto& entry : entities_) {
    AbstractCombatEntity* view = entry.get();
    if (view != nullptr && Wire::NullSafeEquals(view->modelId(), id)) return view;
  }
  return nullptr;
}

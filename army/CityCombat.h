#pragma once
// The city's combat controller: the registry of the combat entity views of the city on screen. Stand-in: it
// keeps the combat model it was given and the views registered with it, in registration order, and answers
// the lookups the city needs; it makes no views and applies no deltas.

#include <memory>
#include <vector>

#include "army/AbstractCombatEntity.h"
#include "platform/core/GameObject.h"

class CombatModel;
class MapPosition;

class CityCombat : public platform::Component {
 public:
  // Would subscribe the handlers and start the kill feed; the stand-in only notes the call.
  void Initialize() { initialized = true; }
  // Would resync the views with the city's full combat model; the stand-in keeps it.
  void OnModelUpdated(std::shared_ptr<CombatModel> combatModel) { model = std::move(combatModel); }

  // Adds a view at the end of the registry (none and a view already there are ignored).
  void Register(AbstractCombatEntity* view);
  // The first live army view in registry order; none when there is none.
  AbstractCombatEntity* getFirstCityCombatEntityObject() const;
  // The live views whose model stands at the position, in registry order; empty when none.
  std::vector<AbstractCombatEntity*> GetCombatEntityViews(const MapPosition& position) const;
  std::vector<std::shared_ptr<CombatEntity>> GetCombatEntityModels(const MapPosition& position) const;
  // The live view registered for the model id; none when there is none.
  AbstractCombatEntity* GetCombatEntity(const std::shared_ptr<ModelId>& id) const;

  bool initialized = false;
  std::shared_ptr<CombatModel> model;

 private:
  std::vector<platform::Ref<AbstractCombatEntity>> entities_;
};

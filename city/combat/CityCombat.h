#pragma once
// The city's combat controller: one view per combat entity of the city on screen, kept in line with the
// city's full combat model and with every combat delta, and the kill feed over the cells where units died.
//
// The registry maps a model id to a view, in insertion order, insert-or-replace: an army view under its
// army id, a group view under its group id and under the army id of each of its members. The member
// entries follow the group: every model a group view takes re-points its members' entries at it and drops
// those of armies that left, and a model is only handed to a view of its own kind, so an army that left a
// group gets a view of its own. Entries hold platform::Ref; a destroyed or removed view stays until its
// entry goes, and every lookup that tests presence treats it as absent.
//
// A delta runs in a fixed order: armies moved, new orders, changed cells, the kill-feed queue, unit counts,
// killed armies. Its tasks are handed over by the delta itself each time it is received.

#include <cstdint>
#include <memory>
#include <vector>

#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/CombatUpdateModel.h"
#include "foundation/wire/OrderedDictionary.h"
#include "foundation/events/EventListener.h"
#include "platform/core/GameObject.h"

class CityCombatEntityArmy;
class CombatModel;
class MapPosition;

class CityCombat : public platform::Component {
 public:
  using Registry = Wire::OrderedDictionary<std::shared_ptr<ModelId>, platform::Ref<AbstractCombatEntity>>;

  // The node under which every view is placed; the controller's own node when none.
  platform::Transform* uiParent = nullptr;
  // Fired after a new view was made.
  EventListener<AbstractCombatEntity*> onNewCombatEntity{"onNewCombatEntity", nullptr};

  // ---- Life cycle and model handlers ----
  // Subscribes the delta and entity handlers and starts the kill-feed repeat (every 0.5 s of game time).
  void Initialize();
  // Full resync with the city's combat model.
  void OnModelUpdated(const std::shared_ptr<CombatModel>& combatModel);
  void OnCombatModelChanged(const std::shared_ptr<CombatUpdateModel>& delta);
  void OnModelAppeared(const std::shared_ptr<CombatEntity>& model) { SpawnOrUpdateCombatEntity(model); }
  void OnModelChanged(const std::shared_ptr<CombatEntity>& model) { SpawnOrUpdateCombatEntity(model); }
  AbstractCombatEntity* SpawnOrUpdateCombatEntity(const std::shared_ptr<CombatEntity>& model);
  AbstractCombatEntity* CreateCombatEntityObject(const std::shared_ptr<CombatEntity>& model);
  void UpdateArmiesMoved(const ArmyMovedModel& moved);
  void UpdateArmiesOrders(const std::vector<std::shared_ptr<NewOrdersModel>>& orders);
  void UpdateChangedCombatEntities(const CombatEventEntityChanged& record);
  void UpdateCombatModels(const std::vector<std::shared_ptr<MyUnitsCountUpdatedModel>>& counts);
  // One kill-feed pass: at most one popup per cell, the rest waiting in order.
  void ProcessKillFeed();
  void ShowKilledUnit(const std::shared_ptr<UnitsKilledModel>& entry);

  // ---- Queries (none changes anything) ----
  // The view under the id, as it is (a destroyed view too); none for an absent id or no entry.
  AbstractCombatEntity* GetCombatEntity(const std::shared_ptr<ModelId>& id) const;
  // True only for a live view.
  bool GetCombatEntity(const std::shared_ptr<ModelId>& id, AbstractCombatEntity*& view) const;
  bool ContainsCombatEntity(const std::shared_ptr<ModelId>& id) const;
  // The first live army view in registry order.
  AbstractCombatEntity* getFirstCityCombatEntityObject() const;
  // One model per entry (a group once per key it is under).
  std::vector<std::shared_ptr<CombatEntity>> GetCombatEntityModels() const;
  std::vector<std::shared_ptr<CombatEntity>> GetOwnedCombatEntities() const;
  // The live entries standing at the position; empty when there is none.
  std::vector<std::shared_ptr<CombatEntity>> GetCombatEntityModels(const MapPosition& position) const;
  std::vector<AbstractCombatEntity*> GetCombatEntityViews(const MapPosition& position) const;
  // The live views under the ids, in list order.
  std::vector<AbstractCombatEntity*> GetCombatEntityModels(const std::vector<std::shared_ptr<CombatEntityArmyId>>& ids) const;
  std::vector<CityCombatEntityArmy*> GetCombatEntitiesObjectsBySelection(bool isSelected) const;
  std::vector<AbstractCombatEntity*> GetCombatEntitiesBySelection(bool isSelected) const;

  const Registry& entities() const { return entities_; }
  // Enters a view made elsewhere under its model's id, as a spawned view is entered (insert-or-replace).
  void RegisterForTesting(AbstractCombatEntity* view) {
    if (view != nullptr && view->modelId() != nullptr) entities_.Set(view->modelId(), view);
  }
  const std::vector<std::shared_ptr<UnitsKilledModel>>& killFeedQueue() const { return _killFeedQueue; }

 protected:
  void OnDestroy() override;

 private:
  // The live view under the id; none otherwise.
  AbstractCombatEntity* LiveView(const std::shared_ptr<ModelId>& id) const;
  // Points the members' entries at the group view and drops those of armies that are no longer members.
  void SyncMemberEntries(AbstractCombatEntity* groupView, const std::shared_ptr<CombatEntityGroup>& model);
  void RemoveEntry(const std::shared_ptr<ModelId>& id) { entities_.Remove(id); }

  Registry entities_;
  std::vector<std::shared_ptr<UnitsKilledModel>> _killFeedQueue;
  std::vector<std::function<void()>> unsubscribers_;
  int killFeedCall_ = 0;
};

/*
 * Keeps the combat views of the shown city in step with the server's models. The registry
 * entities_ maps ids to views, and a group view is held under its own id and under each member
 * army's id, so several keys can lead to one view. Full models arrive through OnModelUpdated and
 * deltas through OnCombatModelChanged; both create or reuse views through
 * SpawnOrUpdateCombatEntity. Killed units wait in a queue that a repeating timer works off.
 * Initialize connects the events and the timer, and OnDestroy must undo both.
 */
#include "city/combat/CityCombat.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "city/combat/ArmyComponents.h"
#include "city/combat/CityCombatEntities.h"
#include "city/CityCell.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/events/EventManager.h"
#include "data/models/CombatModel.h"
#include "data/models/MapPosition.h"
#include "data/models/ModelManager.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "platform/core/TimedCalls.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"

using Engine::Logger;

namespace {

// Serves as the first delay and as the interval. A pass shows one popup per position, so three
// entries for the same position need three passes, 1.5 in the same unit.
constexpr float kKillFeedInterval = 0.5f;

std::string IdText(const std::shared_ptr<ModelId>& id) { return id != nullptr ? id->ToString() : std::string("null"); }

// Null stands for a missing grid or a missing position, so callers need a single check.
CityCell* GridCell(const std::shared_ptr<MapPosition>& position) {
  ICityCellGrid* grid = ICityCellGrid::Current();
  return grid != nullptr && position != nullptr ? grid->GetCell(position->x, position->y) : nullptr;
}

// Whether the view is of the kind that shows the model.
bool SameKind(const AbstractCombatEntity& view, const CombatEntity& model) {
  // An army model needs an Object view and a group model a Group view. A model of any other kind
  // matches no view.
  if (dynamic_cast<const CombatEntityArmy*>(&model) != nullptr) return view.type() == CombatEntityType::Object;
  if (dynamic_cast<const CombatEntityGroup*>(&model) != nullptr) return view.type() == CombatEntityType::Group;
  return false;
}

// A linear search that keeps insertion order. For shared pointers equality means the same object,
// not equal contents.
template <class T>
void AddOnce(std::vector<T>& set, const T& member) {
  if (std::find(set.begin(), set.end(), member) == set.end()) set.push_back(member);
}

}  // namespace

// ---- Life cycle ----

void CityCombat::Initialize() {
  // A repeated call first drops the earlier subscriptions; otherwise each event would be handled
  // twice.
  for (auto& unsubscribe : unsubscribers_) unsubscribe();
  unsubscribers_.clear();
  auto subscribe = [this](auto& channel, auto handler) {
    Subscription token = channel.Subscribe(this, handler);
    // The channel is captured by reference and must outlive this controller; the token is copied.
    unsubscribers_.push_back([this, &channel, token] { channel.UnSubscribe(this, token); });
  };
  using Updates = EventManager::ServerModelEvent<CombatUpdateModel>;
  using Entities = EventManager::ServerModelEvent<CombatEntity>;
  // A delta is a message to apply, so one that appears and one that changes go to the same
  // handler.
  subscribe(Updates::OnModelChanged(), [this](const std::shared_ptr<CombatUpdateModel>& d) { OnCombatModelChanged(d); });
  subscribe(Updates::OnModelAppeared(), [this](const std::shared_ptr<CombatUpdateModel>& d) { OnCombatModelChanged(d); });
  subscribe(Entities::OnModelAppeared(), [this](const std::shared_ptr<CombatEntity>& m) { OnModelAppeared(m); });
  subscribe(Entities::OnModelChanged(), [this](const std::shared_ptr<CombatEntity>& m) { OnModelChanged(m); });
  // Cancelled before it is started again, so that a repeated call does not leave two timers
  // emptying one queue.
  platform::TimedCalls::Cancel(killFeedCall_);
  killFeedCall_ =
      platform::TimedCalls::InvokeRepeating(this, [this] { ProcessKillFeed(); }, kKillFeedInterval, kKillFeedInterval);
}

void CityCombat::OnDestroy() {
  // The handlers and the timer capture this controller, so they are dropped before the base class
  // tears the component down.
  for (auto& unsubscribe : unsubscribers_) unsubscribe();
  unsubscribers_.clear();
  platform::TimedCalls::Cancel(killFeedCall_);
  killFeedCall_ = 0;
  platform::Component::OnDestroy();
}

// ---- Views ----

AbstractCombatEntity* CityCombat::LiveView(const std::shared_ptr<ModelId>& id) const {
  // An entry can outlast its view, so a view that is no longer alive counts as none.
  AbstractCombatEntity* view = GetCombatEntity(id);
  return AbstractCombatEntity::IsAlive(view) ? view : nullptr;
}

// Reuses the live view under the model's id if its kind fits, and otherwise makes a new one that
// takes over the key. When an army leaves a group, its id may still lead to the group view;
// SameKind is then false, and the army gets a view of its own while the group view keeps its other
// keys.
AbstractCombatEntity* CityCombat::SpawnOrUpdateCombatEntity(const std::shared_ptr<CombatEntity>& model) {
  if (model == nullptr) return nullptr;
  AbstractCombatEntity* view = LiveView(model->modelId);
  if (view != nullptr && SameKind(*view, *model)) {
    view->SetOrUpdateModel(model);
  } else {
    view = CreateCombatEntityObject(model);
    // By now a created view is registered and has its model, so listeners can look it up and read
    // it.
    onNewCombatEntity.Trigger(view);
  }
  // Done for reused views too, because an update can change who belongs to the group.
  if (auto group = std::dynamic_pointer_cast<CombatEntityGroup>(model)) SyncMemberEntries(view, group);
  return view;
}

AbstractCombatEntity* CityCombat::CreateCombatEntityObject(const std::shared_ptr<CombatEntity>& model) {
  if (model == nullptr) return nullptr;
  CityTemplates* templates = CityView::IsCurrent() ? CityView::Templates() : nullptr;
  // Without a current city there are no templates; nothing is created and the registry stays as it
  // was.
  if (templates == nullptr) return nullptr;
  platform::Transform* parent = uiParent != nullptr ? uiParent : transform();
  AbstractCombatEntity* view = nullptr;
  if (dynamic_cast<const CombatEntityArmy*>(model.get()) != nullptr) {
    view = templates->CreateCombatEntityObject();
  } else if (dynamic_cast<const CombatEntityGroup*>(model.get()) != nullptr) {
    view = templates->CreateCombatEntityGroup();
  }
  if (view == nullptr) return nullptr;
  view->transform()->SetParent(parent, false);
  // Insert-or-replace: the key may still hold a removed view, or a group that held this army.
  entities_.Set(model->modelId, view);
  // The view is registered first, so a lookup of this id made while the model is being applied
  // already finds the new view.
  view->SetOrUpdateModel(model);
  return view;
}

// Makes the army keys that lead to the group view match the model's member list. If the view is
// held for armies 1, 2 and 3 and the model lists 2, 3 and 4, key 1 is removed and key 4 is added.
// The group's own key is not an army id and is left alone.
void CityCombat::SyncMemberEntries(AbstractCombatEntity* groupView, const std::shared_ptr<CombatEntityGroup>& model) {
  if (groupView == nullptr) return;
  // Ids are compared by value, since separate messages can carry separate id objects. Without a
  // member list nobody is a member, and all army keys of this view are dropped.
  auto isMember = [&model](const std::shared_ptr<ModelId>& key) {
    return model->ids != nullptr && std::any_of(model->ids->begin(), model->ids->end(), [&key](const auto& id) {
             return id != nullptr && *id == *key;
           });
  };
  // Collected first, because RemoveEntry changes the registry that this loop is walking.
  std::vector<std::shared_ptr<ModelId>> leavers;
  for (const auto& [key, view] : entities_) {
    if (view.get() == groupView && std::dynamic_pointer_cast<CombatEntityArmyId>(key) != nullptr && !isMember(key)) {
      leavers.push_back(key);
    }
  }
  for (const auto& key : leavers) RemoveEntry(key);
  if (model->ids == nullptr) return;
  for (const auto& id : *model->ids) {
    if (id == nullptr) continue;
    // An army that merged into the group is shown by the group from now on.
    AbstractCombatEntity* own = LiveView(id);
    // Only an army's own view is destroyed. Another group's view may still show other armies, so
    // it merely loses this key to the new group.
    if (own != nullptr && own != groupView && own->isEntityObject()) own->ManualDestroy(own->model());
    entities_.Set(id, groupView);
  }
}

// ---- Full resync ----

void CityCombat::OnModelUpdated(const std::shared_ptr<CombatModel>& combatModel) {
  if (combatModel == nullptr) {
    Logger::LogError("CityCombat.Initialize: no combatModel");
    return;
  }
  // A missing list leaves the views as they are, whereas an empty list goes on and removes every
  // army entry.
  if (combatModel->entities == nullptr) return;
  // On a first fill there is nothing older to clean up, so the second half is skipped.
  const bool hadEntries = !entities_.empty();
  // Views are remembered, not ids: a group that came back thereby keeps the entries of all its
  // members.
  std::unordered_set<const AbstractCombatEntity*> cameBack;
  const auto listed = *combatModel->entities;  // registering may reach this controller again
  for (const auto& entity : listed) {
    if (entity == nullptr || entity->modelId == nullptr || entity->modelId->IsUnknown()) {
      Logger::LogError("CityCombat.OnModelUpdated: no modelId in " + combatModel->ToString());
      continue;
    }
    AbstractCombatEntity* view = SpawnOrUpdateCombatEntity(entity);
    if (hadEntries && view != nullptr) cameBack.insert(view);
  }
  if (!hadEntries) return;
  // The removals below change the registry, so they work from a copy. It holds refs, which let the
  // loop notice a view that has gone in the meantime.
  std::vector<std::pair<std::shared_ptr<ModelId>, platform::Ref<AbstractCombatEntity>>> snapshot;
  for (const auto& [key, view] : entities_) {
    if (!cameBack.contains(view.get())) snapshot.emplace_back(key, view);
  }
  CityCell::RemovalBatch batch;
  for (const auto& [key, view] : snapshot) {
    if (std::dynamic_pointer_cast<CombatEntityArmyId>(key) == nullptr) continue;  // group-id entries stay
    // The key goes before the view, so nothing that runs during the destruction can find the
    // leaving view under this id.
    RemoveEntry(key);
    if (AbstractCombatEntity* gone = view.get()) gone->ManualDestroy(gone->model());
  }
}

// ---- Deltas ----

void CityCombat::OnCombatModelChanged(const std::shared_ptr<CombatUpdateModel>& delta) {
  if (delta == nullptr) return;
  // A delta pushed for another city registers nothing here and moves nothing.
  CityView* view = CityView::IsCurrent() ? CityView::View() : nullptr;
  if (view != nullptr && !view->IsOfShownCity(delta->modelId)) return;
  // The order matters. Moves and orders go to the views as they stand, before changed entities may
  // remove or replace them. Unit counts come before killed armies, because both look the army up
  // in the model registry and a killed one is unregistered there.
  if (delta->armyMoved != nullptr) UpdateArmiesMoved(*delta->armyMoved);
  if (delta->newOrders != nullptr) UpdateArmiesOrders(*delta->newOrders);
  if (delta->changedCombatEntities != nullptr) UpdateChangedCombatEntities(*delta->changedCombatEntities);
  if (delta->unitsKilled != nullptr) {
    // Only queued here; ProcessKillFeed makes the popups, so that several kills at one position do
    // not cover each other.
    for (const auto& entry : *delta->unitsKilled) {
      if (entry != nullptr) _killFeedQueue.push_back(entry);
    }
  }
  if (delta->myUnits != nullptr) UpdateCombatModels(*delta->myUnits);
  if (delta->killedArmies != nullptr) {
    // The list is held, not copied: nothing changes a received delta, and a copy of a large one is a heap
    // block of its own and a count taken on every id.
    const auto killed = delta->killedArmies;
    // Each cell that loses armies is re-batched once, after the last of them.
    CityCell::RemovalBatch batch;
    for (const auto& id : *killed) {
      if (id == nullptr) continue;
      auto army = The::modelManager().Get<CombatEntityArmy>(id);
      if (army == nullptr) continue;
      army->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
      RemoveEntry(id);
    }
  }
}

// A faulty event is logged and skipped, and the rest still apply. The id of an army in a group
// leads to the group view, so the movement is then applied to that view.
void CityCombat::UpdateArmiesMoved(const ArmyMovedModel& moved) {
  if (moved.movements == nullptr) return;
  const auto movements = *moved.movements;
  for (const auto& event : movements) {
    if (event == nullptr) {
      Logger::LogError("Combat update model 'army moved' contains null list element");
      continue;
    }
    if (event->armyId == nullptr) {
      Logger::LogError("Combat update model 'army moved' contains list element with null armyId");
      continue;
    }
    AbstractCombatEntity* view = LiveView(event->armyId);
    if (view == nullptr) {
      Logger::LogWarning("Combat update model 'army moved': no view exists for " + IdText(event->armyId));
      continue;
    }
    // The step and move time belong to army views only; a view that gives no army just gets the
    // new position.
    if (CityCombatEntityArmy* army = view->GetEntityObject()) army->SetStepAndResetMoveTime(event->currentStep);
    view->SetPosition(event->newPos, false);
  }
}

void CityCombat::UpdateArmiesOrders(const std::vector<std::shared_ptr<NewOrdersModel>>& orders) {
  const auto copy = orders;
  for (const auto& entry : copy) {
    if (entry == nullptr || entry->id == nullptr) continue;
    // The army id is passed along with the order because one group view can stand for several
    // armies.
    if (AbstractCombatEntity* view = LiveView(entry->id)) view->SetArmyOrder(entry->id, entry->order);
  }
}

// Replaces the non-owned entities of the listed cells in three passes: read what leaves, arrives
// and moves; remove what leaves; register what arrives. Merging the passes would lose the old
// positions that the movements start from.
void CityCombat::UpdateChangedCombatEntities(const CombatEventEntityChanged& record) {
  if (record.entities == nullptr) return;
  std::vector<std::pair<std::shared_ptr<CombatEntityArmyId>, CombatEntityGroup::MovementTuple>> moves;
  std::vector<platform::Ref<AbstractCombatEntity>> stale;
  std::vector<std::shared_ptr<CombatEntity>> incoming;

  // Everything is read before anything is removed or registered: the members' old cells are where their
  // views stood before this delta.
  for (const auto& [position, list] : *record.entities) {
    if (position == nullptr) continue;
    if (CityCell* cell = GridCell(position)) {
      for (AbstractCombatEntity* view : cell->GetCombatEntities()) {
        // Views of the player's own armies are not removed by this record, even when the new list
        // lacks them.
        if (view->Attitude() == AttitudeKind::Owner) continue;
        // The match is by attitude, not by id. If a cell shows non-owned views of two attitudes
        // and the new list has models of only the first, the view of the second becomes stale. A
        // null list makes all non-owned views of the cell stale.
        const bool kept = list != nullptr && std::any_of(list->begin(), list->end(), [view](const auto& model) {
                            return model != nullptr && model->attitude == view->Attitude();
                          });
        if (!kept) AddOnce(stale, platform::Ref<AbstractCombatEntity>(view));
      }
    }
    if (list == nullptr) continue;
    for (const auto& model : *list) {
      if (model == nullptr) {
        Logger::LogWarning("Combat update model 'changed entities' holds a null entity at " + position->ToString());
        continue;
      }
      // The same model object listed under two positions is registered once.
      AddOnce(incoming, model);
      auto group = std::dynamic_pointer_cast<CombatEntityGroup>(model);
      if (group == nullptr || group->ids == nullptr) continue;
      for (const auto& id : *group->ids) {
        if (id == nullptr) continue;
        AbstractCombatEntity* member = LiveView(id);
        if (member == nullptr || member->model() == nullptr || member->model()->position == nullptr) continue;
        const auto& from = member->model()->position;
        // A member already standing on this cell has not moved and gets no movement.
        if (*from == *position) continue;
        // The first movement found for an army is kept; later listings of the same id do not
        // replace it.
        const bool known = std::any_of(moves.begin(), moves.end(), [&id](const auto& m) { return *m.first == *id; });
        if (!known) {
          // Both ends are copied, so the tuple keeps its start even if the member's model is given
          // another position later. A member seen at (3, 4) and now listed at (5, 4) yields the
          // pair (3, 4), (5, 4).
          moves.emplace_back(id, CombatEntityGroup::MovementTuple(std::make_shared<MapPosition>(*from),
                                                                  std::make_shared<MapPosition>(*position)));
        }
      }
    }
  }

  for (const auto& ref : stale) {
    AbstractCombatEntity* view = ref.get();
    if (view == nullptr) continue;
    std::shared_ptr<CombatEntity> model = view->model();
    if (model == nullptr) continue;
    if (auto group = std::dynamic_pointer_cast<CombatEntityGroup>(model); group != nullptr && group->ids != nullptr) {
      for (const auto& id : *group->ids) {
        // Member keys also lead to the stale group view, so they must go along with the group's
        // own key.
        if (id != nullptr) RemoveEntry(id);
      }
    }
    RemoveEntry(model->modelId);
    // Unregistered after the keys are gone, so handlers that react to it no longer find the stale
    // view in the registry.
    model->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
    // A model the registry no longer held has no one to tell the view.
    if (AbstractCombatEntity::IsAlive(ref.get())) ref->ManualDestroy(model);
  }

  for (const auto& model : incoming) {
    // Registering may reach this controller again through the entity events. A fitting view made
    // that way is found and updated by the last call of this loop, not created twice.
    model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    if (auto group = std::dynamic_pointer_cast<CombatEntityGroup>(model); group != nullptr && group->ids != nullptr) {
      for (const auto& id : *group->ids) {
        if (id == nullptr) continue;
        auto found = std::find_if(moves.begin(), moves.end(), [&id](const auto& m) { return *m.first == *id; });
        // Added before the view gets the model below, so that the view receives the group together
        // with its members' movements.
        if (found != moves.end()) group->AddMovementTuple(found->second);
      }
    }
    SpawnOrUpdateCombatEntity(model);
  }
}

// Works on the models, not on the views: the army is looked up in the model registry, its counts
// are written, and it then announces the change itself.
void CityCombat::UpdateCombatModels(const std::vector<std::shared_ptr<MyUnitsCountUpdatedModel>>& counts) {
  const auto copy = counts;
  for (const auto& entry : copy) {
    if (entry == nullptr) continue;
    auto army = entry->id != nullptr ? The::modelManager().Get<CombatEntityArmy>(entry->id) : nullptr;
    if (army == nullptr) {
      Logger::LogWarning("Entity not found with id: " + IdText(entry->id));
      continue;
    }
    if (entry->newAmounts != nullptr) {
      for (const auto& amount : *entry->newAmounts) {
        if (amount == nullptr) continue;
        // A shared pointer of its own keeps the unit alive while Remove takes it out of the
        // container. The search loop has ended by then, so the list does not change under it.
        std::shared_ptr<ArmyUnitEntry> found;
        if (army->unitsContainer != nullptr) {
          for (const auto& unit : army->unitsContainer->GetList()) {
            if (unit != nullptr && unit->unitId == amount->unitId) {
              found = unit;
              break;
            }
          }
        }
        // Counts are only updated; a unit the army does not have is logged and not added.
        if (found == nullptr) {
          Logger::LogWarning("No such unit in army: " + amount->unitId.value_or(""));
          continue;
        }
        // A unit count is never negative: a count of 0 or less takes the unit out of the army, and a
        // negative one is a fault of the update, logged.
        if (amount->count < 0) {
          Logger::LogWarning("Negative unit count " + std::to_string(amount->count) + " for " +
                             amount->unitId.value_or("") + " in " + IdText(entry->id) + "; the unit is removed");
        }
        // A count of -3 becomes 0 and the unit is removed, while a count of 5 is stored as it is.
        found->count = std::max(0, amount->count);
        if (found->count == 0) army->unitsContainer->Remove(*found);
      }
    }
    // Called once per army after all its amounts, so listeners see the final counts and no state
    // in between.
    army->OnServerModelChanged();
  }
}

// ---- Kill feed ----

void CityCombat::ProcessKillFeed() {
  if (_killFeedQueue.empty()) return;
  // The queue is taken out first, so entries added while popups are made go to the member and not
  // into the list being walked.
  const auto queue = std::move(_killFeedQueue);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
  _killFeedQueue.clear();
  std::vector<MapPosition> shown;
  std::vector<std::shared_ptr<UnitsKilledModel>> next;
  for (const auto& entry : queue) {
    if (entry == nullptr) continue;
    if (entry->pos == nullptr) {
      Logger::LogWarning("Kill feed entry without a position dropped");
      continue;
    }
    // One popup per position and pass. With kills at A, B, A, C this pass shows A, B and C, and
    // the second A is held for the next pass.
    if (std::find(shown.begin(), shown.end(), *entry->pos) != shown.end()) {
      next.push_back(entry);
      continue;
    }
    shown.push_back(*entry->pos);
    ShowKilledUnit(entry);
  }
  // Entries queued while the popups were made wait behind the ones held back.
  next.insert(next.end(), _killFeedQueue.begin(), _killFeedQueue.end());
  _killFeedQueue = std::move(next);
}

// The entry has already left the queue, so each early return here drops it for good; it is not
// tried again.
void CityCombat::ShowKilledUnit(const std::shared_ptr<UnitsKilledModel>& entry) {
  if (entry == nullptr) return;
  CityCell* cell = GridCell(entry->pos);
  if (cell == nullptr) {
    Logger::LogWarning("Kill feed entry outside the city grid dropped: " +
                       (entry->pos != nullptr ? entry->pos->ToString() : std::string("null")));
    return;
  }
  CityView* view = CityView::IsCurrent() ? CityView::View() : nullptr;
  SO_Database* database = AppService::Database();
  if (view == nullptr || database == nullptr) return;
  KillFeedRenderer* popup = platform::Instantiate<KillFeedRenderer>(database->GetUnitsKilledTemplate(), view->uiKillFeed.get());
  if (popup == nullptr) {
    Logger::LogError("CityCombat: the kill-feed template gives no popup");
    return;
  }
  // Without a canvas position the popup keeps the place its template gave it and is still filled
  // with data.
  if (auto point = AbstractCombatEntity::CanvasPosition(cell->worldPosition())) {
    if (auto* rect = dynamic_cast<platform::RectTransform*>(popup->transform())) rect->SetAnchoredPosition(*point);
  }
  popup->SetData(*entry);
}

// ---- Queries ----

AbstractCombatEntity* CityCombat::GetCombatEntity(const std::shared_ptr<ModelId>& id) const {
  if (id == nullptr) return nullptr;
  const platform::Ref<AbstractCombatEntity>* found = entities_.Find(id);
  // The result may be a view that is no longer alive. Code that goes on to use the view should
  // come through LiveView or the overload below.
  if (found == nullptr) return nullptr;
  return found->get();
}

// The out parameter is written even when the result is false and may then hold a dead view, so
// callers must go by the result.
bool CityCombat::GetCombatEntity(const std::shared_ptr<ModelId>& id, AbstractCombatEntity*& view) const {
  view = GetCombatEntity(id);
  return AbstractCombatEntity::IsAlive(view);
}

bool CityCombat::ContainsCombatEntity(const std::shared_ptr<ModelId>& id) const {
  // Tells only whether there is an entry: it is also true for armies inside a group and for an
  // entry whose view is no longer alive.
  return id != nullptr && entities_.Contains(id);
}

AbstractCombatEntity* CityCombat::getFirstCityCombatEntityObject() const {
  for (const auto& [key, ref] : entities_) {
    AbstractCombatEntity* view = ref.get();
    // First means first in registry order; group views are passed over.
    if (AbstractCombatEntity::IsAlive(view) && view->isEntityObject()) return view;
  }
  return nullptr;
}

std::vector<std::shared_ptr<CombatEntity>> CityCombat::GetCombatEntityModels() const {
  std::vector<std::shared_ptr<CombatEntity>> out;
  for (const auto& [key, ref] : entities_) {
    // One model per entry, not per view: a group registered under its own id and three members
    // appears four times.
    if (AbstractCombatEntity* view = ref.get()) out.push_back(view->model());
  }
  return out;
}

std::vector<std::shared_ptr<CombatEntity>> CityCombat::GetOwnedCombatEntities() const {
  std::vector<std::shared_ptr<CombatEntity>> out;
  for (const auto& [key, ref] : entities_) {
    AbstractCombatEntity* view = ref.get();
    if (AbstractCombatEntity::IsAlive(view) && view->isOwner()) out.push_back(view->model());
  }
  return out;
}

std::vector<AbstractCombatEntity*> CityCombat::GetCombatEntityViews(const MapPosition& position) const {
  std::vector<AbstractCombatEntity*> out;
  for (const auto& [key, ref] : entities_) {
    AbstractCombatEntity* view = ref.get();
    if (!AbstractCombatEntity::IsAlive(view) || view->model() == nullptr) continue;
    // Positions are compared by value. A group view can be listed more than once here, as it has
    // several keys.
    if (view->model()->position != nullptr && *view->model()->position == position) out.push_back(view);
  }
  return out;
}

std::vector<std::shared_ptr<CombatEntity>> CityCombat::GetCombatEntityModels(const MapPosition& position) const {
  std::vector<std::shared_ptr<CombatEntity>> out;
  // No null check is needed, since views without a model were left out above.
  for (AbstractCombatEntity* view : GetCombatEntityViews(position)) out.push_back(view->model());
  return out;
}

// Returns views despite its name, in the order of the given ids. Ids without a live view are
// skipped, and two armies of one group give the same view twice.
std::vector<AbstractCombatEntity*> CityCombat::GetCombatEntityModels(
    const std::vector<std::shared_ptr<CombatEntityArmyId>>& ids) const {
  std::vector<AbstractCombatEntity*> out;
  for (const auto& id : ids) {
    if (AbstractCombatEntity* view = LiveView(id)) out.push_back(view);
  }
  return out;
}

std::vector<CityCombatEntityArmy*> CityCombat::GetCombatEntitiesObjectsBySelection(bool isSelected) const {
  std::vector<CityCombatEntityArmy*> out;
  for (const auto& [key, ref] : entities_) {
    AbstractCombatEntity* view = ref.get();
    if (!AbstractCombatEntity::IsAlive(view) || !view->isEntityObject() || view->IsSelected() != isSelected) continue;
    auto* army = view->GetEntityObject();
    // A view found under more than one key is listed once, so callers do not handle the same army
    // twice.
    if (std::find(out.begin(), out.end(), army) == out.end()) out.push_back(army);
  }
  return out;
}

// The same armies as above, handed out as base pointers; group views are therefore not included
// here either.
std::vector<AbstractCombatEntity*> CityCombat::GetCombatEntitiesBySelection(bool isSelected) const {
  std::vector<AbstractCombatEntity*> out;
  for (CityCombatEntityArmy* army : GetCombatEntitiesObjectsBySelection(isSelected)) out.push_back(army);
  return out;
}

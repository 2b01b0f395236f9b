#pragma once
// The registry of server models: every registered model, keyed by its exact runtime class and then by its
// id (compared by value). Registering a model under a stored id replaces the stored object and moves the old
// object's listeners to the new one, so whoever follows a model keeps following it across updates. The
// registry announces appearance, change and removal through the model's hooks and its own listeners.
//
// Main thread only, no lock. Hooks and listeners run inside register and unregister and may re-enter the
// registry; only ForEach<T> forbids registering or unregistering models of T during its walk.
//
// Within one class, models are visited in the order their ids were first stored; a replacement keeps its
// place. A removal moves the class's last model into the removed one's place, so removing stays O(1).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/wire/WireHash.h"
#include "data/events/EventManager.h"
#include "data/models/ServerModel.h"
#include "data/models/SharedEnums.h"
#include "data/models/ids/ModelId.h"

class PlayerLocalModel;

// The models of one class, by id.
class TypedModels {
 public:
  using Entry = std::pair<std::shared_ptr<ModelId>, std::shared_ptr<ServerModel>>;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  const Entry& EntryAt(std::size_t i) const { return entries_[i]; }

  // The model stored under an id equal to this one, or null.
  std::shared_ptr<ServerModel> Find(const std::shared_ptr<ModelId>& id) const;
  // Stores the model under the id and answers the model it replaced (null when the id was new).
  std::shared_ptr<ServerModel> Set(const std::shared_ptr<ModelId>& id, std::shared_ptr<ServerModel> model);
  // False when no entry has an equal id.
  bool Remove(const std::shared_ptr<ModelId>& id);

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::shared_ptr<ModelId>, std::size_t, Wire::KeyHash<std::shared_ptr<ModelId>>,
                     Wire::KeyEqual<std::shared_ptr<ModelId>>>
      index_;
};

class ModelManager {
 public:
  // Called only through ServerModel::RegisterModel / UnregisterModel.
  void RegisterServerModelInternal(const std::shared_ptr<ServerModel>& model, ModelRegisterKind kind);
  void UnregisterServerModelInternal(const std::shared_ptr<ServerModel>& model, ModelRegisterKind kind);

  // The last local player registered; null at start, after it was unregistered and after Clear().
  const std::shared_ptr<PlayerLocalModel>& currentPlayer() const { return currentPlayer_; }

  // The model stored under class T exactly and an id equal to modelId, or null.
  template <class T>
  std::shared_ptr<T> Get(const std::shared_ptr<ModelId>& modelId) const {
    return std::static_pointer_cast<T>(GetTypedModel(typeid(T), modelId));
  }
  // The first model of class T exactly, or null.
  template <class T>
  std::shared_ptr<T> GetFirst() const {
    const TypedModels* models = GetTypedModels(typeid(T));
    if (models == nullptr || models->empty()) return nullptr;
    return std::static_pointer_cast<T>(models->EntryAt(0).second);
  }
  std::shared_ptr<ServerModel> GetTypedModel(std::type_index type,
                                             const std::shared_ptr<ModelId>& modelId) const;

  // The models of exactly that class, or null.
  const TypedModels* GetTypedModels(std::type_index type) const;
  template <class T>
  const TypedModels* GetTypedModels() const {
    return GetTypedModels(typeid(T));
  }
  TypedModels& GetOrCreateTypedModels(std::type_index type);

  // Calls the action with every model of class T exactly, walking the live models: the action must not
  // register or unregister models of T (use ForEachCopy for that).
  template <class T, class Action>
  void ForEach(Action&& action) const {
    const TypedModels* models = GetTypedModels(typeid(T));
    if (models == nullptr) return;
    for (std::size_t i = 0; i < models->size(); ++i)
      action(std::static_pointer_cast<T>(models->EntryAt(i).second));
  }
  // The same over a copy of the models taken before the first call.
  template <class T, class Action>
  void ForEachCopy(Action&& action) const {
    const TypedModels* models = GetTypedModels(typeid(T));
    if (models == nullptr) return;
    std::vector<std::shared_ptr<T>> copy;
    copy.reserve(models->size());
    for (const auto& entry : *models) copy.push_back(std::static_pointer_cast<T>(entry.second));
    for (const auto& model : copy) action(model);
  }

  // Subscribes to the appearance of models of T only; unsubscribe on the channel itself.
  template <class T>
  Subscription Subscribe(const EventSubscriber& subscriber,
                         typename EventListener<std::shared_ptr<T>>::Handler handler) {
    return EventManager::ServerModelEvent<T>::OnModelAppeared().Subscribe(subscriber, std::move(handler));
  }

  // The number of stored models of all classes.
  int GetModelCount() const;
  // Drops every model and the current player without calling any hook or listener; the substitute-id
  // counter keeps its value.
  void Clear();

 private:
  void GiveSubstituteId(ServerModel& model);

  std::unordered_map<std::type_index, std::unique_ptr<TypedModels>> serverModels;
  std::shared_ptr<PlayerLocalModel> currentPlayer_;
  std::int32_t idGeneratorForTesting = 0;
};

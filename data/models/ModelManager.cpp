/*
 * Keeps one table per runtime class and takes each registration through the same steps: replace a
 * missing or unknown id, store the model, then call the hooks for an appearance or a change. A
 * table pairs a dense vector, which gives the visiting order, with an index from id to vector
 * slot, and every edit must keep the two in step. The tables are updated before the announcing
 * hooks run, so a hook that re-enters the registry finds the new state.
 */
#include "data/models/ModelManager.h"

#include <string>

#include "data/models/PlayerLocalModel.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/utils/Format.h"
#include "platform/Log.h"

std::shared_ptr<ServerModel> TypedModels::Find(const std::shared_ptr<ModelId>& id) const {
  auto found = index_.find(id);
  return found == index_.end() ? nullptr : entries_[found->second].second;
}

std::shared_ptr<ServerModel> TypedModels::Set(const std::shared_ptr<ModelId>& id,
                                              std::shared_ptr<ServerModel> model) {
  // The size before the append is the slot a new entry will get; for an id already stored, the
  // index stays untouched.
  auto [found, added] = index_.try_emplace(id, entries_.size());
  if (added) {
    entries_.emplace_back(id, std::move(model));
    return nullptr;
  }
  // The entry keeps its place and its first key object.
  return std::exchange(entries_[found->second].second, std::move(model));
}

bool TypedModels::Remove(const std::shared_ptr<ModelId>& id) {
  auto found = index_.find(id);
  if (found == index_.end()) return false;
  const std::size_t at = found->second;
  index_.erase(found);
  // With slots 0, 1, 2 and slot 0 removed, the entry of slot 2 moves to slot 0, its index value
  // becomes 0 and the spare slot 2 is popped. Without this test, removing the last entry would
  // write an index key for the slot about to go.
  if (at + 1 != entries_.size()) {
    entries_[at] = std::move(entries_.back());
    index_[entries_[at].first] = at;
  }
  entries_.pop_back();
  return true;
}

void ModelManager::RegisterServerModelInternal(const std::shared_ptr<ServerModel>& model,
                                               ModelRegisterKind kind) {
  if (!model) {
    platform::Log::Error("ModelManager.Register: model is null");
    return;
  }
  if (!model->modelId && model->NeedToRegister()) {
    platform::Log::Error("ModelManager.Register: modelId is null in " + model->ToString());
    GiveSubstituteId(*model);
  }
  if (model->modelId && model->modelId->IsUnknown()) {
    // The model's text is appended after the placeholder is filled, so braces in it stay as they are.
    platform::Log::Error(
        Engine::Format("ModelManager.Register: modelId type <{0}> is unknown in ", model->TypeName()) +
        model->ToString());
    GiveSubstituteId(*model);
  }
  // Set before any hook runs, so the hooks of a new local player already see it as current.
  if (auto player = std::dynamic_pointer_cast<PlayerLocalModel>(model)) currentPlayer_ = std::move(player);

  std::shared_ptr<ServerModel> old;
  // A model that need not be registered is not stored: old stays null and it takes the appearance
  // branch each time.
  if (model->NeedToRegister()) old = GetOrCreateTypedModels(typeid(*model)).Set(model->modelId, model);

  const bool announce = kind != ModelRegisterKind::AsPartOfABiggerModel;
  if (!old) {
    if (announce) model->OnServerModelAppeared();
    return;
  }
  model->CopyListeners(*old);
  model->TakeOverFrom(*old);
  // A part still inherits the listeners of the object it replaced, but its own change is not
  // announced.
  if (!announce) return;
  if (!old->Equals(*model)) {
    model->OnServerModelChanged();
    model->ModelChanged();
  }
}

void ModelManager::UnregisterServerModelInternal(const std::shared_ptr<ServerModel>& model,
                                                 ModelRegisterKind kind) {
  if (!model) {
    platform::Log::Error("ModelManager.Unregister: model is null");
    return;
  }
  if (!model->modelId) {
    platform::Log::Error("ModelManager.Unregister: modelId is null in " + model->ToString());
    return;
  }
  if (std::dynamic_pointer_cast<PlayerLocalModel>(model)) currentPlayer_ = nullptr;
  auto found = serverModels.find(typeid(*model));
  if (found == serverModels.end()) return;
  // Whichever object is stored under an equal id goes; a missing entry is no error.
  found->second->Remove(model->modelId);
  if (kind != ModelRegisterKind::AsPartOfABiggerModel) {
    model->OnServerModelUnregistered();
    model->ModelRemoved();
  }
}

std::shared_ptr<ServerModel> ModelManager::GetTypedModel(std::type_index type,
                                                         const std::shared_ptr<ModelId>& modelId) const {
  const TypedModels* models = GetTypedModels(type);
  return models == nullptr ? nullptr : models->Find(modelId);
}

const TypedModels* ModelManager::GetTypedModels(std::type_index type) const {
  auto found = serverModels.find(type);
  return found == serverModels.end() ? nullptr : found->second.get();
}

TypedModels& ModelManager::GetOrCreateTypedModels(std::type_index type) {
  auto& models = serverModels[type];
  if (!models) models = std::make_unique<TypedModels>();
  return *models;
}

int ModelManager::GetModelCount() const {
  std::size_t count = 0;
  for (const auto& [type, models] : serverModels) count += models->size();
  return static_cast<int>(count);
}

void ModelManager::Clear() {
  serverModels.clear();
  currentPlayer_ = nullptr;
}

void ModelManager::GiveSubstituteId(ServerModel& model) {
  // Counting up first makes the ids "Error1", "Error2" and so on. One counter serves all classes,
  // so two substitutes do not replace each other in a table.
  ++idGeneratorForTesting;
  model.modelId = std::make_shared<DefaultModelId>(std::string(model.TypeName()),
                                                   "Error" + std::to_string(idGeneratorForTesting));
}

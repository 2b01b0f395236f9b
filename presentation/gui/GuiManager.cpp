/*
 * Keeps a registry from entity id to the entities that carry it, in the order they registered. A
 * GuiManagerSync walks its object's subtree twice, adding what it finds on creation and taking it
 * out on destruction, and readers look lists up by id in between. Both steps use the entity's
 * current entityId, so the id has to stay the same while the entity is registered.
 */
#include "presentation/gui/GuiManager.h"

#include <algorithm>

#include "foundation/core/The.h"
#include "platform/Log.h"
#include "presentation/gui/GuiEntity.h"

void GuiManager::Register(GuiEntity* entity) {
  if (entity == nullptr) {
    platform::Log::Error("GuiManager.Register: entity is null");
    return;
  }
  Entry& entry = entities_[entity->entityId];
  // No check for duplicates is made: an entity registered twice takes two places, and one
  // Unregister frees one of them.
  entry.entities.emplace_back(entity);
  entry.instanceIds.push_back(entity->GetInstanceID());
}

void GuiManager::Unregister(GuiEntity* entity) {
  if (entity == nullptr) {
    platform::Log::Error("GuiManager.Unregister: entityId is null");
    return;
  }
  auto found = entities_.find(entity->entityId);
  if (found == entities_.end()) {
    platform::Log::Error("GuiManager.Unregister: no " + entity->entityId + " is registered");
    return;
  }
  Entry& entry = found->second;
  auto at = std::find(entry.instanceIds.begin(), entry.instanceIds.end(), entity->GetInstanceID());
  if (at == entry.instanceIds.end()) return;
  // The offset found among the instance ids also addresses the entity: with ids 5, 8, 9 and entity
  // 8, place 1 goes from both vectors. Erasing the id invalidates the iterator, so it comes last.
  entry.entities.erase(entry.entities.begin() + (at - entry.instanceIds.begin()));
  entry.instanceIds.erase(at);
}

const std::vector<platform::Ref<GuiEntity>>* GuiManager::Get(
    const std::optional<std::string>& entityId) const {
  if (!entityId) {
    platform::Log::Error("GuiManager.Get: entityId is null");
    return nullptr;
  }
  auto found = entities_.find(*entityId);
  // Points into the registry, so a later Register or Unregister for this id changes the list under
  // a caller that is still walking it.
  return found != entities_.end() ? &found->second.entities : nullptr;
}

int GuiManager::GetRegisteredCount(const std::string& entityId) const {
  auto found = entities_.find(entityId);
  return found != entities_.end() ? static_cast<int>(found->second.entities.size()) : 0;
}

void GuiManagerSync::Awake() {
  GuiManager& manager = The::guiManager();
  for (GuiEntity* entity : GetComponentsInChildren<GuiEntity>(true)) manager.Register(entity);
}

void GuiManagerSync::OnDestroy() {
  GuiManager& manager = The::guiManager();
  for (GuiEntity* entity : GetComponentsInChildren<GuiEntity>(true)) manager.Unregister(entity);
}

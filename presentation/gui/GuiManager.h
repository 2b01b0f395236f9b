#pragma once
// The registry of the data-bound GUI's entities by entity id, kept up to date by GuiManagerSync components:
// an entity is listed from the creation to the destruction of the sync above it. Main thread.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/core/TypeName.h"
#include "platform/core/Component.h"

class GuiEntity;

class GuiManager {
 public:
  // Appends the entity to the list of its id (created on first use).
  void Register(GuiEntity* entity);
  // Removes the entity from the list of its id; an emptied list stays.
  void Unregister(GuiEntity* entity);
  // The living entities of the id; null when the id has no list.
  const std::vector<platform::Ref<GuiEntity>>* Get(const std::optional<std::string>& entityId) const;
  // The length of the id's list (entities destroyed without their sync included); 0 without a list.
  int GetRegisteredCount(const std::string& entityId) const;
  void Clear() { entities_.clear(); }

 private:
  struct Entry {
    std::vector<platform::Ref<GuiEntity>> entities;
    std::vector<int> instanceIds;  // parallel: finds an entity that is being destroyed
  };
  std::unordered_map<std::string, Entry> entities_;
};

// Registers every entity on its object and below (inactive ones included) when created, and unregisters them
// when destroyed.
class GuiManagerSync : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(GuiManagerSync)

 protected:
  void Awake() override;
  void OnDestroy() override;
};

#pragma once
// The configuration kinds of the setup answer: each hands every configuration of its list to one of the
// four registries of The (buildings, campaigns, crafting recipes, troops), in list order; a later
// configuration for the same key replaces an earlier one. Each finishes in its first update.

#include <memory>
#include <string>

#include "data/config/BuildingConfig.h"
#include "data/config/CampaignConfig.h"
#include "data/config/CraftingConfig.h"
#include "data/config/TroopConfig.h"
#include "platform/Log.h"
#include "foundation/tasks/Task.h"

template <class T>
class TaskConfigs : public Task {
 public:
  Wire::List<std::shared_ptr<T>> configs;
  WIRE_FIELDS(TaskConfigs, configs)

  // An absent list logs "<Class>.Update: no configs"; a null entry logs "<Class>.Update: null config" and
  // the walk goes on; an empty list registers nothing and logs nothing.
  TaskResult Update() override {
    if (!configs) {
      platform::Log::Error(std::string(this->TypeName()) + ".Update: no configs");
      return TaskResult::Done;
    }
    const auto list = configs;
    for (const auto& config : *list) {
      if (config) {
        RegisterConfig(config);
      } else {
        platform::Log::Error(std::string(this->TypeName()) + ".Update: null config");
      }
    }
    return TaskResult::Done;
  }

  virtual void RegisterConfig(const std::shared_ptr<T>& config) = 0;
};

class TaskConfigsBuilding : public TaskKind<TaskConfigsBuilding, TaskConfigs<BuildingConfig>> {
 public:
  ENGINE_TYPE_NAME(TaskConfigsBuilding)
  WIRE_FIELDS_OF(TaskConfigsBuilding, TaskConfigs<BuildingConfig>)
  void RegisterConfig(const std::shared_ptr<BuildingConfig>& config) override;
};

class TaskConfigsCampaign : public TaskKind<TaskConfigsCampaign, TaskConfigs<CampaignConfig>> {
 public:
  ENGINE_TYPE_NAME(TaskConfigsCampaign)
  WIRE_FIELDS_OF(TaskConfigsCampaign, TaskConfigs<CampaignConfig>)
  void RegisterConfig(const std::shared_ptr<CampaignConfig>& config) override;
};

// Each recipe under its own name.
class TaskConfigsCrafting : public TaskKind<TaskConfigsCrafting, TaskConfigs<CraftingConfig>> {
 public:
  ENGINE_TYPE_NAME(TaskConfigsCrafting)
  WIRE_FIELDS_OF(TaskConfigsCrafting, TaskConfigs<CraftingConfig>)
  void RegisterConfig(const std::shared_ptr<CraftingConfig>& config) override;
};

class TaskConfigsTroop : public TaskKind<TaskConfigsTroop, TaskConfigs<TroopConfig>> {
 public:
  ENGINE_TYPE_NAME(TaskConfigsTroop)
  WIRE_FIELDS_OF(TaskConfigsTroop, TaskConfigs<TroopConfig>)
  void RegisterConfig(const std::shared_ptr<TroopConfig>& config) override;
};

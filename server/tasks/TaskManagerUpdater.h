#pragma once
// The persistent scene component that drives the task manager: once per frame it runs The's task manager
// pass. Placed in a scene by the project and kept across scene loads; a second instance removes itself, so
// exactly one pass runs per frame.

#include "foundation/core/SingletonBehaviour.h"

class TaskManagerUpdater : public SingletonBehaviour<TaskManagerUpdater> {
 public:
  ENGINE_TYPE_NAME(TaskManagerUpdater)

 protected:
  void Awake() override;
  void Update() override;
  // Destroys this component only.
  void OnMultipleInstancesFound() override;
};

#include "server/tasks/TaskManagerUpdater.h"

#include "foundation/core/The.h"
#include "server/tasks/TaskManager.h"

void TaskManagerUpdater::Awake() {
  doNotDestroyOnLoad = true;
  SingletonBehaviour<TaskManagerUpdater>::Awake();
}

void TaskManagerUpdater::Update() { The::taskManager().Update(); }

void TaskManagerUpdater::OnMultipleInstancesFound() {
  // Destruction waits for the end of the frame; until then the duplicate must not run a second pass.
  SetEnabled(false);
  platform::Object::Destroy(this);
}

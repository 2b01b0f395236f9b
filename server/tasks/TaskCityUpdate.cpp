/*
 * Calls ViewCity with null and finishes in its first update.
 */
#include "server/tasks/TaskCityUpdate.h"

#include "foundation/core/The.h"
#include "server/ServerManager.h"

TaskResult TaskCityUpdate::Update() {
  The::serverManager().ViewCity(nullptr);
  return TaskResult::Done;
}

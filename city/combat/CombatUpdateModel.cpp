/*
 * Passes a received combat delta on: listeners of its event channel hear of it first, and only
 * then do its tasks go to the task manager, so they are queued against a state the listeners have
 * already handled.
 */
#include "city/combat/CombatUpdateModel.h"

#include "data/assets/SO_Debug.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "server/DebugSwitches.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"

namespace {

void DebugLog(std::string_view text) {
  // Without the switches asset nothing is logged.
  const SO_Debug* switches = DebugSwitches();
  if (switches != nullptr && switches->debugCombatUpdateModel()) Engine::Logger::Log(text);
}

}  // namespace

CombatUpdateModel::CombatUpdateModel() = default;
CombatUpdateModel::~CombatUpdateModel() = default;

std::shared_ptr<CombatUpdateModel> CombatUpdateModel::DeserializeJson(const Engine::ITovObjectPtr& source) {
  return Wire::ReadNew<CombatUpdateModel>(source);
}

void CombatUpdateModel::OnServerModelAppeared() {
  DebugLog("Combat model appeared");
  EventManager::ServerModelEvent<CombatUpdateModel>::ModelAppeared(SelfPtr());
  RunTasks();
}

void CombatUpdateModel::OnServerModelChanged() {
  DebugLog("Combat model changed");
  EventManager::ServerModelEvent<CombatUpdateModel>::ModelChanged(SelfPtr());
  RunTasks();
}

void CombatUpdateModel::OnServerModelUnregistered() { DebugLog("Combat model unregistered"); }

void CombatUpdateModel::RunTasks() const {
  if (!tasks) return;
  // The list itself may be replaced while a task runs; walk the one received.
  const auto received = tasks;
  // An element that was no object was read as null; it is skipped, and the tasks after it still go
  // over in their order.
  for (const auto& task : *received)
    if (task) The::taskManager().Add(task, false);
}

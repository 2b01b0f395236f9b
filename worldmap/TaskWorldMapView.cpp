#include "worldmap/TaskWorldMapView.h"

#include "foundation/core/Logger.h"

std::shared_ptr<TaskWorldMapView> TaskWorldMapView::DeserializeJson(const Engine::ITovObjectPtr& source) {
  if (!source) return nullptr;
  auto task = std::make_shared<TaskWorldMapView>();
  task->source = source;
  return task;
}

TaskResult TaskWorldMapView::Update() {
  Engine::Logger::Log("TaskWorldMapView.Update: no world map to show it on");
  return TaskResult::Done;
}

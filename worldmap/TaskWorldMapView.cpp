/*
 * Turns world-map answers into actions on the view manager. Each task is read from JSON, can be
 * written back with its type name under "_t", and is compared by content. Both Update methods
 * return Done on every path, so neither task waits for a view or for data that is absent.
 */
#include "worldmap/TaskWorldMapView.h"

#include "data/models/WorldMapModel.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "presentation/views/ViewManager.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapView.h"

std::shared_ptr<TaskWorldMapView> TaskWorldMapView::DeserializeJson(const Engine::ITovObjectPtr& source) {
  if (!source) return nullptr;
  auto task = std::make_shared<TaskWorldMapView>();
  task->worldMapModel = WorldMapModel::DeserializeJson(source->GetObject("worldMapModel"));
  return task;
}

Engine::JsonObjectPtr TaskWorldMapView::SerializeJson() const {
  auto out = Engine::JsonObject::Make();
  out->Add("_t", kTypeName);
  // An absent model is left out of the object instead of being written as null.
  if (worldMapModel) out->Add("worldMapModel", worldMapModel->SerializeJson());
  return out;
}

std::string TaskWorldMapView::Serialize() const { return Wire::Print(SerializeJson()); }

bool TaskWorldMapView::Equals(const Task& other) const {
  const auto* same = dynamic_cast<const TaskWorldMapView*>(&other);
  if (same == nullptr) return false;
  // Two tasks without a model are equal; a task with one never equals a task without.
  if (!worldMapModel || !same->worldMapModel) return !worldMapModel && !same->worldMapModel;
  return worldMapModel->Equals(*same->worldMapModel);
}

// Zero for an absent model agrees with Equals, which treats two such tasks as the same.
Wire::HashCode TaskWorldMapView::GetHashCode() const { return worldMapModel ? worldMapModel->GetHashCode() : 0; }

std::string TaskWorldMapView::ToString() const {
  return "TaskWorldMapView[" + (worldMapModel ? worldMapModel->ToString() : std::string()) + "]";
}

TaskResult TaskWorldMapView::Update() {
  if (!worldMapModel) {
    Engine::Logger::LogError("TaskWorldMapView.Update: no data");
    return TaskResult::Done;
  }
  // A shown map keeps its segments, markers and camera and only merges the model. Otherwise the
  // model travels as the argument of the view change.
  if (The::viewManager().Is<WorldMapView>()) {
    if (WorldMap* map = WorldMapView::View()->uiValleyMap.get()) map->UpdateMap(worldMapModel);
  } else {
    The::viewManager().GotoView(ViewKind::WorldMap, worldMapModel);
  }
  return TaskResult::Done;
}

std::shared_ptr<TaskWorldMapMoveTo> TaskWorldMapMoveTo::DeserializeJson(const Engine::ITovObjectPtr& source) {
  if (!source) return nullptr;
  auto task = std::make_shared<TaskWorldMapMoveTo>();
  task->moveTo = MapPosition::DeserializeJson(source->GetObject("moveTo"));
  return task;
}

Engine::JsonObjectPtr TaskWorldMapMoveTo::SerializeJson() const {
  auto out = Engine::JsonObject::Make();
  out->Add("_t", kTypeName);
  if (moveTo) out->Add("moveTo", moveTo->SerializeJson());
  return out;
}

std::string TaskWorldMapMoveTo::Serialize() const { return Wire::Print(SerializeJson()); }

bool TaskWorldMapMoveTo::Equals(const Task& other) const {
  const auto* same = dynamic_cast<const TaskWorldMapMoveTo*>(&other);
  return same != nullptr && Wire::NullSafeEquals(moveTo, same->moveTo);
}

Wire::HashCode TaskWorldMapMoveTo::GetHashCode() const { return moveTo ? moveTo->GetHashCode() : 0; }

TaskResult TaskWorldMapMoveTo::Update() {
  WorldMapView* view = The::viewManager().CurrentView<WorldMapView>();
  // Without a current world map view or a target the jump is dropped, not kept for later.
  if (view != nullptr && moveTo) view->MoveTo(*moveTo);
  return TaskResult::Done;
}

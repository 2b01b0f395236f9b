#pragma once
// The task that carries a world map model: it opens the world map with it, or, when the world map is shown,
// adds the model's chunks and cities to the map in place. The one answer a world-map request accepts.
// TaskWorldMapMoveTo jumps the shown map's camera to a tile.

#include <memory>
#include <string>

#include "data/models/MapPosition.h"
#include "foundation/json/ITovValue.h"
#include "foundation/tasks/Task.h"

class WorldMapModel;

class TaskWorldMapView : public Task {
 public:
  ENGINE_TYPE_NAME(TaskWorldMapView)

  std::shared_ptr<WorldMapModel> worldMapModel;  // null when absent

  // Null for a null source.
  static std::shared_ptr<TaskWorldMapView> DeserializeJson(const Engine::ITovObjectPtr& source);
  Engine::JsonObjectPtr SerializeJson() const override;
  std::string Serialize() const override;
  bool Equals(const Task& other) const override;
  Wire::HashCode GetHashCode() const override;
  // "TaskWorldMapView[" + the model's text + "]"
  std::string ToString() const override;
  TaskResult Update() override;
};

class TaskWorldMapMoveTo : public Task {
 public:
  ENGINE_TYPE_NAME(TaskWorldMapMoveTo)

  std::shared_ptr<MapPosition> moveTo;  // null when absent

  static std::shared_ptr<TaskWorldMapMoveTo> DeserializeJson(const Engine::ITovObjectPtr& source);
  Engine::JsonObjectPtr SerializeJson() const override;
  std::string Serialize() const override;
  bool Equals(const Task& other) const override;
  Wire::HashCode GetHashCode() const override;
  TaskResult Update() override;
};

#pragma once
// The server's command that shows a city: it runs its "prepare" tasks, then loads the "City" scene with the
// city model and its "after" tasks, which the new city view starts on the frame after it was made.

#include <memory>
#include <string>

#include "data/models/CityModel.h"
#include "foundation/core/TypeName.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskSequence.h"

// Carried from the task to the city view across the scene load.
class CityViewContext : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(CityViewContext)

  CityViewContext() = default;
  CityViewContext(std::shared_ptr<CityModel> cityModel, std::shared_ptr<Task> taskOnStarted)
      : cityModel(std::move(cityModel)), taskOnStarted(std::move(taskOnStarted)) {}

  std::shared_ptr<CityModel> cityModel;
  std::shared_ptr<Task> taskOnStarted;  // may be null
};

class TaskCityView : public TaskKind<TaskCityView> {
 public:
  ENGINE_TYPE_NAME(TaskCityView)

  std::shared_ptr<CityModel> model;
  std::shared_ptr<TaskSequence> prepare;
  std::shared_ptr<TaskSequence> after;
  WIRE_FIELDS(TaskCityView, model, prepare, after)

  // Without a model: an error and Done. While "prepare" answers Continue: Continue. Then the city view's
  // scene load starts with the model and "after": Done.
  TaskResult Update() override;
  // "TaskCityView[" + the model's text + "]"
  std::string ToString() const override;
};

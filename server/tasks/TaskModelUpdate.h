#pragma once
// The kinds through which the server registers, replaces and removes models in the model registry. Each
// finishes in its first update, whatever went wrong; failures are error logs only.

#include <memory>
#include <string>

#include "data/models/ServerModel.h"
#include "data/models/ids/ModelId.h"
#include "foundation/tasks/Task.h"

class TaskModelUpdate : public TaskKind<TaskModelUpdate> {
 public:
  ENGINE_TYPE_NAME(TaskModelUpdate)

  std::shared_ptr<ServerModel> model;
  WIRE_FIELDS(TaskModelUpdate, model)

  TaskModelUpdate() = default;
  explicit TaskModelUpdate(std::shared_ptr<ServerModel> model) : model(std::move(model)) {}

  // Registers the model as received from the server (replacing one with the same id).
  TaskResult Update() override;
  // "TaskModelUpdate[" + the model's text + "]".
  std::string ToString() const override;
};

class TaskModelsUpdate : public TaskKind<TaskModelsUpdate> {
 public:
  ENGINE_TYPE_NAME(TaskModelsUpdate)

  Wire::List<std::shared_ptr<ServerModel>> models;
  WIRE_FIELDS(TaskModelsUpdate, models)

  TaskModelsUpdate() = default;
  // Uses the given list itself.
  explicit TaskModelsUpdate(Wire::List<std::shared_ptr<ServerModel>> models) : models(std::move(models)) {}

  // Registers the models in list order (so of two with the same id the later stays), logging null entries.
  TaskResult Update() override;
  // "TaskModelsUpdate[" + each model's text followed by ", " + "]".
  std::string ToString() const override;
};

class TaskRemoveModel : public TaskKind<TaskRemoveModel> {
 public:
  ENGINE_TYPE_NAME(TaskRemoveModel)

  std::shared_ptr<ModelId> modelId;
  WIRE_FIELDS(TaskRemoveModel, modelId)

  // Unregisters the model of that id, when one is registered; an id that names no model class is logged.
  TaskResult Update() override;
  std::string ToString() const override { return std::string(kTypeName); }
};

class TaskRemoveModels : public TaskKind<TaskRemoveModels> {
 public:
  ENGINE_TYPE_NAME(TaskRemoveModels)
  WIRE_FIELDS(TaskRemoveModels)

  // Clears the whole registry at once, without any model event.
  TaskResult Update() override;
  std::string ToString() const override { return std::string(kTypeName); }
};

/*
 * Applies the server's model changes to the client's registry: registering one model or a list,
 * removing one by id, or clearing everything. Registration and single removal go through the
 * model's own methods, marked as received from the server, while the full clear goes straight to
 * the registry. Bad input is logged and still returns Done, so such a task does not stay queued.
 */
#include "server/tasks/TaskModelUpdate.h"

#include <cstddef>

#include "data/models/ModelManager.h"
#include "foundation/core/The.h"
#include "platform/Log.h"

TaskResult TaskModelUpdate::Update() {
  if (model) {
    model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  } else {
    platform::Log::Error("TaskModelUpdate.Update: no model");
  }
  return TaskResult::Done;
}

std::string TaskModelUpdate::ToString() const {
  return "TaskModelUpdate[" + (model ? model->ToString() : std::string()) + "]";
}

TaskResult TaskModelsUpdate::Update() {
  if (!models || models->empty()) {
    platform::Log::Error("TaskModelsUpdate.Update: no models");
    return TaskResult::Done;
  }
  // The size is read again after every entry: a registration may run code that touches the list.
  const auto list = models;
  for (std::size_t i = 0; i < list->size(); ++i) {
    // Holds its own reference, so the model outlives its registration even if that changes the
    // list.
    const std::shared_ptr<ServerModel> entry = (*list)[i];
    if (entry) {
      entry->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    } else {
      platform::Log::Error("TaskModelsUpdate.Update: null model at index " + std::to_string(i));
    }
  }
  return TaskResult::Done;
}

std::string TaskModelsUpdate::ToString() const {
  std::string text = "TaskModelsUpdate[";
  if (models) {
    for (const auto& entry : *models) {
      // A null entry adds only its separator: a model printing "A" followed by a null gives
      // "TaskModelsUpdate[A, , ]".
      if (entry) text += entry->ToString();
      text += ", ";
    }
  }
  text += ']';
  return text;
}

TaskResult TaskRemoveModel::Update() {
  if (!modelId) {
    // Not a case the server sends.
    platform::Log::Error("TaskRemoveModel.Update: no modelId");
    return TaskResult::Done;
  }
  const auto type = modelId->GetAffectedType();
  if (!type) {
    platform::Log::Error("Trying to remove unknown model: " + modelId->ToString() +
                         " implement GetAffectedType for ModelId");
    return TaskResult::Done;
  }
  // An id with no registered model is not an error; the task just finishes.
  if (auto registered = The::modelManager().GetTypedModel(*type, modelId))
    registered->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  return TaskResult::Done;
}

TaskResult TaskRemoveModels::Update() {
  The::modelManager().Clear();
  return TaskResult::Done;
}

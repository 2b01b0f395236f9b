/*
 * Carries out the small control commands of the server. An error takes two separate ways: Update
 * logs and shows it, while CollectErrorMessages puts it into a container without running the task.
 */
#include "server/tasks/TaskError.h"

#include "platform/Log.h"
#include "server/requests/ErrorContainer.h"
#include "server/requests/RequestSender.h"

std::function<void(const std::string& text)> TaskError::ShowOnCurrentView;

TaskResult TaskError::Update() {
  const std::string text = msg.value_or(std::string());
  platform::Log::Error("TaskError: " + text);
  if (ShowOnCurrentView) ShowOnCurrentView(text);
  return TaskResult::Done;
}

std::string TaskError::ToString() const {
  std::string text = "TaskError[" + msg.value_or(std::string());
  if (type) text += "," + *type;
  text += ']';
  return text;
}

// Passes msg and type on as they are, unset ones included, whereas Update turns an unset msg into
// an empty text.
void TaskError::CollectErrorMessages(ErrorContainer& errors) const { errors.Add(msg, type); }

TaskResult TaskNotImplemented::Update() {
  platform::Log::Error("TaskNotImplemented");
  return TaskResult::Done;
}

void TaskNotImplemented::CollectErrorMessages(ErrorContainer& errors) const {
  errors.Add(std::string("This functionality is not fully implemented yet."), TaskErrorKind::NotImplemented);
}

void TaskCommand::OnDeserialized(const Engine::ITovObjectPtr& obj) {
  if (!obj) return;
  // Changes the caller's object, which formData then shares: whoever else holds it no longer finds
  // the key.
  obj->Remove("commandId");
  formData = obj;
}

bool TaskCommand::Equals(const Task& other) const {
  const auto* same = dynamic_cast<const TaskCommand*>(&other);
  return same != nullptr && commandId == same->commandId && formData == same->formData;
}

TaskResult TaskSetSessionId::Update() {
  RequestSender::SetSession(sessionId);
  return TaskResult::Done;
}

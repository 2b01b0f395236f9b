#pragma once
// The retry task: waits until tillTime (UTC), then sends its request again, with the session cookie. On the
// wire it carries only "tillTime"; its request is neither written nor read nor compared, so one decoded
// from an answer has none and, when due, only logs.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/tasks/TaskProcess.h"

class ResponsiveRequest;

class TaskRequest : public TaskKind<TaskRequest, TaskProcess> {
 public:
  ENGINE_TYPE_NAME(TaskRequest)
  WIRE_FIELDS_OF(TaskRequest, TaskProcess)

  TaskRequest() = default;
  TaskRequest(std::shared_ptr<ResponsiveRequest> request, std::int64_t tillTime);

  std::shared_ptr<ResponsiveRequest> request;

  void OnDone() override;
  // "TaskRequest[<the request's text>]".
  std::string ToString() const override;
  std::string GetLog() const override { return ToString(); }
};

/*
 * Shares ownership of one request and passes it to RequestSender when OnDone is called; the
 * pointer is kept after sending, so a second OnDone would send the request again.
 */
#include "server/requests/TaskRequest.h"

#include <utility>

#include "platform/Log.h"
#include "server/requests/RequestSender.h"
#include "server/requests/ResponsiveRequest.h"

TaskRequest::TaskRequest(std::shared_ptr<ResponsiveRequest> request, std::int64_t tillTime) : request(std::move(request)) {
  this->tillTime = tillTime;
}

void TaskRequest::OnDone() {
  if (!request) {
    platform::Log::Warning("TaskRequest: no request to send");
    return;
  }
  RequestSender::Send(request);
}

std::string TaskRequest::ToString() const { return "TaskRequest[" + (request ? request->ToString() : std::string()) + "]"; }

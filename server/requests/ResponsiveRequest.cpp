/*
 * Carries a request through its answer: ProcessResponseTask decodes a task tree, collects its
 * errors and queues it, and ProcessResponceAfter then runs the chained handlers. Both handler
 * lists are kept after a run, so a request sent again through RetryRequest runs them for the next
 * answer too.
 */
#include "server/requests/ResponsiveRequest.h"

#include <exception>
#include <utility>

#include "foundation/core/The.h"
#include "foundation/utils/Utils.h"
#include "platform/Log.h"
#include "server/net/WWWRequestEncoder.h"
#include "server/requests/TaskRequest.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"

ErrorContainer& ResponsiveRequest::errors() {
  if (!_errors) _errors = std::make_shared<ErrorContainer>();
  return *_errors;
}

void ResponsiveRequest::OnResponse(ResponseHandler handler) { Append(onResponseCustomHandler, std::move(handler)); }

ResponsiveRequest& ResponsiveRequest::AnticipateResponse(std::shared_ptr<IAnticipant> anticipant) {
  if (!anticipant) {
    Error("null anticipant");
    return *this;
  }
  // OnStart runs once, here, while the appended handler calls OnFinish for each completed
  // exchange; the anticipant of a request that is retried must therefore accept several OnFinish
  // calls.
  anticipant->OnStart();
  Append(onResponseAnticipators,
         [anticipant = std::move(anticipant)](ResponsiveRequest&, const WWWRequest&) { anticipant->OnFinish(); });
  return *this;
}

void ResponsiveRequest::ProcessResponseTask(const WWWRequest& exchange) {
  // An exception from decoding passes on to the sender, which logs it and counts a failure; a null
  // task is only logged here and adds nothing to that count.
  std::shared_ptr<Task> task = WWWRequestEncoder::DecodeResponse<Task>(exchange, Task::decodeRouter);
  if (!task) {
    Error("ProcessResponseTask: no task for " + ToString());
    return;
  }
  if (TaskManager::debugTaskAdd()) Info("ProcessResponseTask: " + task->ToString());
  // Must come before the task is moved into the task manager on the next line.
  CollectErrorMessages(*task);
  The::taskManager().Add(std::move(task), false);
}

bool ResponsiveRequest::CollectErrorMessages(const Task& task) {
  // Collecting into a fresh container leaves _errors as it was until the new answer proves to hold
  // errors.
  auto container = std::make_shared<ErrorContainer>();
  task.CollectErrorMessages(*container);
  if (!container->HasError()) return false;
  _errors = std::move(container);
  return true;
}

void ResponsiveRequest::ProcessResponceAfter(const WWWRequest& exchange) {
  Run(onResponseAnticipators, exchange, " in anticipator response handler: ");
  Run(onResponseCustomHandler, exchange, " in custom response handler: ");
}

void ResponsiveRequest::RetryRequest(std::int64_t timeWaitMillis) {
  Error("retry");
  // The task gets a due time, not a wait: at clock 10000 a wait of 2000 gives 12000.
  // shared_from_this throws std::bad_weak_ptr if no shared_ptr owns the request.
  The::taskManager().Add(std::make_shared<TaskRequest>(shared_from_this(), Engine::Utils::UnixTimeMillis() + timeWaitMillis),
                         false);
}

void ResponsiveRequest::Info(std::string_view msg) const {
  platform::Log::Info("<color=blue>" + std::string(TypeName()) + "</color>.ProcessResponse: " + std::string(msg));
}

void ResponsiveRequest::Error(std::string_view msg) const {
  platform::Log::Error("<color=red>" + std::string(TypeName()) + "</color>.ProcessResponse: " + std::string(msg));
}

void ResponsiveRequest::Append(std::shared_ptr<const HandlerList>& list, ResponseHandler handler) {
  if (!handler) return;
  // The list is copied, never extended in place, because a run may be iterating over it: adding a
  // third handler during a run over two makes a new list of three, and the run still ends after
  // two.
  auto next = list ? std::make_shared<HandlerList>(*list) : std::make_shared<HandlerList>();
  next->push_back(std::move(handler));
  list = std::move(next);
}

void ResponsiveRequest::Run(const std::shared_ptr<const HandlerList>& list, const WWWRequest& exchange,
                            std::string_view where) {
  // A snapshot: a handler that adds handlers changes the list for the next answer, not this run.
  const std::shared_ptr<const HandlerList> handlers = list;
  if (!handlers || handlers->empty()) return;
  try {
    for (const ResponseHandler& handler : *handlers) handler(*this, exchange);
  } catch (const std::exception& e) {
    platform::Log::Error(std::string(TypeName()) + std::string(where) + e.what());
  } catch (...) {
    platform::Log::Error(std::string(TypeName()) + std::string(where) + "unknown exception");
  }
}

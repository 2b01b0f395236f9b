#pragma once
// A request that handles its own answer. The sender calls ProcessResponse for every completed exchange
// (also a failed one), then ProcessResponceAfter, which runs the anticipators (controls and counters that
// wait for the answer) and then the custom handlers the caller chained. The answer is never handled within
// the sending call, so handlers chained on the request that Send returns are always in place.
//
// A request is shared (std::shared_ptr) by its creator, the sender's pending completion and, for a retry,
// a TaskRequest; RetryRequest needs that shared ownership. Main thread.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/utils/EnumNames.h"
#include "platform/core/Object.h"
#include "server/requests/AbstractRequest.h"
#include "server/requests/Anticipant.h"
#include "server/requests/ErrorContainer.h"

class Task;
class WWWRequest;

// A GUI control that can be made non-interactable (a button, a toggle, an input field).
template <class C>
concept InteractableControl = std::derived_from<C, platform::Object> && requires(C& control) {
  { control.interactable() } -> std::convertible_to<bool>;
  control.SetInteractable(false);
};

class ResponsiveRequest : public AbstractRequest, public std::enable_shared_from_this<ResponsiveRequest> {
 public:
  ENGINE_TYPE_NAME(ResponsiveRequest)

  using ResponseHandler = std::function<void(ResponsiveRequest& request, const WWWRequest& exchange)>;
  using HandlerList = std::vector<ResponseHandler>;

  // The errors of the last answer that carried any; created empty on first access.
  ErrorContainer& errors();
  bool HasError() { return errors().HasError(); }
  template <Engine::NamedEnum E>
  bool HasError(E errorType) {
    return errors().HasError(errorType);
  }

  // Adds a custom handler: it runs after the anticipators, once per completed exchange.
  void OnResponse(ResponseHandler handler);
  // Makes the control non-interactable now and gives it back its present state once the answer has been
  // handled (unless it was destroyed meanwhile). A null or destroyed control: nothing.
  template <InteractableControl C>
  ResponsiveRequest& AnticipateResponse(C* control);
  // Starts the anticipant now and finishes it once the answer has been handled. A null one is logged.
  ResponsiveRequest& AnticipateResponse(std::shared_ptr<IAnticipant> anticipant);

  // The class's answer handler; it must expect a failed exchange, whose body does not decode.
  virtual void ProcessResponse(const WWWRequest& exchange) = 0;
  // The answer as a task tree: decoded (what the decoding throws reaches the caller), its errors collected,
  // and handed to the task manager, which runs its first update at once.
  void ProcessResponseTask(const WWWRequest& exchange);
  // Takes the tree's errors when it has any (answers true); an answer without errors keeps the earlier ones.
  bool CollectErrorMessages(const Task& task);
  // The anticipators, then the custom handlers. A handler that throws ends its own group (logged); the
  // other group still runs. Called by the sender only.
  void ProcessResponceAfter(const WWWRequest& exchange);
  // Sends this same request again (with the session cookie) after the wait, through a TaskRequest; the
  // handlers stay attached and run again for the new answer.
  void RetryRequest(std::int64_t timeWaitMillis);

  // "<color=blue><Class></color>.ProcessResponse: " + msg, as information.
  void Info(std::string_view msg) const;
  // "<color=red><Class></color>.ProcessResponse: " + msg, as an error.
  void Error(std::string_view msg) const;

  // The request's text for logs.
  virtual std::string GetStringDescription() const = 0;
  std::string ToString() const override { return GetStringDescription(); }

  std::shared_ptr<ErrorContainer> _errors;
  // Replaced as a whole when a handler is added, so a run goes over the lists as they stood when it began.
  std::shared_ptr<const HandlerList> onResponseAnticipators;
  std::shared_ptr<const HandlerList> onResponseCustomHandler;

 private:
  static void Append(std::shared_ptr<const HandlerList>& list, ResponseHandler handler);
  void Run(const std::shared_ptr<const HandlerList>& list, const WWWRequest& exchange, std::string_view where);
};

template <InteractableControl C>
ResponsiveRequest& ResponsiveRequest::AnticipateResponse(C* control) {
  platform::Ref<C> handle(control);
  if (!handle) return *this;
  const bool wasInteractable = handle->interactable();
  handle->SetInteractable(false);
  Append(onResponseAnticipators, [handle, wasInteractable](ResponsiveRequest&, const WWWRequest&) {
    if (C* alive = handle.get()) alive->SetInteractable(wasInteractable);
  });
  return *this;
}

/*
 * Sends requests as coroutines on the one registered Server component. Each routine encodes the
 * request, announces the start, sends and waits, sends once more after a failure, then calls back
 * and announces the finish. A request that yields no exchange ends before any event or callback.
 */
#include "server/net/Server.h"

#include "data/events/EventManager.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "server/net/WWWRequest.h"
#include "server/net/WWWRequestEncoder.h"
#include "server/requests/AbstractRequest.h"

namespace {

platform::Ref<Server>& Host() {
  static platform::Ref<Server> host;
  return host;
}

// The path as failure logs name it: login and registration carry the player's account id in the query.
std::string LogPath(const AbstractRequest& request) { return HTTP::Request::WithoutQuery(request.url()); }

}  // namespace

Server* Server::instance() { return Host().get(); }

void Server::SetInstance(Server* component) {
  Server* current = Host().get();
  // Registering the same component again destroys nothing; passing null destroys the current
  // host's object and leaves no host.
  if (current != nullptr && current != component) platform::Object::Destroy(current->gameObject());
  Host() = component;
}

void Server::SendPostRequest(std::shared_ptr<AbstractRequest> request, Callback callback) {
  Server* host = instance();
  // Dropped silently: the callback does not run in this case.
  if (!request || host == nullptr) return;
  host->StartCoroutine(SendPostRequestRoutine(std::move(request), std::move(callback)));
}

platform::Routine Server::SendPostRequestRoutine(std::shared_ptr<AbstractRequest> request, Callback callback) {
  std::shared_ptr<WWWRequest> exchange = WWWRequestEncoder::EncodeRequestWWWPost(*request);
  if (!exchange) co_return;
  EventManager::OnHttpRequestStart().Trigger(request);
  // Shared with the completion handler, so the flag outlives the routine's frame if the answer
  // comes later.
  auto completed = std::make_shared<bool>(false);
  auto onCompletion = [completed](const std::shared_ptr<HTTP::Request>&) { *completed = true; };
  // A named awaiter: g++ 12 destroys a capturing temporary inside a co_await expression twice.
  platform::WaitUntil answered([completed] { return *completed; });
  exchange->request->Send(onCompletion);
  co_await answered;
  if (exchange->exception()) {
    platform::Log::Info("Failed to process request to " + LogPath(*request) + " error:" + *exchange->exception());
    *completed = false;
    // The flag had to be lowered first: still true from the first sending, it would end this wait
    // at once.
    platform::WaitUntil reanswered([completed] { return *completed; });
    exchange->request->Send(onCompletion);
    co_await reanswered;
    if (exchange->exception()) {
      platform::Log::Info("Failed to re-process request to " + LogPath(*request) + " error:" +
                          *exchange->exception());
    }
  }
  // Runs after a second failure too, so the callback must check the exchange's exception; it comes
  // before the finish event.
  if (callback) callback(exchange);
  EventManager::OnHttpRequestFinish().Trigger(request, exchange->request);
}

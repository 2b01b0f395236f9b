#pragma once
// The request host: the persistent component on whose routines every exchange runs. SendPostRequest encodes
// the request, marks the start, sends, resends once after a transport failure (an exchange without an HTTP
// answer), then runs the callback once and marks the finish. Every started exchange therefore ends with
// exactly one callback and one finish event, after at most two attempts; the callback sees the last one.
// Main thread.

#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class AbstractRequest;
class WWWRequest;

class Server : public platform::Component {
 public:
  using Callback = std::function<void(const std::shared_ptr<WWWRequest>&)>;

  // The registered host; null when none is registered or it was destroyed.
  static Server* instance();
  // Registers the host. Another host registered before has its whole object destroyed; registering the
  // current host again changes nothing.
  static void SetInstance(Server* component);

  // Nothing happens for a null request or without a host (no callback). The encoding runs at once: when it
  // throws, the error is logged and neither the events nor the callback follow. The callback runs on a
  // later frame.
  static void SendPostRequest(std::shared_ptr<AbstractRequest> request, Callback callback);

 private:
  static platform::Routine SendPostRequestRoutine(std::shared_ptr<AbstractRequest> request, Callback callback);
};

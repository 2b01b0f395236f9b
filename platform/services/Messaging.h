#pragma once
// The push-messaging service: it raises the device's registration token whenever it gets one (the latest
// wins) and each message pushed to the device.
//   Desktop  no token and no messages: a desktop client has no push channel.
// Subscriptions belong to the events, not to one implementation, so they survive a change of service.
// Handlers run on the main thread in the frame after the service raised the event, never after they were
// unsubscribed (MainThreadEvent). Subscribe and Unsubscribe: main thread. Raising: any thread.

#include <memory>
#include <string>

#include "platform/services/MainThreadEvent.h"

namespace platform {

struct PushMessage {
  // The sender, as the push service names it.
  std::string from;
  std::string body;
};

class Messaging {
 public:
  virtual ~Messaging() = default;
  static Messaging& Current();
  static void Install(std::unique_ptr<Messaging> service);

  virtual const char* name() const = 0;

  static MainThreadEvent<std::string>& TokenReceived();
  static MainThreadEvent<PushMessage>& MessageReceived();

 protected:
  Messaging() = default;
};

class DesktopMessaging final : public Messaging {
 public:
  const char* name() const override { return "desktop"; }
};

}  // namespace platform

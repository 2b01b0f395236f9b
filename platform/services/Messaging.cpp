/*
 * Keeps the messaging service in a ServiceSlot and the two events apart from it, in statics that
 * are never deleted, so a raise during process exit still finds them.
 */
#include "platform/services/Messaging.h"

#include <utility>

#include "platform/services/ServiceSlot.h"

namespace platform {

using MessagingSlot = ServiceSlot<Messaging, DesktopMessaging>;

Messaging& Messaging::Current() { return MessagingSlot::Current(); }
void Messaging::Install(std::unique_ptr<Messaging> service) { MessagingSlot::Install(std::move(service)); }

MainThreadEvent<std::string>& Messaging::TokenReceived() {
  // A static local is initialised once even if several threads ask first.
  static auto* event = new MainThreadEvent<std::string>();
  return *event;
}

MainThreadEvent<PushMessage>& Messaging::MessageReceived() {
  static auto* event = new MainThreadEvent<PushMessage>();
  return *event;
}

}  // namespace platform

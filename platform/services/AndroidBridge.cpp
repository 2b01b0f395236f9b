/*
 * Routes messages from the Java side to receivers registered by object and method name, and plays
 * the permissions plugin on the desktop. SendMessage only queues; the lookup happens in Deliver on
 * the main thread, so the receiver list needs no lock. The list belongs to the bridge as a whole
 * and therefore survives the installation of another implementation.
 */
#include "platform/services/AndroidBridge.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/ServiceSlot.h"

namespace platform {
namespace {

using BridgeSlot = ServiceSlot<AndroidBridge, DesktopAndroidBridge>;

struct ReceiverEntry {
  int id = 0;
  std::string objectName;
  std::string method;
  AndroidBridge::Receiver receiver;
};

// Main thread only: messages from other threads reach it through the main-thread queue.
struct Receivers {
  std::vector<ReceiverEntry> entries;
  int nextId = 1;
};
Receivers& TheReceivers() {
  // Never deleted, so it stays usable while other static objects are torn down at exit.
  static auto* receivers = new Receivers();
  return *receivers;
}

void Deliver(const std::string& objectName, const std::string& method, const std::string& message) {
  auto& entries = TheReceivers().entries;
  // At most one entry can match, because AddReceiver removes an equal pair before adding.
  auto it = std::find_if(entries.begin(), entries.end(), [&](const ReceiverEntry& entry) {
    return entry.objectName == objectName && entry.method == method;
  });
  if (it == entries.end()) {
    Log::Warning("AndroidBridge: no receiver " + objectName + "." + method + " for a message");
    return;
  }
  // Copied: the receiver may remove itself.
  AndroidBridge::Receiver receiver = it->receiver;
  // An empty receiver swallows the message without the warning above.
  if (receiver) receiver(message);
}

}  // namespace

AndroidBridge& AndroidBridge::Current() { return BridgeSlot::Current(); }
void AndroidBridge::Install(std::unique_ptr<AndroidBridge> bridge) { BridgeSlot::Install(std::move(bridge)); }

int AndroidBridge::AddReceiver(std::string objectName, std::string method, Receiver receiver) {
  auto& receivers = TheReceivers();
  // Has to run before the names are moved into the new entry below, as it still compares against
  // them.
  std::erase_if(receivers.entries, [&](const ReceiverEntry& entry) {
    return entry.objectName == objectName && entry.method == method;
  });
  // Ids are not handed out again after a removal, so a stale id cannot remove a newer receiver.
  const int id = receivers.nextId++;
  receivers.entries.push_back({id, std::move(objectName), std::move(method), std::move(receiver)});
  return id;
}

void AndroidBridge::RemoveReceiver(int id) {
  std::erase_if(TheReceivers().entries, [id](const ReceiverEntry& entry) { return entry.id == id; });
}

void AndroidBridge::SendMessage(std::string objectName, std::string method, std::string message) {
  // The strings move into the queued task because the call returns before delivery. A receiver
  // added in between still gets the message.
  MainThread::Post([objectName = std::move(objectName), method = std::move(method),
                    message = std::move(message)] { Deliver(objectName, method, message); });
}

void AndroidBridge::ClearReceiversForTesting() { TheReceivers().entries.clear(); }

AndroidCallResult DesktopAndroidBridge::CallStatic(std::string_view className, std::string_view method,
                                                   std::optional<std::string_view> /*argument*/) {
  if (className != kPermissionsClass) return AndroidCallResult::Failure("no Java class " + std::string(className));
  // Answered directly in the result, while the two methods below answer by message. The argument
  // is ignored, so whatever permission is asked for counts as granted.
  if (method == "checkPermissions") return AndroidCallResult::Bool(true);
  // For example, "requestPermission" is answered to
  // PermissionManager.permissionRequestCallbackInternal.
  const char* answerMethod = method == "checkPermissionsAsync" ? "permissionCheckCallbackInternal"
                             : method == "requestPermission"   ? "permissionRequestCallbackInternal"
                                                               : nullptr;
  if (answerMethod == nullptr) {
    return AndroidCallResult::Failure("no method " + std::string(method) + " of " + std::string(className));
  }
  // The caller first gets an empty success; the grant follows through the main-thread queue.
  SendMessage(std::string(kPermissionsObject), answerMethod, std::string(kGranted));
  return AndroidCallResult::Nothing();
}

}  // namespace platform

/*
 * Asks Android about permissions through static bridge calls and receives the asynchronous answers
 * as text messages. Awake claims the single slot and registers one receiver for checks and one for
 * requests; OnDestroy undoes both. Each kind of question has one waiting callback, which AskAsync
 * stores and Answer takes out and calls. A new question of the same kind therefore replaces an
 * unanswered one, whose callback is dropped without being called.
 */
#include "server/platform/PermissionManager.h"

#include <utility>

#include "foundation/core/Logger.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/core/MainThread.h"
#include "platform/services/AndroidBridge.h"

namespace {

using Slot = Engine::SingletonSlot<PermissionManager>;

// Names both the created object and the target of the two receivers.
constexpr std::string_view kObjectName = "PermissionManager";

}  // namespace

PermissionManager* PermissionManager::Instance() {
  // The slot is not filled here but by the component's own Awake.
  if (PermissionManager* instance = Slot::Get()) return instance;
  platform::GameObject* object = platform::GameObject::Create(std::string(kObjectName));
  platform::Object::DontDestroyOnLoad(object);
  return object->AddComponent<PermissionManager>();
}

void PermissionManager::Awake() {
  BaseBehaviour::Awake();
  // A duplicate leaves before registering receivers, so it does not answer messages beside the
  // first component.
  if (Slot::TryClaim(this) == Slot::Claim::Duplicate) {
    Engine::HandleDuplicate(*this, Engine::DuplicateHandling::DestroyComponent);
    return;
  }
  _checkReceiver = platform::AndroidBridge::AddReceiver(
      std::string(kObjectName), "permissionCheckCallbackInternal",
      [this](const std::string& message) { permissionCheckCallbackInternal(message); });
  _requestReceiver = platform::AndroidBridge::AddReceiver(
      std::string(kObjectName), "permissionRequestCallbackInternal",
      [this](const std::string& message) { permissionRequestCallbackInternal(message); });
}

void PermissionManager::OnDestroy() {
  // The receivers' lambdas hold a bare this, so they must be gone before the component is.
  platform::AndroidBridge::RemoveReceiver(_checkReceiver);
  platform::AndroidBridge::RemoveReceiver(_requestReceiver);
  Slot::Release(this);
  BaseBehaviour::OnDestroy();
}

bool PermissionManager::CheckPermission(std::string_view permission) {
  const auto answer = platform::AndroidBridge::Current().CallStatic(permissionManagerClass, "checkPermissions",
                                                                     permission);
  // The call must succeed and its answer must be a bool; otherwise the problem is logged and the
  // permission counts as not granted.
  if (const bool* granted = answer.flag(); answer.ok() && granted != nullptr) return *granted;
  Engine::Logger::LogError("PermissionManager.CheckPermission: " + answer.failure.value_or("the answer is no bool"));
  return false;
}

void PermissionManager::CheckPermissionAsync(std::string_view permission, Callback callback) {
  AskAsync("checkPermissionsAsync", permission, PermissionCheckCallback, std::move(callback));
}

void PermissionManager::RequestPermission(std::string_view permission, Callback callback) {
  AskAsync("requestPermission", permission, PermissionRequestCallback, std::move(callback));
}

void PermissionManager::AskAsync(std::string_view method, std::string_view permission, Callback& waiting,
                                 Callback callback) {
  // Stored before the call, so that an answer arriving while the call still runs finds its
  // callback.
  waiting = std::move(callback);
  const auto answer = platform::AndroidBridge::Current().CallStatic(permissionManagerClass, method, permission);
  if (answer.ok()) return;
  // No answer will come: the caller hears "not granted" in a later frame rather than never.
  Engine::Logger::LogError("PermissionManager." + std::string(method) + ": " + *answer.failure);
  // Taking the callback out of its slot leaves nothing for a late message to call, so it cannot
  // run twice. The posted function owns it, and a question asked in the meantime is not affected.
  platform::MainThread::Post([refused = std::exchange(waiting, nullptr)] {
    if (refused) refused(false);
  });
}

void PermissionManager::permissionCheckCallbackInternal(const std::string& message) {
  Answer(PermissionCheckCallback, message);
}

void PermissionManager::permissionRequestCallbackInternal(const std::string& message) {
  Answer(PermissionRequestCallback, message);
}

void PermissionManager::Answer(Callback& waiting, const std::string& message) {
  // Cleared before the call, so the callback may ask again.
  Callback callback = std::exchange(waiting, nullptr);
  // Any text other than PERMISSION_GRANTED counts as a refusal, and a message with no callback
  // waiting is ignored.
  if (callback) callback(message == PERMISSION_GRANTED);
}

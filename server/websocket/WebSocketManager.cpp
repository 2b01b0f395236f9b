#include "server/websocket/WebSocketManager.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <span>
#include <utility>

#include "data/assets/SO_Debug.h"
#include "data/config/ProjectConfig.h"
#include "data/events/EventManager.h"
#include "foundation/core/CommonScript.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/json/JsonValue.h"
#include "platform/core/MainThread.h"
#include "platform/net/WebSocket.h"
#include "server/DebugSwitches.h"
#include "server/net/TransportSettings.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"

// What the socket's handlers share with the manager. Shared, so a handler call that began before the
// manager went away still has it; `owner` is main-thread only and null once the manager is gone.
struct WebSocketManager::Core {
  WebSocketManager* owner = nullptr;
  std::atomic<State> state{State::Uninitialized};
  std::atomic<std::int32_t> reloginCount{0};
  // The generation of the current socket; a handler of an older one is dropped.
  std::atomic<std::uint64_t> generation{0};
  // The web-socket log switch as last read on the main thread (the developer table is main-thread only).
  std::atomic<bool> debugLog{false};
  // Resolved on the main thread: the socket thread must never build the locator's managers.
  std::atomic<TaskManager*> taskManager{nullptr};

  // Handler calls under way, so the manager's end can wait for them.
  bool Enter() {
    std::lock_guard lock(mutex);
    if (closed) return false;
    ++running;
    return true;
  }
  void Leave() {
    std::lock_guard lock(mutex);
    if (--running == 0) idle.notify_all();
  }
  void CloseAndWait() {
    std::unique_lock lock(mutex);
    closed = true;
    idle.wait(lock, [this] { return running == 0; });
  }

  std::mutex mutex;
  std::condition_variable idle;
  int running = 0;
  bool closed = false;
};

namespace {

// Runs a handler of the socket of `generation` when the manager is still there and the socket is current.
// Nothing may escape onto the socket thread.
template <class CoreT, class F>
void Guarded(const std::weak_ptr<CoreT>& weak, std::uint64_t generation, F&& body) {
  std::shared_ptr<CoreT> core = weak.lock();
  if (!core || core->generation.load() != generation || !core->Enter()) return;
  try {
    body(core);
  } catch (const std::exception& e) {
    Engine::Logger::LogError(std::string("Error:") + e.what());
  } catch (...) {
    Engine::Logger::LogError("Error:unknown exception");
  }
  core->Leave();
}

}  // namespace

WebSocketManager::WebSocketManager() : core_(std::make_shared<Core>()) {
  core_->owner = this;
}

WebSocketManager::~WebSocketManager() {
  core_->owner = nullptr;
  if (webSocket_) {
    webSocket_->ClearHandlers();
    webSocket_->CloseAsync();
  }
  core_->CloseAndWait();
  webSocket_.reset();
}

std::string WebSocketManager::LoginMessage(const std::optional<std::string>& sessionId) {
  // Written as a JSON string so an id with a quote or a backslash cannot change the message's shape.
  return "{\"jsession\":" + Engine::JsonValue::SerializeString(sessionId.value_or(std::string())) + "}";
}

WebSocketManager::State WebSocketManager::GetState() const {
  return core_->state.load();
}

std::int32_t WebSocketManager::reloginCount() const {
  return core_->reloginCount.load();
}

void WebSocketManager::Login(std::optional<std::string> newSessionId) {
  {
    const SO_Debug* table = DebugSwitches();
    core_->debugLog.store(table != nullptr && table->debugWebsocketManager());
  }
  core_->taskManager.store(&The::taskManager());
  if (webSocket_) {
    if (webSocket_->IsAlive() && webSocket_->IsConnected() && sessionId_ == newSessionId) return;
    webSocket_->ClearHandlers();
    webSocket_->CloseAsync();
  }
  sessionId_ = std::move(newSessionId);

  Engine::ProjectConfig* config = The::config();
  std::string url = config != nullptr ? config->lobbyServerAddressWebSocket.value_or(std::string()) : std::string();
  const std::uint64_t generation = core_->generation.fetch_add(1) + 1;
  webSocket_ = std::make_unique<platform::WebSocket>(std::move(url), std::vector<std::string>{});
  webSocket_->SetMaxMessageBytes(TransportSettings::Current().webSocketMaxFrameBytes);
  std::weak_ptr<Core> weak = core_;
  webSocket_->SetHandlers({
      .onOpen = [weak, generation] { Guarded(weak, generation, [&](const std::shared_ptr<Core>& core) { OnOpen(core, generation); }); },
      .onMessage =
          [weak, generation](const platform::WebSocketMessage& message) {
            Guarded(weak, generation, [&](const std::shared_ptr<Core>& core) { OnMessage(core, message); });
          },
      .onError =
          [weak, generation](const std::string& message) {
            Guarded(weak, generation, [&](const std::shared_ptr<Core>& core) { OnError(core, message); });
          },
      .onClose = [weak, generation] { Guarded(weak, generation, [&](const std::shared_ptr<Core>& core) { OnClose(core, generation); }); },
  });
  webSocket_->ConnectAsync();
}

void WebSocketManager::CloseSocket() {
  if (webSocket_) webSocket_->CloseAsync();
}

void WebSocketManager::ClearSessionId() {
  sessionId_.reset();
}

void WebSocketManager::SendLogin() {
  if (webSocket_) webSocket_->SendText(LoginMessage(sessionId_));
}

platform::Routine WebSocketManager::LoginRoutine(std::weak_ptr<Core> weak, std::uint64_t generation) {
  co_await platform::WaitForSecondsRealtime(kLoginDelaySeconds);
  std::shared_ptr<Core> core = weak.lock();
  // Each socket logs in once, on itself: a socket replaced meanwhile has its own routine.
  if (!core || core->owner == nullptr || core->generation.load() != generation) co_return;
  core->owner->SendLogin();
}

platform::Routine WebSocketManager::ReconnectRoutine(std::weak_ptr<Core> weak, std::uint64_t generation) {
  co_await platform::WaitForSecondsRealtime(kReconnectDelaySeconds);
  std::shared_ptr<Core> core = weak.lock();
  // A Login meanwhile already replaced the closed socket.
  if (!core || core->owner == nullptr || core->generation.load() != generation) co_return;
  WebSocketManager& owner = *core->owner;
  owner.Login(owner.sessionId_);
}

void WebSocketManager::OnOpen(const std::shared_ptr<Core>& core, std::uint64_t generation) {
  if (core->state.load() != State::Opened) Engine::Logger::Log("WebSocket_OnOpen");
  core->reloginCount.store(0);
  platform::MainThread::Post([weak = std::weak_ptr<Core>(core), generation] {
    std::shared_ptr<Core> alive = weak.lock();
    if (!alive || alive->owner == nullptr || alive->generation.load() != generation) return;
    Engine::CommonScript::StartRoutine(LoginRoutine(weak, generation));
  });
  // Last: a main-thread reader that sees Opened finds the count reset and the login wait queued.
  core->state.store(State::Opened);
}

void WebSocketManager::OnClose(const std::shared_ptr<Core>& core, std::uint64_t generation) {
  if (core->state.load() != State::Closed) Engine::Logger::Log("WebSocket_OnClose");
  const std::int32_t count = core->reloginCount.fetch_add(1) + 1;
  EventManager::OnWebSocketClosed().Trigger(count);
  platform::MainThread::Post([weak = std::weak_ptr<Core>(core), generation] {
    std::shared_ptr<Core> alive = weak.lock();
    if (!alive || alive->owner == nullptr || alive->generation.load() != generation) return;
    Engine::CommonScript::StartRoutine(ReconnectRoutine(weak, generation));
  });
  // Last: a main-thread reader that sees Closed finds the count raised, the closed event raised and the
  // reconnect queued, so frames it runs from then on carry the reconnect's wait.
  core->state.store(State::Closed);
}

void WebSocketManager::OnError(const std::shared_ptr<Core>& core, const std::string& message) {
  if (core->reloginCount.load() <= 1) Engine::Logger::LogError("WebSocket_OnError " + message);
}

void WebSocketManager::OnMessage(const std::shared_ptr<Core>& core, const platform::WebSocketMessage& message) {
  if (core->debugLog.load()) {
    Engine::Logger::Log("WebSocket_OnMessage " + message.text.value_or(std::string()) + " " +
                        std::string(platform::WebSocketMessage::RawDataText()) + " " +
                        std::string(platform::WebSocketFrameKindName(message.kind)));
  }
  if (message.text && *message.text == "DONE") return;
  try {
    std::shared_ptr<Task> task =
        Task::decodeRouter.Deserialize(std::span<const std::uint8_t>(message.rawData.data(), message.rawData.size()));
    if (!task) {
      Engine::Logger::Log("no task for " + std::string(kTypeName));
      return;
    }
    if (TaskManager* taskManager = core->taskManager.load()) taskManager->Schedule(std::move(task));
  } catch (const std::exception& e) {
    Engine::Logger::LogError(std::string("Error:") + e.what());
  }
}

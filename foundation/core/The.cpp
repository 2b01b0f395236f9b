/*
 * Builds the managers on first touch and hands them out through accessors that go through Built().
 * A published pointer is read without a lock; until it exists, callers queue on one mutex and the
 * first of them builds. The scene loader and the setup are reached under that same mutex, while
 * the value factory bypasses Built() entirely.
 */
#include "foundation/core/The.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "foundation/core/ScenesLogic.h"
#include "foundation/core/TovFactoryHolder.h"
#include "platform/Log.h"

namespace {

std::atomic<The::ServicesFactory> g_factory{nullptr};
std::atomic<The::Services*> g_services{nullptr};
// Recursive because a manager's constructor may call back into The on the thread that already
// holds it; a plain mutex would deadlock there.
std::recursive_mutex g_mutex;
The::Services* g_building = nullptr;  // while the managers are built, on the building thread

The::Services& Built() {
  // The acquire pairs with the release store in Built(), so a thread that sees the pointer also
  // sees the filled manager fields.
  if (The::Services* services = g_services.load(std::memory_order_acquire)) return *services;
  std::lock_guard lock(g_mutex);
  // Another thread may have finished building while this one waited; the mutex already orders the
  // memory, so relaxed is enough.
  if (The::Services* services = g_services.load(std::memory_order_relaxed)) return *services;
  // A constructor that touches The while the managers are built sees those built so far.
  if (g_building != nullptr) return *g_building;
  The::ServicesFactory factory = g_factory.load(std::memory_order_acquire);
  if (factory == nullptr) {
    platform::Log::Error("The: no services installed (ComposeClient() runs before the first touch)");
    std::abort();
  }
  std::unique_ptr<The::Services> services = factory();
  g_building = services.get();
  services->BuildManagers();
  g_building = nullptr;
  // Published only after BuildManagers() returns, so other threads never see a half-built set.
  g_services.store(services.get(), std::memory_order_release);
  // Ownership passes to g_services; only ResetForTesting() takes it back.
  return *services.release();
}

}  // namespace

The::Services::~Services() = default;

void The::SetServicesFactory(ServicesFactory factory) {
  g_factory.store(factory, std::memory_order_release);
}

ServerManager& The::serverManager() {
  return *Built().serverManager;
}
ModelManager& The::modelManager() {
  return *Built().modelManager;
}
ModelHandlerManager& The::modelHandlerManager() {
  return *Built().modelHandlerManager;
}
TaskManager& The::taskManager() {
  return *Built().taskManager;
}
WebSocketManager& The::webSocketManager() {
  return *Built().webSocketManager;
}
ViewManager& The::viewManager() {
  return *Built().viewManager;
}
ResourceManager& The::resourceManager() {
  return *Built().resourceManager;
}
GuiManager& The::guiManager() {
  return *Built().guiManager;
}
BuildingsSetup& The::buildingsSetup() {
  return *Built().buildingsSetup;
}
CraftingSetup& The::craftingSetup() {
  return *Built().craftingSetup;
}
CampaignSetup& The::campaignSetup() {
  return *Built().campaignSetup;
}
TroopsSetup& The::troopsSetup() {
  return *Built().troopsSetup;
}
TextPack& The::localization() {
  return *Built().localization;
}
LayerManager& The::layerManager() {
  return *Built().layerManager;
}
FlagManager& The::flagManager() {
  return *Built().flagManager;
}

Engine::ProjectConfig* The::config() {
  return Built().Config();
}

Engine::ScenesLogic& The::scenesLogic() {
  The::Services& services = Built();
  // Built() returns without holding the lock, so creation on first use needs it here to happen
  // once.
  std::lock_guard lock(g_mutex);
  if (!services.scenesLogic) services.scenesLogic = std::make_unique<Engine::ScenesLogic>();
  return *services.scenesLogic;
}

Engine::Setup& The::setupInit() {
  The::Services& services = Built();
  std::lock_guard lock(g_mutex);
  return services.SetupInit();
}

Engine::Setup& The::setup() {
  return setupInit();
}

std::shared_ptr<Engine::ITovFactory> The::tovFactory() {
  return Engine::TovFactoryHolder::Get();
}
void The::RegisterFactory(std::shared_ptr<Engine::ITovFactory> factory) {
  Engine::TovFactoryHolder::Set(std::move(factory));
}

void The::ResetForTesting() {
  std::lock_guard lock(g_mutex);
  // The pointer is withdrawn before the managers are destroyed. The factory stays installed, so
  // the next touch can build again.
  std::unique_ptr<The::Services> services(g_services.exchange(nullptr, std::memory_order_acq_rel));
  services.reset();
  Engine::TovFactoryHolder::Set(nullptr);
}

std::vector<std::string_view> The::BuildOrderForTesting() {
  return Built().buildOrder;
}

bool The::ConfigLoadedForTesting() {
  return Built().ConfigLoaded();
}

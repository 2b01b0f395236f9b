#include "foundation/core/The.h"

#include <atomic>
#include <mutex>

#include "city/ResourceManager.h"
#include "data/config/BuildingsSetup.h"
#include "data/config/CampaignSetup.h"
#include "data/config/CraftingSetup.h"
#include "data/config/ProjectConfig.h"
#include "data/config/Setup.h"
#include "data/config/TroopsSetup.h"
#include "data/models/ModelHandlerManager.h"
#include "data/models/ModelManager.h"
#include "foundation/core/ScenesLogic.h"
#include "foundation/core/TovFactoryHolder.h"
#include "foundation/translations/TextPack.h"
#include "platform/Log.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/layers/LayerManager.h"
#include "presentation/views/ViewManagerSkarde.h"
#include "server/FlagManager.h"
#include "server/ServerManager.h"
#include "server/tasks/TaskManager.h"
#include "server/websocket/WebSocketManager.h"

namespace {

struct Services {
  // Declaration order is the order of construction (and the reverse of destruction in tests).
  std::unique_ptr<ServerManager> serverManager;
  std::unique_ptr<ModelManager> modelManager;
  std::unique_ptr<ModelHandlerManager> modelHandlerManager;
  std::unique_ptr<TaskManager> taskManager;
  std::unique_ptr<WebSocketManager> webSocketManager;
  std::unique_ptr<ViewManager> viewManager;
  std::unique_ptr<ResourceManager> resourceManager;
  std::unique_ptr<GuiManager> guiManager;
  std::unique_ptr<BuildingsSetup> buildingsSetup;
  std::unique_ptr<CraftingSetup> craftingSetup;
  std::unique_ptr<CampaignSetup> campaignSetup;
  std::unique_ptr<TroopsSetup> troopsSetup;
  std::unique_ptr<TextPack> localization;
  std::unique_ptr<LayerManager> layerManager;
  std::unique_ptr<FlagManager> flagManager;

  platform::Ref<Engine::ProjectConfig> config;
  bool configLoaded = false;
  std::unique_ptr<Engine::ScenesLogic> scenesLogic;
  std::unique_ptr<Engine::Setup> setupInit;

  std::vector<std::string_view> buildOrder;

  template <class T, class Made = T>
  void Build(std::unique_ptr<T>& slot, std::string_view name) {
    slot = std::make_unique<Made>();
    buildOrder.push_back(name);
  }

  void BuildManagers() {
    Build(serverManager, "ServerManager");  // switches request encryption off
    Build(modelManager, "ModelManager");
    // Subscribes to the model-event channel; the event hub makes its channels on its own first use.
    Build<ModelHandlerManager, ModelHandlerManagerSkarde>(modelHandlerManager, "ModelHandlerManagerSkarde");
    Build(taskManager, "TaskManager");
    Build(webSocketManager, "WebSocketManager");  // nothing connects yet
    Build<ViewManager, ViewManagerSkarde>(viewManager, "ViewManagerSkarde");
    Build(resourceManager, "ResourceManager");
    Build(guiManager, "GuiManager");
    Build(buildingsSetup, "BuildingsSetup");
    Build(craftingSetup, "CraftingSetup");
    Build(campaignSetup, "CampaignSetup");
    Build(troopsSetup, "TroopsSetup");
    Build(localization, "TextPack");
    Build(layerManager, "LayerManager");
    Build(flagManager, "FlagManager");
  }
};

std::atomic<Services*> g_services{nullptr};
std::recursive_mutex g_mutex;
Services* g_building = nullptr;  // while the managers are built, on the building thread

Services& Get() {
  if (Services* services = g_services.load(std::memory_order_acquire)) return *services;
  std::lock_guard lock(g_mutex);
  if (Services* services = g_services.load(std::memory_order_relaxed)) return *services;
  // A constructor that touches The while the managers are built sees those built so far.
  if (g_building != nullptr) return *g_building;
  auto services = std::make_unique<Services>();
  g_building = services.get();
  services->BuildManagers();
  g_building = nullptr;
  g_services.store(services.get(), std::memory_order_release);
  return *services.release();
}

}  // namespace

ServerManager& The::serverManager() {
  return *Get().serverManager;
}
ModelManager& The::modelManager() {
  return *Get().modelManager;
}
ModelHandlerManager& The::modelHandlerManager() {
  return *Get().modelHandlerManager;
}
TaskManager& The::taskManager() {
  return *Get().taskManager;
}
WebSocketManager& The::webSocketManager() {
  return *Get().webSocketManager;
}
ViewManager& The::viewManager() {
  return *Get().viewManager;
}
ResourceManager& The::resourceManager() {
  return *Get().resourceManager;
}
GuiManager& The::guiManager() {
  return *Get().guiManager;
}
BuildingsSetup& The::buildingsSetup() {
  return *Get().buildingsSetup;
}
CraftingSetup& The::craftingSetup() {
  return *Get().craftingSetup;
}
CampaignSetup& The::campaignSetup() {
  return *Get().campaignSetup;
}
TroopsSetup& The::troopsSetup() {
  return *Get().troopsSetup;
}
TextPack& The::localization() {
  return *Get().localization;
}
LayerManager& The::layerManager() {
  return *Get().layerManager;
}
FlagManager& The::flagManager() {
  return *Get().flagManager;
}

Engine::ProjectConfig* The::config() {
  Services& services = Get();
  if (!services.config) {
    services.config = Engine::ProjectConfig::LoadResource();
    if (services.config) {
      services.configLoaded = true;
      services.config->Prepare();
    }
  }
  if (!services.config) {
    platform::Log::Error("No config found!");
    return nullptr;
  }
  return services.config.get();
}

Engine::ScenesLogic& The::scenesLogic() {
  Services& services = Get();
  std::lock_guard lock(g_mutex);
  if (!services.scenesLogic) services.scenesLogic = std::make_unique<Engine::ScenesLogic>();
  return *services.scenesLogic;
}

Engine::Setup& The::setupInit() {
  Services& services = Get();
  std::lock_guard lock(g_mutex);
  if (!services.setupInit) services.setupInit = std::make_unique<Engine::SetupSkarde>();
  return *services.setupInit;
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
  std::unique_ptr<Services> services(g_services.exchange(nullptr, std::memory_order_acq_rel));
  if (services && services->config) platform::Object::DestroyImmediate(services->config->gameObject());
  services.reset();
  Engine::TovFactoryHolder::Set(nullptr);
}

std::vector<std::string_view> The::BuildOrderForTesting() {
  return Get().buildOrder;
}

bool The::ConfigLoadedForTesting() {
  return Get().configLoaded;
}

#include "content/Composition.h"

#include <memory>
#include <string_view>

#include "city/CityHooks.h"
#include "city/ResourceManager.h"
#include "data/config/BuildingsSetup.h"
#include "data/config/CampaignSetup.h"
#include "data/config/CraftingSetup.h"
#include "data/config/ProjectConfig.h"
#include "data/config/Setup.h"
#include "data/config/TroopsSetup.h"
#include "data/models/ModelHandlerManager.h"
#include "data/models/ModelManager.h"
#include "devtools/DevtoolsHooks.h"
#include "foundation/core/ScenesLogic.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "platform/Log.h"
#include "presentation/PresentationHooks.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/layers/LayerManager.h"
#include "presentation/views/ViewManagerSkarde.h"
#include "server/FlagManager.h"
#include "server/ServerHooks.h"
#include "server/ServerManager.h"
#include "server/tasks/TaskManager.h"
#include "server/websocket/WebSocketManager.h"
#include "social/SocialHooks.h"
#include "tutorials/TutorialHooks.h"
#include "worldmap/WorldMapHooks.h"

namespace {

// Every manager of The, owned here; the locator reads them through the base's pointers.
class ClientServices final : public The::Services {
 public:
  ~ClientServices() override {
    // The configuration's object first, then the setup and the scene loader, then the managers in reverse
    // order of construction.
    if (config_) platform::Object::DestroyImmediate(config_->gameObject());
    setupInit_.reset();
    scenesLogic.reset();
  }

  void BuildManagers() override {
    Build(serverManager_, serverManager, "ServerManager");  // switches request encryption off
    Build(modelManager_, modelManager, "ModelManager");
    // Subscribes to the model-event channel; the event hub makes its channels on its own first use.
    Build<ModelHandlerManager, ModelHandlerManagerSkarde>(modelHandlerManager_, modelHandlerManager,
                                                          "ModelHandlerManagerSkarde");
    Build(taskManager_, taskManager, "TaskManager");
    Build(webSocketManager_, webSocketManager, "WebSocketManager");  // nothing connects yet
    Build<ViewManager, ViewManagerSkarde>(viewManager_, viewManager, "ViewManagerSkarde");
    Build(resourceManager_, resourceManager, "ResourceManager");
    Build(guiManager_, guiManager, "GuiManager");
    Build(buildingsSetup_, buildingsSetup, "BuildingsSetup");
    Build(craftingSetup_, craftingSetup, "CraftingSetup");
    Build(campaignSetup_, campaignSetup, "CampaignSetup");
    Build(troopsSetup_, troopsSetup, "TroopsSetup");
    Build(localization_, localization, "TextPack");
    Build(layerManager_, layerManager, "LayerManager");
    Build(flagManager_, flagManager, "FlagManager");
  }

  // Loaded and prepared on first use, and loaded again once its object is gone.
  Engine::ProjectConfig* Config() override {
    if (!config_) {
      config_ = Engine::ProjectConfig::LoadResource();
      if (config_) {
        configLoaded_ = true;
        config_->Prepare();
      }
    }
    if (!config_) {
      platform::Log::Error("No config found!");
      return nullptr;
    }
    return config_.get();
  }
  bool ConfigLoaded() const override { return configLoaded_; }

  Engine::Setup& SetupInit() override {
    if (!setupInit_) setupInit_ = std::make_unique<Engine::SetupSkarde>();
    return *setupInit_;
  }

 private:
  // Made as Made, kept as T; the locator's pointer is set as soon as it exists.
  template <class T, class Made = T>
  void Build(std::unique_ptr<T>& slot, T*& pointer, std::string_view name) {
    slot = std::make_unique<Made>();
    pointer = slot.get();
    buildOrder.push_back(name);
  }

  // Declaration order is the order of construction, so destruction runs in reverse.
  std::unique_ptr<ServerManager> serverManager_;
  std::unique_ptr<ModelManager> modelManager_;
  std::unique_ptr<ModelHandlerManager> modelHandlerManager_;
  std::unique_ptr<TaskManager> taskManager_;
  std::unique_ptr<WebSocketManager> webSocketManager_;
  std::unique_ptr<ViewManager> viewManager_;
  std::unique_ptr<ResourceManager> resourceManager_;
  std::unique_ptr<GuiManager> guiManager_;
  std::unique_ptr<BuildingsSetup> buildingsSetup_;
  std::unique_ptr<CraftingSetup> craftingSetup_;
  std::unique_ptr<CampaignSetup> campaignSetup_;
  std::unique_ptr<TroopsSetup> troopsSetup_;
  std::unique_ptr<TextPack> localization_;
  std::unique_ptr<LayerManager> layerManager_;
  std::unique_ptr<FlagManager> flagManager_;

  platform::Ref<Engine::ProjectConfig> config_;
  bool configLoaded_ = false;
  std::unique_ptr<Engine::Setup> setupInit_;
};

}  // namespace

void ComposeClient() {
  The::SetServicesFactory([]() -> std::unique_ptr<The::Services> { return std::make_unique<ClientServices>(); });
  // Lowest layer first, so a higher layer's hook may replace a lower one's.
  InstallServerHooks();
  InstallPresentationHooks();
  InstallTutorialHooks();
  InstallCityHooks();
  InstallWorldMapHooks();
  InstallSocialHooks();
  InstallDevtoolsHooks();
}

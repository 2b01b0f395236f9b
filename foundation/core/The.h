#pragma once
// The client's service locator: the one place from which every subsystem reaches the long-lived managers,
// the project configuration, the run-time setup, the scene loader and the value factory of the latest
// answer. The first touch of any member builds the fifteen managers together, in a fixed order (later
// constructors rely on the effects of earlier ones); they live for the whole process and are never replaced.
// The configuration, the setup and the scene loader follow on their own first use.
//
// The locator only declares: the managers belong to every layer, so what builds them (The::Services) is made
// by the composition root at the top (ComposeClient(), which installs it before the first touch).
//
// The construction is thread-safe and happens once; afterwards the accessors only load one pointer. The web
// socket's receive thread reaches taskManager() (to schedule tasks) and the value factory.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

class BuildingsSetup;
class CampaignSetup;
class CraftingSetup;
class FlagManager;
class GuiManager;
class LayerManager;
class ModelHandlerManager;
class ModelManager;
class ResourceManager;
class ServerManager;
class TaskManager;
class TextPack;
class TroopsSetup;
class ViewManager;
class WebSocketManager;

namespace Engine {
class ITovFactory;
class ProjectConfig;
class ScenesLogic;
class Setup;
}  // namespace Engine

class The {
 public:
  The() = delete;

  // What the composition root builds. BuildManagers() fills the manager pointers in their fixed order; a
  // constructor that touches The meanwhile sees those built so far. Destroying it drops them all.
  class Services {
   public:
    virtual ~Services();
    virtual void BuildManagers() = 0;
    // The project configuration as config() gives it (null when there is none), and whether it was loaded.
    virtual Engine::ProjectConfig* Config() = 0;
    virtual bool ConfigLoaded() const = 0;
    virtual Engine::Setup& SetupInit() = 0;

    ServerManager* serverManager = nullptr;
    ModelManager* modelManager = nullptr;
    ModelHandlerManager* modelHandlerManager = nullptr;
    TaskManager* taskManager = nullptr;
    WebSocketManager* webSocketManager = nullptr;
    ViewManager* viewManager = nullptr;
    ResourceManager* resourceManager = nullptr;
    GuiManager* guiManager = nullptr;
    BuildingsSetup* buildingsSetup = nullptr;
    CraftingSetup* craftingSetup = nullptr;
    CampaignSetup* campaignSetup = nullptr;
    TroopsSetup* troopsSetup = nullptr;
    TextPack* localization = nullptr;
    LayerManager* layerManager = nullptr;
    FlagManager* flagManager = nullptr;
    std::vector<std::string_view> buildOrder;
    // Made by scenesLogic() on first use; a Services implementation drops it after the setup and before
    // the managers.
    std::unique_ptr<Engine::ScenesLogic> scenesLogic;
  };
  // Installed once by the composition root; the first touch of a manager without one is a fatal error.
  using ServicesFactory = std::unique_ptr<Services> (*)();
  static void SetServicesFactory(ServicesFactory factory);

  static ServerManager& serverManager();
  static ModelManager& modelManager();
  // A ModelHandlerManagerSkarde; nothing reads it, it works through its model-event subscription.
  static ModelHandlerManager& modelHandlerManager();
  static TaskManager& taskManager();
  static WebSocketManager& webSocketManager();
  // A ViewManagerSkarde.
  static ViewManager& viewManager();
  static ResourceManager& resourceManager();
  static GuiManager& guiManager();
  static BuildingsSetup& buildingsSetup();
  static CraftingSetup& craftingSetup();
  static CampaignSetup& campaignSetup();
  static TroopsSetup& troopsSetup();
  static TextPack& localization();
  static LayerManager& layerManager();
  static FlagManager& flagManager();

  // The project configuration, loaded and prepared on first use and loaded again once its object is gone;
  // none (after logging "No config found!") while there is no configuration resource. Main thread only.
  static Engine::ProjectConfig* config();
  static Engine::ScenesLogic& scenesLogic();
  // A SetupSkarde; setup() and setupInit() are the same object.
  static Engine::Setup& setup();
  static Engine::Setup& setupInit();

  // The value factory of the form in which the latest answer was decoded; null before the first answer.
  // Safe from any thread; the last writer wins. Reading or storing it builds no manager.
  static std::shared_ptr<Engine::ITovFactory> tovFactory();
  static std::shared_ptr<Engine::ITovFactory> GetSerializationFactory() { return tovFactory(); }
  static void RegisterFactory(std::shared_ptr<Engine::ITovFactory> factory);

  // Tests only: drops every manager and lazy member (and the value factory), so the next touch builds them
  // anew. Nothing may hold a manager across the call.
  static void ResetForTesting();
  // Tests only: the class names of the managers in the order they were built; whether config() has loaded.
  static std::vector<std::string_view> BuildOrderForTesting();
  static bool ConfigLoadedForTesting();
};

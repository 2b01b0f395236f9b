#include "content/Startup.h"

#include "content/Templates.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "foundation/binary/RegisterAllDecoders.h"
#include "foundation/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"

void RegisterContentScenes() {
  // The first scene: the loader and the game's scenes come with the features that need them.
  platform::SceneManager::RegisterScene("Loader", [] {});
}

void StartClient() {
  Engine::RegisterAllDecoders();
  RegisterContentTemplates();
  RegisterContentScenes();

  // The hub survives scene loads (it marks itself persistent) and initialises the asset database on creation.
  platform::Template::Register("AppService", [] {
    platform::GameObject* object = platform::GameObject::Create("AppService");
    auto* hub = object->AddComponent<AppService>();
    hub->_database = AssetTables::Load<SO_Database>("Tables/Database");
    hub->_debug = AssetTables::Load<SO_Debug>("Tables/Debug");
    return object;
  });
  platform::Instantiate<AppService>(platform::Template("AppService"));
}

#pragma once
// An application hub carrying an asset database, for tests of code that reaches the asset tables through
// AppService::Database(): made on construction, gone with the frame pump's reset.

#include <memory>

#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

namespace asset_test {

class AssetHub {
 public:
  explicit AssetHub(std::shared_ptr<SO_Database> database) {
    Engine::ResetSingletonSlots();
    platform::Template::Register("AssetTestHub", [database] {
      platform::GameObject* object = platform::GameObject::Create("AssetTestHub");
      object->AddComponent<AppService>()->_database = database;
      return object;
    });
    hub = platform::Instantiate<AppService>(platform::Template("AssetTestHub"));
  }
  ~AssetHub() { Engine::ResetSingletonSlots(); }
  AssetHub(const AssetHub&) = delete;
  AssetHub& operator=(const AssetHub&) = delete;

  AppService* hub = nullptr;
};

}  // namespace asset_test

#pragma once
// What the world map's scene tests share: a client that talks to the loopback server (the request host with
// the task manager's pass, the lobby address), with the world map's scene and segment template registered.
// Make it after the frame pump, whose start resets the runtime. Destruction puts the request road and the
// locator back.

#include "content/WorldMap.h"
#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "tests/support/LocalServerFixture.h"

namespace worldmap_test {

class WorldMapClient {
 public:
  explicit WorldMapClient(testing_support::LocalServerFixture& fixture) {
    Engine::RegisterAllDecoders();
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    The::config()->lobbyServerAddress = fixture.BaseUrl();
    platform::GameObject* host = platform::GameObject::Create("Server");
    platform::Object::DontDestroyOnLoad(host);
    Server::SetInstance(host->AddComponent<Server>());
    host->AddComponent<TaskManagerUpdater>();
    RegisterWorldMapContent();
  }
  ~WorldMapClient() {
    Server::SetInstance(nullptr);
    RequestSender::ResetForTesting();
    The::ResetForTesting();
    Engine::GlobalSetup::encryptRequests = true;
    Engine::ResetSingletonSlots();
  }
  WorldMapClient(const WorldMapClient&) = delete;
  WorldMapClient& operator=(const WorldMapClient&) = delete;
};

}  // namespace worldmap_test

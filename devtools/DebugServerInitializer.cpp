/*
 * Brings up a server connection by nesting callbacks, so that login waits for the setup and the
 * web socket for the login response.
 */
#include "devtools/DebugServerInitializer.h"

#include <string>

#include "foundation/core/The.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "server/ServerManager.h"
#include "server/net/Server.h"
#include "server/requests/LoginRequests.h"
#include "server/requests/RequestSender.h"
#include "server/websocket/WebSocketManager.h"

void DebugServerInitializer::Init() {
  if (!platform::Application::isEditor() || Server::instance() != nullptr) return;
  platform::GameObject* host = platform::GameObject::Create("Server");
  platform::Object::DontDestroyOnLoad(host);
  // Registering the instance also makes a later Init return at the check above.
  Server::SetInstance(host->AddComponent<Server>());
  The::serverManager().Setup();
  The::serverManager().OnSetupReceived([] {
    auto login = The::serverManager().Login(platform::PlayerPrefs::GetString("PlayerLogin"), std::nullopt);
    if (login == nullptr) return;
    login->OnResponse([](ResponsiveRequest&, const WWWRequest&) {
      // The session id is read once the response has arrived, not when the login is sent.
      The::webSocketManager().Login(RequestSender::sessionId());
    });
  });
}

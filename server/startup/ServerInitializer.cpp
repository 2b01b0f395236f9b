/*
 * Looks for the registered Server before adding one, so an existing host is reused rather than
 * doubled.
 */
#include "server/startup/ServerInitializer.h"

#include "platform/core/GameObject.h"
#include "server/net/Server.h"

void ServerInitializer::Awake() {
  Server* server = Server::instance();
  if (server == nullptr) server = gameObject()->AddComponent<Server>();
  platform::Object::DontDestroyOnLoad(gameObject());
  Server::SetInstance(server);
}

#pragma once
// The server-selection scene's component: fetches the list of game servers with a plain HTTP GET of the
// configured server-selector address (retrying up to five times, 1 s of game time apart, after a network
// error or an HTTP error status), shows one button per server and opens the login scene once the player
// picks one. An HTTP error status on the last try goes on with the configured addresses; no connection at
// all shows "no connection" and stays. A lobby server given on the command line skips the list: the login
// scene opens at once with the addresses as configured.
//
// The list: {"servers":[{"name":..., "ip":..., "webSock":...}, ...]}; every new line and tab is removed
// from the whole text before it is parsed.

#include "foundation/core/TypeName.h"
#include "foundation/json/JsonValue.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "server/startup/ServerInfo.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

namespace Player {

class ServerSelector : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(ServerSelector)

  // The template of one server button: a button with a text among its children, placed as the copies
  // are placed under the panel.
  platform::Template button;
  // Receives the server buttons.
  platform::Ref<platform::RectTransform> parentPanel;
  // The error text; its object stays inactive until an error is shown.
  platform::Ref<platform::Text> errorLabel;

  // The fetching routine, started when the scene starts.
  platform::Routine GetServerJson();
  // One button per entry of "servers", in order; an entry without one of the three keys ends the making.
  void MakeButton(const Engine::JsonObjectPtr& data);
  // Takes the server's addresses into the project configuration and goes on.
  static void ButtonClicked(const ServerInfo& serverInfo);
  // Loads the login scene of the platform: "DebugLogin" in the editors, "Login" elsewhere.
  static void NextScene();

 protected:
  void Start() override;
};

}  // namespace Player

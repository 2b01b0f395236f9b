#pragma once
// The login scenes: "Login" (devices: the platform sign-in, with a registration form shown after a refused
// login) and "DebugLogin" (the editor and the desktop: a nickname, a login and a register button, and a
// status line that names the local player once the login has registered its model).

#include <string>

#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"

class PlayerLocalModel;

namespace platform {
class Text;
}  // namespace platform

// The "DebugLogin" scene's status line: hidden until the local player's model is registered, then
// "Logged in as <name>". Placed on an object that stays active; it shows and hides the label.
class LoginStatusLine : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(LoginStatusLine)

  platform::Ref<platform::Text> label;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnPlayer(std::shared_ptr<PlayerLocalModel> player);
  Subscription appeared_;
  Subscription changed_;
};

// Registers the scenes "Login" and "DebugLogin".
void RegisterLoginScenes();

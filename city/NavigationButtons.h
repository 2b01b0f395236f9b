#pragma once
// Buttons that scenes and popup templates carry: open a popup by its type, quit the application, ask the
// server for the commander's leader or profile popup, return to the current city, or open the world map
// around the city on screen.

#include <string>

#include "foundation/core/BaseBehaviour.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"
#include "presentation/buttons/ButtonListener.h"

// Opens the popup of type PopUpName through the popup manager when its button is clicked.
class ButtonPopup : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ButtonPopup)

  std::string PopUpName;
  platform::Ref<platform::Button> button;

  // Takes the object's button, adding one when it has none.
  void Prepare();
  void Activate();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> hooked_;
  int clickListener_ = 0;
};

// Quits the application when clicked.
class ButtonQuit : public BaseBehaviour, public platform::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(ButtonQuit)
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

namespace ViewUtils {

// Asks "rest/commander/leader" (no id): the server answers with the leader's popup.
class OpenLeader : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(OpenLeader)
  void OnButtonClick() override;
  std::string GetButtonId() override { return "OpenLeader"; }
};

}  // namespace ViewUtils

// Asks "rest/commander/profile" (no id): the server answers with the profile popup.
class OpenProfile : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(OpenProfile)
  void OnButtonClick() override;
  std::string GetButtonId() override { return "OpenProfile"; }
};

// In the city view: asks the world map for the 21 x 21 cells around the city's own map cell.
class OpenWorldmap : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(OpenWorldmap)
  // Cells asked for on each side of the city.
  static constexpr int kValleyRadius = 10;
  void OnButtonClick() override;
  std::string GetButtonId() override { return "OpenWorldmap"; }
};

// Asks the server to show the player's current city.
class OpenCurrentCity : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(OpenCurrentCity)

  platform::Ref<platform::Button> button;
  void Activate();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int clickListener_ = 0;
};

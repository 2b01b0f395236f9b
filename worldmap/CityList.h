#pragma once
// Around the city and the world map: the dropdown of the player's own cities (choosing one opens it, or
// shows it on the world map, as the instance is set up) and the city toolbar's three toggles (fog, cell
// display, terraform mode).

#include <memory>
#include <string>

#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Dropdown.h"
#include "presentation/buttons/ButtonListener.h"

class PlayerLocalModel;

class CityList : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CityList)

  platform::Ref<platform::Dropdown> _dropdown;
  platform::Ref<platform::Camera> cam;  // not used
  bool onValueChangeGotoCity = true;
  bool onValueChangeShowCity = true;
  // Cleared while the list refills itself, so that setting the selection sends nothing.
  bool allowSendRequest = true;

  // One item per city of the player, the last selected one chosen (nothing when it is not in the list).
  void UpdateData(const std::shared_ptr<PlayerLocalModel>& player);
  void OnSelect(int cityIndex);
  void OnChange(int cityIndex);
  // Makes the city current on the server and, while the world map is shown, moves the map to it.
  void ShowCity(int cityIndex);
  // Asks the server to open the city.
  void ChangeCity(int cityIndex);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Dropdown> hooked_;
  int changeListener_ = 0;
  int chosenListener_ = 0;
  Subscription appeared_;
  Subscription changed_;
};

class ButtonToggleFogOfWar : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(ButtonToggleFogOfWar)
  void OnButtonClick() override;
  std::string GetButtonId() override { return "ToggleFogOfWar"; }
};

class ButtonToggleGrid : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(ButtonToggleGrid)
  void OnButtonClick() override;
  std::string GetButtonId() override { return "ToggleGrid"; }
};

class ButtonToggleTerraformMode : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(ButtonToggleTerraformMode)
  void OnButtonClick() override;
  std::string GetButtonId() override { return "ToggleTerraformMode"; }
};

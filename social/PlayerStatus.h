#pragma once
// The signed-in player's status list (one small button per status entry, reporting the chosen status to the
// server), the mailbox button, and the switch between the list of cities and the list of armies.

#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Template.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "presentation/buttons/ButtonListener.h"

class PlayerLocalModel;
class PlayerStatusInfo;

// Sends "rest/commander/stateSelected" with the id it holds ({} while it holds none).
class PlayerStatusButton : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(PlayerStatusButton)

  Wire::Text _id;

  void SetId(const std::string& id) { _id = id; }
  void OnButtonClick() override;
  std::string GetButtonId() override { return "PlayerStatusButton"; }
};

// One status entry: its icon, its count on a badge shown only above 0, and its button.
class PlayerStatus : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(PlayerStatus)

  platform::Ref<platform::Image> _icon;
  platform::Ref<platform::Text> _amount;
  platform::Ref<platform::GameObject> _amountContainer;
  platform::Ref<PlayerStatusButton> _button;

  // An entry without a job id leaves the button's id as it is.
  void SetData(const PlayerStatusInfo& info);
};

// Rebuilt from scratch on every appearance or change of the local player.
class PlayerStatusList : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(PlayerStatusList)

  platform::Ref<platform::Transform> _list;
  platform::Template _template;  // a PlayerStatus

  void UpdateData(const std::shared_ptr<PlayerLocalModel>& model);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Subscription appeared_;
  Subscription changed_;
};

// Asks "rest/commander/openMailbox"; the answer's tasks decide what opens.
class ButtonOpenMailbox : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(ButtonOpenMailbox)

  void OnButtonClick() override;
  std::string GetButtonId() override { return "OpenMailbox"; }
};

// Each click of the button on its own object flips the active state of both containers, each on its own.
class CityArmiesListSwitcher : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CityArmiesListSwitcher)

  platform::Ref<platform::GameObject> citiesContainer;
  platform::Ref<platform::GameObject> armiesContainer;

  void Switch();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> hooked_;
  int clickListener_ = 0;
};

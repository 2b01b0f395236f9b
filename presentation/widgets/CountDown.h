#pragma once
// An older countdown label on unscaled time, with a fill image, a finish action that runs once per
// countdown, and a hidden mode that counts without showing the time (its error button shown meanwhile).
// The sync action runs whenever the application is paused or resumed, or gains or loses focus.

#include <functional>

#include "foundation/core/TypeName.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Engine {

class CountDown : public platform::Component, public TypedObject {
 public:
  ENGINE_TYPE_NAME(CountDown)

  platform::Ref<platform::Text> myLabel;
  float myTimer = 20.0f;
  bool timerEnabled = false;
  bool invisibleTimerEnabled = false;
  bool hideSeconds = false;
  platform::Ref<platform::Button> errorButton;
  std::function<void()> onTimerFinished;
  platform::Ref<platform::Image> fillImage;
  float timerMaxSeconds = 0.0f;
  std::function<void()> syncAction;

  void SetTimer(float timer, int invisibleTimeout, bool hideSeconds, platform::Button* errorButton);
  // The action becomes both the sync action and the finish action.
  void SetSyncAction(std::function<void()> action);
  void ShowFill(bool show);
  void EnableInvisibleTimer();
  void DisableInvisibleTimer();

  // "h:mm:ss", "h:mm" with hideSeconds, or "m:ss" under an hour, of whole seconds rounded down.
  static std::string TimeText(float seconds, bool hideSeconds);

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  void Finish();
  void SetLabel(const std::string& text);

  bool finishPending_ = true;  // the finish action has not run since it was set or since SetTimer
};

}  // namespace Engine

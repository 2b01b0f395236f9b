#pragma once
// The scene's GUI settings: the popup sounds and tiles, the templates of the music player, the volume
// settings and the loading screen, and the arithmetic of the popup animations. On creation it becomes the
// live settings, maps the popup manager's templates and publishes the table of the music manager; when
// destroyed it stops being the live settings.
//
// The popup arithmetic uses fixed values: pivot Top for showing and hiding, pivot Left for tiles, easing
// BubblingIn over 0.3 s. W and H are the UI root's size (GuiBase).

#include <functional>
#include <thread>

#include "foundation/audio/GuiSettingsAudio.h"
#include "foundation/audio/Music.h"
#include "foundation/audio/SoundSettings.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Template.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "presentation/ui/UITweener.h"

class PopupManager;

namespace platform {
class Transform;
}  // namespace platform

class GuiSettings : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(GuiSettings)

  static constexpr float kPopupMoveSeconds = 0.3f;

  // Copied when the music player and the volume settings are first needed.
  platform::Template templateMusic;
  platform::Template templateVolumeSettings;
  bool BackgroundAlphaAnimation = false;
  // The loading screen copied when a load begins and no screen exists; unset by default.
  platform::Template preloadScreenTemplate;
  // Lays the shown popups side by side, the newest in place and each older one a UI root width further left.
  bool EnablePopupTiles = false;
  // Tested by AddPostEffect; no effect object is made in this client.
  bool postEffectShader = false;
  platform::Ref<SoundSettings> popupOpenSound;
  platform::Ref<SoundSettings> popupCloseSound;
  // Set on creation: the thread the sounds may play on.
  std::thread::id mainThread;
  // Initialised on creation, each when set.
  std::shared_ptr<PopupManager> popupManager;
  platform::Ref<MusicManager> musicManager;

  static GuiSettings* GetInstance();
  static void SetInstance(GuiSettings* settings);
  bool IsMainThread() const { return mainThread == std::this_thread::get_id(); }

  // Silent without live settings, off their creating thread or without the sound.
  static void PlayOpenPopupSound();
  static void PlayClosePopupSound();
  static bool HasBackgroundAlphaAnimation();
  static bool EnabledPopupTiles();
  static bool HasPopupScaleAnimation() { return false; }
  static bool AlphaAnimationsPopups() { return true; }

  // The buttons' bounce-in and breathing (ButtonScaling): both off in this client.
  static bool HasButtonStartBounceAnimation() { return buttonStartBounce_; }
  static bool UpdateButtonScale() { return updateButtonScale_; }
  static void SetButtonAnimationsForTesting(bool bounce, bool breathe) {
    buttonStartBounce_ = bounce;
    updateButtonScale_ = breathe;
  }

  // Sets the tween's easing; the bubbling easings also drop the tween's curve, which would hold their
  // overshoot at the end value.
  static void SetEaseMethod(Engine::UITweener* tween, Engine::UITweener::Method method) {
    if (tween == nullptr) return;
    tween->method = method;
    if (method == Engine::UITweener::Method::BubblingIn || method == Engine::UITweener::Method::BubblingOut)
      tween->animationCurve = nullptr;
  }

  // Destroys the old effect object when given; makes none, so answers none.
  static platform::GameObject* AddPostEffect(platform::GameObject* old);
  static void RemovePostEffect(platform::GameObject* /*effect*/) {}

  // Where a popup starts its show movement, relative to its resting place: -(2 px - 1) W and -(2 py - 1) H
  // for the pivot Top (0.5, 1), that is 0 and -H.
  static float GetShowHidePositionX();
  static float GetShowHidePositionY();
  static float ShowHidePositionCloseX() { return 0.0f; }
  static float ShowHidePositionCloseY();
  // One tile step for the pivot Left (0, 0.5): minus the width (the camera's for world objects) on x, 0 on y.
  static float GetPopupTilesXMovement(bool world);
  static float GetPopupTilesYMovement(bool world);
  // The local position becomes -(x + GetShowHidePositionX(), y + GetShowHidePositionY(), 0): (-x, H - y, 0).
  static void SetStartPosition(platform::Transform* transform, float x, float y, float z);

  // How a movement treats the position tween's finished callbacks.
  enum class FinishList {
    // The callbacks become finishedAction alone (when given).
    Replace,
    // The callbacks the tween holds stay; finishedAction is added to them.
    Keep,
  };
  // A 0.3 s BubblingIn position tween of the object to end; finishedAction runs once at its end. Number 0
  // plays the open sound.
  static Engine::UITweener* StartPopupMovement(platform::GameObject* object, const platform::Vector3& end,
                                               std::function<void()> finishedAction, FinishList list,
                                               int number);
  // Moves the object to tile i (i steps of the tile movement); nothing when it rests or heads there already.
  static void StartTilesMove(platform::GameObject* object, int i, bool world, std::function<void()> onCompleted);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline platform::Ref<GuiSettings> instance_;
  Engine::GuiSettingsAudio::Templates audioTemplates_;
  static inline bool buttonStartBounce_ = false;
  static inline bool updateButtonScale_ = false;
};

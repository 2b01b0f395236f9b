/*
 * Keeps one live settings object in a static reference and answers sound, option and position
 * questions through it. Awake registers the object, and the static sound and option calls do
 * nothing or answer false while there is none. The position helpers turn a pivot and a screen size
 * into offsets; StartTilesMove uses them to pick a target and leaves the tween, its callbacks and
 * the open sound to StartPopupMovement.
 */
#include "presentation/gui/GuiSettings.h"

#include <cmath>

#include "foundation/audio/Music.h"
#include "foundation/audio/SoundSettings.h"
#include "presentation/ui/UIUtils.h"
#include "platform/core/Transform.h"
#include "presentation/gui/GuiBase.h"
#include "presentation/popups/PopupManager.h"
#include "presentation/ui/TweenPosition.h"

namespace {

// The pivots of the popup movements: Top for showing and hiding, Left for tiles.
constexpr platform::Vector2 kPivotTop{0.5f, 1.0f};
constexpr platform::Vector2 kPivotLeft{0.0f, 0.5f};
// Positions within this distance count as equal, so float rounding does not restart a finished
// movement.
constexpr float kAtTarget = 0.0001f;

bool Near(float a, float b) { return std::fabs(a - b) <= kAtTarget; }

}  // namespace

GuiSettings* GuiSettings::GetInstance() { return instance_.get(); }

void GuiSettings::SetInstance(GuiSettings* settings) { instance_ = settings; }

void GuiSettings::Awake() {
  BaseBehaviour::Awake();
  instance_ = this;
  mainThread = std::this_thread::get_id();
  audioTemplates_ = {templateMusic, templateVolumeSettings};
  // The provider looks up the live settings at each call instead of capturing this, so it cannot
  // reach a destroyed object. It is set before the managers start, so the templates are already
  // available during their ManualInit.
  Engine::GuiSettingsAudio::SetProvider([] {
    GuiSettings* live = GetInstance();
    return live != nullptr ? &live->audioTemplates_ : nullptr;
  });
  if (popupManager != nullptr) popupManager->ManualInit();
  if (MusicManager* music = musicManager.get()) music->ManualInit();
}

void GuiSettings::OnDestroy() {
  // Settings that were replaced by newer ones must not clear the newer registration when they are
  // destroyed.
  if (GetInstance() == this) {
    instance_ = nullptr;
    Engine::GuiSettingsAudio::ClearProvider();
  }
  BaseBehaviour::OnDestroy();
}

void GuiSettings::PlayOpenPopupSound() {
  GuiSettings* live = GetInstance();
  if (live == nullptr || !live->IsMainThread()) return;
  if (SoundSettings* sound = live->popupOpenSound.get()) sound->Play();
}

void GuiSettings::PlayClosePopupSound() {
  GuiSettings* live = GetInstance();
  if (live == nullptr || !live->IsMainThread()) return;
  if (SoundSettings* sound = live->popupCloseSound.get()) sound->Play();
}

bool GuiSettings::HasBackgroundAlphaAnimation() {
  GuiSettings* live = GetInstance();
  return live != nullptr && live->BackgroundAlphaAnimation;
}

bool GuiSettings::EnabledPopupTiles() {
  GuiSettings* live = GetInstance();
  return live != nullptr && live->EnablePopupTiles;
}

platform::GameObject* GuiSettings::AddPostEffect(platform::GameObject* old) {
  if (old != nullptr) platform::Object::Destroy(old);
  return nullptr;
}

float GuiSettings::GetShowHidePositionX() { return -(2.0f * kPivotTop.x - 1.0f) * GuiBase::GetUIRootWidth(); }

float GuiSettings::GetShowHidePositionY() { return -(2.0f * kPivotTop.y - 1.0f) * GuiBase::GetUIRootHeight(); }

float GuiSettings::ShowHidePositionCloseY() { return GuiBase::GetUIRootHeight(); }

float GuiSettings::GetPopupTilesXMovement(bool world) {
  const float width = world ? Engine::UIUtils::GetCameraWidth() : GuiBase::GetUIRootWidth();
  return (2.0f * kPivotLeft.x - 1.0f) * width;
}

float GuiSettings::GetPopupTilesYMovement(bool world) {
  const float height = world ? Engine::UIUtils::GetCameraHeight() : GuiBase::GetUIRootHeight();
  return (2.0f * kPivotLeft.y - 1.0f) * height;
}

void GuiSettings::SetStartPosition(platform::Transform* transform, float x, float y, float /*z*/) {
  if (transform == nullptr) return;
  // With a root height of 720 and x and y 0, the object starts at y 720. The z given is ignored.
  transform->SetLocalPosition({-(x + GetShowHidePositionX()), -(y + GetShowHidePositionY()), 0.0f});
}

Engine::UITweener* GuiSettings::StartPopupMovement(platform::GameObject* object, const platform::Vector3& end,
                                                   std::function<void()> finishedAction, FinishList list,
                                                   int number) {
  Engine::TweenPosition* tween = Engine::TweenPosition::Begin(object, kPopupMoveSeconds, end);
  if (tween != nullptr) {
    SetEaseMethod(tween, Engine::UITweener::Method::BubblingIn);
    if (finishedAction) {
      // One-shot in both cases: the tween component can serve later movements of the same object,
      // and a lasting callback would run again at their end.
      if (list == FinishList::Keep) {
        tween->AddOnFinished(std::move(finishedAction), /*oneShot=*/true);
      } else {
        tween->SetOnFinished(std::move(finishedAction), /*oneShot=*/true);
      }
    }
  }
  // When several tiles shift together, only tile 0 sounds, so the sound is not repeated for each.
  if (number == 0) PlayOpenPopupSound();
  return tween;
}

void GuiSettings::StartTilesMove(platform::GameObject* object, int i, bool world,
                                 std::function<void()> onCompleted) {
  if (object == nullptr) return;
  // For a width of 1280, tile 2 goes to x -2560; y stays 0 because the pivot's y is 0.5.
  const float x = static_cast<float>(i) * GetPopupTilesXMovement(world);
  const float y = static_cast<float>(i) * GetPopupTilesYMovement(world);
  auto* tween = object->GetComponent<Engine::TweenPosition>();
  if (tween != nullptr && tween->enabled()) {
    // Neither early return runs onCompleted, so a caller must not wait for it when nothing has to
    // move.
    if (Near(tween->to.x, x) && Near(tween->to.y, y)) return;
    // The tween is still running: it is redirected, and callbacks waiting for the earlier movement
    // are kept.
    StartPopupMovement(object, {x, y, tween->to.z}, std::move(onCompleted), FinishList::Keep, i);
    return;
  }
  const platform::Vector3 at = object->transform()->localPosition();
  if (Near(at.x, x) && Near(at.y, y)) return;
  StartPopupMovement(object, {x, y, at.z}, std::move(onCompleted), FinishList::Replace, i);
}

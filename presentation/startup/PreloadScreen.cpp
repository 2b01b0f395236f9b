/*
 * Carries one scene request through class-wide state, from either Load overload to the code that
 * finally starts the load. Because the request is read only at that point, a newer Load made
 * before then replaces the older one. The screen instance adds the in and out animations around
 * it, with animationStarted pairing each start with at most one end. Awake must register the
 * instance before BeginLoading can go on with it.
 */
#include "presentation/startup/PreloadScreen.h"

#include <utility>

#include "foundation/core/ScenesLogic.h"
#include "foundation/core/The.h"
#include "presentation/ui/UIUtils.h"
#include "platform/core/GameObject.h"
#include "platform/render/Canvas.h"
#include "presentation/gui/GuiSettings.h"

namespace Engine {

void PreloadScreen::Load(int sceneIndex, std::function<void()> onComplete,
                         std::function<void(float)> setProgress) {
  onLoadComplete = std::move(onComplete);
  sceneToLoadIndex = sceneIndex;
  sceneToLoad.clear();
  setProgressAction = std::move(setProgress);
  BeginLoading();
}

void PreloadScreen::Load(const std::string& scene, std::function<void()> onComplete,
                         std::function<void(float)> setProgress) {
  onLoadComplete = std::move(onComplete);
  // A negative index makes LoadStarted and LoadLevelAdd load by name; the other overload's index
  // selects loading by number.
  sceneToLoadIndex = -1;
  sceneToLoad = scene;
  setProgressAction = std::move(setProgress);
  BeginLoading();
}

void PreloadScreen::BeginLoading() {
  if (!instance && TemplateExists()) {
    // The copy's Awake registers it as the instance.
    platform::Instantiate<PreloadScreen>(template_);
  }
  // Still no screen means there was no template to copy, and so no in-animation that would call
  // LoadStarted later.
  if (!instance) {
    LoadStarted();
    return;
  }
  if (!instance->animationStarted) {
    // Set before the animation starts, so an EndAnimation called from within _StartAnimation is
    // not ignored. A Load during a running animation only swaps the request.
    instance->animationStarted = true;
    instance->_StartAnimation();
  }
}

bool PreloadScreen::TemplateExists() {
  if (template_.name().empty()) {
    if (auto* settings = GuiSettings::GetInstance()) template_ = settings->preloadScreenTemplate;
  }
  return template_.IsValid();
}

void PreloadScreen::LoadStarted() {
  if (!instance) {
    if (sceneToLoadIndex < 0)
      The::scenesLogic().LoadScene(setProgressAction, sceneToLoad, -1);
    else
      The::scenesLogic().LoadScene(setProgressAction, {}, sceneToLoadIndex);
    return;
  }
  // The routine belongs to the screen, which outlives the scene change because Awake marks it
  // DontDestroyOnLoad.
  instance->StartCoroutine(LoadLevelAdd());
}

platform::Routine PreloadScreen::LoadLevelAdd() {
  auto operation = sceneToLoadIndex < 0 ? platform::SceneManager::LoadSceneAsync(sceneToLoad)
                                        : platform::SceneManager::LoadSceneAsync(sceneToLoadIndex);
  if (!operation) co_return;
  // Progress is reported only below 0.9; the rest of the load is covered by awaiting the operation
  // itself.
  while (operation->progress() < 0.9f) {
    SetPreloadProgress(operation->progress());
    co_await platform::NextFrame{};
  }
  co_await operation;
}

void PreloadScreen::SetPreloadProgress(float progress) {
  if (instance) instance->SetProgress(progress);
}

bool PreloadScreen::IsShown() { return static_cast<bool>(instance); }

void PreloadScreen::MakeUninteractable() {
  auto* group = gameObject()->AddComponent<platform::CanvasGroup>();
  group->interactable = false;
}

void PreloadScreen::StartAnimation() {
  if (animationStarted) return;
  animationStarted = true;
  _StartAnimation();
}

// A new timeout replaces the pending one: 5 seconds followed by a call with 2 ends the screen 2
// seconds after the second call.
void PreloadScreen::SetEndTimeout(float seconds) {
  StopCoroutine(endTimeout_);
  endTimeout_ = StartCoroutine(EndAfter(platform::Ref<PreloadScreen>(this), seconds));
}

platform::Routine PreloadScreen::EndAfter(platform::Ref<PreloadScreen> screen, float seconds) {
  co_await platform::WaitForSeconds(seconds);
  // The screen may have been destroyed during the wait, which is why the routine holds a Ref.
  if (!screen) co_return;
  screen->endTimeout_ = {};  // this routine is ending: nothing left to cancel
  screen->EndAnimation();
}

void PreloadScreen::EndAnimation() {
  if (endTimeout_.valid()) {
    StopCoroutine(endTimeout_);
    endTimeout_ = {};
  }
  // The timeout and the scene-loaded event can both ask for the end; whichever comes second stops
  // here, so the out-animation runs once.
  if (!animationStarted) return;
  animationStarted = false;
  _EndAnimation();
}

void PreloadScreen::LoadFinished() {
  // Runs before the destruction, so the callback is called while the screen still exists.
  if (onLoadComplete) onLoadComplete();
  platform::Object::Destroy(gameObject());
}

void PreloadScreen::Awake() {
  instance = platform::Ref<PreloadScreen>(this);
  platform::Object::DontDestroyOnLoad(gameObject());
  MakeUninteractable();
  sceneLoadedSubscription_ = platform::SceneManager::SubscribeSceneLoaded(
      [screen = platform::Ref<PreloadScreen>(this)](const platform::Scene& scene, platform::LoadSceneMode mode) {
        if (screen) screen->OnSceneWasLoadedNew(scene, mode);
      });
}

void PreloadScreen::OnDestroy() {
  // A newer screen may have registered itself since, and its registration must survive this one's
  // destruction.
  if (instance.get() == this) instance = nullptr;
  platform::SceneManager::UnsubscribeSceneLoaded(sceneLoadedSubscription_);
}

void PreloadScreen::OnSceneWasLoadedNew(const platform::Scene& /*scene*/, platform::LoadSceneMode /*mode*/) {
  // Ignoring the time scale lets the screen leave even while game time is stopped.
  UIUtils::SetTimeout(
      [screen = platform::Ref<PreloadScreen>(this)] {
        if (screen) screen->EndAnimation();
      },
      500, "PreloadScreenEndAnimation", /*ignoreTimeScale=*/true, /*keep=*/false);
}

void PreloadScreen::ResetForTesting() {
  template_ = platform::Template();
  sceneToLoadIndex = -1;
  sceneToLoad.clear();
  onLoadComplete = nullptr;
  // Only drops the reference; an existing screen object is not destroyed.
  instance = nullptr;
  setProgressAction = nullptr;
}

}  // namespace Engine

#pragma once
// The base of a loading screen that covers a scene change: a subclass animates the screen in and then calls
// LoadStarted(); the next scene loads asynchronously while the screen shows the progress; 500 ms of real
// time after the scene-loaded event the screen animates out, and the subclass calls LoadFinished() at the
// end of its out-animation, which runs the completion callback and destroys the screen.
//
// Without a screen (no template here nor in the scene's GUI settings) a load goes straight to the plain
// scene loader. The load state is class-wide, as only one screen exists at a time. Main thread only.

#include <functional>
#include <string>

#include "foundation/core/TypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"

namespace Engine {

class PreloadScreen : public platform::Component, public TypedObject {
 public:
  ENGINE_TYPE_NAME(PreloadScreen)

  // The screen to copy when a load begins and none exists.
  static inline platform::Template template_;
  // Build index of the scene to load; -1: by name.
  static inline int sceneToLoadIndex = -1;
  static inline std::string sceneToLoad;
  static inline std::function<void()> onLoadComplete;
  // The screen that exists now.
  static inline platform::Ref<PreloadScreen> instance;
  // Handed to the plain scene loader.
  static inline std::function<void(float)> setProgressAction;

  static void Load(int sceneIndex, std::function<void()> onComplete, std::function<void(float)> setProgress);
  static void Load(const std::string& scene, std::function<void()> onComplete,
                   std::function<void(float)> setProgress);
  // Copies the template when no screen exists; without one loads at once, else starts the in-animation.
  static void BeginLoading();
  // When no template is set, the GUI settings' one is taken (when the settings exist).
  static bool TemplateExists();
  // The load itself: through the scene loader without a screen, else as a routine on the screen.
  static void LoadStarted();
  static platform::Routine LoadLevelAdd();
  static void SetPreloadProgress(float progress);
  static bool IsShown();

  // Makes the screen take no input (a non-interactable canvas group on its object).
  void MakeUninteractable();
  // Starts the in-animation unless it has started.
  void StartAnimation();
  // Schedules EndAnimation() after this many seconds of game time.
  void SetEndTimeout(float seconds);
  // Cancels a scheduled end; runs the out-animation when the in-animation had started.
  void EndAnimation();
  // The completion callback, then the screen's object is destroyed.
  void LoadFinished();

  virtual void SetProgress(float progress) { _SetProgress(progress); }
  virtual void SetAvgProgressFromTwoSources(float progress1, float progress2) {
    _SetProgress((progress1 + progress2) / 2.0f);
  }

  bool animationStarted = false;

  // Tests: forgets the class-wide load state.
  static void ResetForTesting();

 protected:
  void Awake() override;
  void OnDestroy() override;

  virtual void _StartAnimation() = 0;
  virtual void _EndAnimation() = 0;
  virtual void _SetProgress(float progress) = 0;
  // The platform's scene-loaded event: the out-animation follows 500 ms of real time later.
  virtual void OnSceneWasLoadedNew(const platform::Scene& scene, platform::LoadSceneMode mode);

 private:
  static platform::Routine EndAfter(platform::Ref<PreloadScreen> screen, float seconds);

  int sceneLoadedSubscription_ = 0;
  platform::RoutineHandle endTimeout_;
};

}  // namespace Engine

/*
 * Loads a scene in two phases: a routine polls the asynchronous operation once a frame with
 * activation held back, then lets the scene activate. LoadScene checks the shared loading flag
 * before it starts the routine, and a guard object in the routine's frame sets and clears that
 * flag.
 */
#include "foundation/core/ScenesLogic.h"

#include <memory>
#include <utility>

#include "foundation/core/CommonScript.h"
#include "foundation/core/Logger.h"
#include "platform/core/Application.h"
#include "platform/core/SceneManager.h"

namespace Engine {

namespace {

constexpr float kActivationProgress = 0.9f;

// Holds the loading guard for the life of the routine's frame, so a routine that ends early or is
// stopped with its host does not leave every later load refused.
struct LoadingGuard {
  LoadingGuard() { ScenesLogic::loading = true; }
  ~LoadingGuard() { Release(); }
  LoadingGuard(const LoadingGuard&) = delete;
  LoadingGuard& operator=(const LoadingGuard&) = delete;
  void Release() {
    if (held) ScenesLogic::loading = false;
    // Once released, the destructor does nothing, so it can't clear a flag that a newer load has
    // set meanwhile.
    held = false;
  }
  bool held = true;
};

platform::Routine LoadRoutine(ScenesLogic::ProgressCallback setProgress, std::string sceneName,
                              int sceneIndex) {
  LoadingGuard guard;
  const bool canLoad = platform::Application::CanStreamedLevelBeLoaded(sceneName);
  Logger::Log("ScenesLogic.LoadScene: can load \"" + sceneName + "\": " + (canLoad ? "true" : "false"));
  std::shared_ptr<platform::AsyncOperation> operation =
      sceneName.empty() ? platform::SceneManager::LoadSceneAsync(sceneIndex)
                        : platform::SceneManager::LoadSceneAsync(sceneName);
  if (!operation) co_return;
  operation->SetAllowSceneActivation(false);
  // A progress of 0.5 is reported and waits a frame; 0.9 ends the loop unreported, so the callback
  // gets no final value.
  while (operation->progress() < kActivationProgress) {
    if (setProgress) setProgress(operation->progress());
    co_await platform::NextFrame{};
  }
  // Released before activation, so a load requested while this routine still awaits the operation
  // isn't refused.
  guard.Release();
  Logger::Log(">>> Enable scene");
  operation->SetAllowSceneActivation(true);
  co_await operation;
}

}  // namespace

void ScenesLogic::LoadScene(ProgressCallback setProgress, std::string_view sceneName, int sceneIndex) {
  if (setProgress) setProgress(0.0f);
  if (loading) {
    Logger::LogError("Already loading level " + std::to_string(sceneIndex));
    return;
  }
  // The name is copied because the routine outlives this call and the caller's view may not.
  CommonScript::StartRoutine(LoadRoutine(std::move(setProgress), std::string(sceneName), sceneIndex));
}

platform::Scene ScenesLogic::GetCurrentScene() const {
  return platform::SceneManager::GetActiveScene();
}

bool ScenesLogic::IsSceneLoaded(std::string_view scene) const {
  return platform::SceneManager::GetActiveScene().path == scene;
}

}  // namespace Engine

#pragma once
// Scenes are registered builders: a name and a function that creates the scene's objects. The build index is
// the order of registration. A load runs over frames in the SceneLoading phase: progress rises to 0.9, holds
// there while allowSceneActivation is false, and activation then destroys every object not marked persistent
// (DontDestroyOnLoad), makes the new scene active, runs its builder and wakes the new objects (Awake,
// OnEnable). Loads queue behind each other.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"

namespace platform {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return isDone_; }
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool isDone_ = false;
  bool allowSceneActivation_ = true;
  int buildIndex_ = -1;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  // Registers (or replaces) a scene. The path defaults to "Assets/Scenes/<name>.unity", the engine's habit.
  static void RegisterScene(std::string name, Builder builder, std::string path = {});
  static int sceneCountInBuildSettings();

  // Null (and an error logged) when no scene of that name or index is registered.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  static Scene GetActiveScene();
  static bool CanStreamedLevelBeLoaded(std::string_view name);

  // For Runtime: advances the loads by one frame; and forgets every scene and load.
  static void AdvanceLoading();
  static void Reset();
};

}  // namespace platform

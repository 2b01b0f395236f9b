#pragma once
// Scenes are registered builders: a name and a function that creates the scene's objects. The build index is
// the order of registration. A load runs over frames in the SceneLoading phase: progress rises to 0.9, holds
// there while allowSceneActivation is false, and activation then destroys every object not marked persistent
// (DontDestroyOnLoad), makes the new scene active, runs its builder and wakes the new objects (Awake,
// OnEnable). Loads queue behind each other. Once a scene has been built and its objects are awake, the
// scene-loaded event reaches its subscribers (before any Start of the new objects).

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

// How a scene was loaded: this scene manager only replaces the active scene.
enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
 public:
  using Builder = std::function<void()>;
  using SceneLoadedHandler = std::function<void(const Scene& scene, LoadSceneMode mode)>;

  // Registers (or replaces) a scene. The path defaults to "Assets/Scenes/<name>.unity", the engine's habit.
  static void RegisterScene(std::string name, Builder builder, std::string path = {});
  static int sceneCountInBuildSettings();

  // Null (and an error logged) when no scene of that name or index is registered.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  // The scene-loaded event. Subscribe answers an id for Unsubscribe; a handler added or removed while the
  // event runs takes effect from the next load.
  static int SubscribeSceneLoaded(SceneLoadedHandler handler);
  static void UnsubscribeSceneLoaded(int id);

  static Scene GetActiveScene();
  static bool CanStreamedLevelBeLoaded(std::string_view name);

  // For Runtime: advances the loads by one frame; and forgets every scene, load and scene-loaded handler.
  static void AdvanceLoading();
  static void Reset();
};

}  // namespace platform

#pragma once
// The scene loader with a progress callback and a guard against two loads at once. Its one object is
// The::scenesLogic(); the load runs as a routine on the persistent host (CommonScript). Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"

namespace Engine {

class ScenesLogic {
 public:
  using ProgressCallback = std::function<void(float progress)>;

  // True from the start of a load routine until its scene may activate.
  static inline bool loading = false;

  // Reports progress 0, then loads the scene by name (by build index when the name is empty) with its
  // activation held back, reporting the progress each frame while it is below 0.9; at 0.9 it releases the
  // guard, logs ">>> Enable scene" and lets the scene activate. A call while a load runs is refused with the
  // error "Already loading level " + sceneIndex. When the engine refuses to start the load, or the routine
  // is stopped, the guard is released so later loads are not refused forever.
  void LoadScene(ProgressCallback setProgress, std::string_view sceneName, int sceneIndex);
  platform::Scene GetCurrentScene() const;
  // Whether the active scene's path equals the text.
  bool IsSceneLoaded(std::string_view scene) const;
  void QuitGame() {}
};

}  // namespace Engine

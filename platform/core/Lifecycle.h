#pragma once
// Inside the object model: the world's state and the hook dispatch, shared by the core's .cpp files and the
// frame loop. Not for client code.

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform::detail {

class Lifecycle {
 public:
  // Objects and components.
  static GameObject* AddObject(std::shared_ptr<GameObject> object);
  static void Attach(GameObject* object, std::shared_ptr<Component> component);
  static void SetEnabled(Component* component, bool enabled);
  static void SetActive(GameObject* object, bool active);
  static void Reparent(Transform* child, Transform* parent);
  static void SetSiblingIndex(Transform* child, int index);
  static void Destroy(Object* object);
  static void DestroyImmediate(Object* object);
  static void DontDestroyOnLoad(Object* object);
  static bool IsDestroying(const GameObject* object);

  // Build scopes (templates and scene builders).
  static void BeginBuild();
  static void EndBuild();

  // Scenes: the loaded ones are the active scene and the persistent one.
  static Scene SceneOf(const GameObject* object);
  static Scene ActiveScene();
  static Scene PersistentScene();
  // Destroys every object outside the persistent scene and makes a new, empty active scene.
  static void ReplaceActiveScene(const Scene& scene);
  static const std::vector<std::shared_ptr<GameObject>>& Roots();

  // Frame phases.
  static void RunStartAndUpdate();
  static void RunLateUpdate();
  static void RunGUI();
  static void RunEndOfFrame();

  // Broadcasts to every living component.
  static void BroadcastQuit();
  static void BroadcastPause(bool paused);
  static void BroadcastFocus(bool focused);

  // Routine bookkeeping on the host.
  static int& RoutineCount(Component* component) { return component->routineCount_; }

  // Destroys everything (hooks delivered) and returns to one empty untitled scene.
  static void Reset();

  static void MarkDefaultHook(Component* component, unsigned char bit) { component->defaultHooks_ |= bit; }

  // Asks for the object's transform, its children list and its component list (a hint, ahead of a walk).
  static void PrefetchTop(const GameObject* object);

 private:
  static void Sync(Component* component);
  static void RefreshActivation(GameObject* object);
  // Sets the flag of every object at or below o whose activity in the hierarchy changes, and lists them
  // parents first.
  static void CollectActivationChanges(GameObject* o, std::vector<GameObject*>& changed);
  static void CollectActivationChanges(GameObject* o, bool parentActive, std::vector<GameObject*>& changed);
  // Asks for each object's transform and component list ahead of a walk that reads them.
  static void PrefetchObjects(const std::vector<std::shared_ptr<GameObject>>& objects);
  // Lists o and every object below it, parents first, each marked as being destroyed.
  static void CollectDestroyed(GameObject* o, std::vector<GameObject*>& out);
  static void DestroyObjectNow(GameObject* object);
  // The end of the frame's freeing: the destroyed trees children first, then what the graveyard holds.
  static void ReleaseBuried(std::vector<GameObject*>& buried);
  static void ReleaseGraveyard(std::vector<std::shared_ptr<Object>>& graveyard);
  static void DestroyComponentNow(Component* component);
};

inline constexpr unsigned char kDefaultUpdate = 1;
inline constexpr unsigned char kDefaultLateUpdate = 2;
inline constexpr unsigned char kDefaultGUI = 4;

}  // namespace platform::detail

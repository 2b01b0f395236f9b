/*
 * Keeps the registered scenes and a queue of loads, and swaps scenes one load at a time.
 * LoadSceneAsync only queues an operation; AdvanceLoading, called once per frame, moves the front
 * one forward and, when allowed, activates it: the old scene is replaced, the builder runs, the
 * operation is marked done, then the subscribers are called. Registry, queue and subscribers sit
 * in one shared static, which builders and handlers may change during that call, so it works on
 * copies.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <vector>

#include "platform/Log.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Template.h"

namespace platform {
namespace {

struct SceneEntry {
  std::string name;
  std::string path;
  SceneManager::Builder builder;
};

struct SceneLoadedEntry {
  int id;
  SceneManager::SceneLoadedHandler handler;
};

struct Scenes {
  std::vector<SceneEntry> registry;  // build index = position
  std::deque<std::shared_ptr<AsyncOperation>> loads;
  std::vector<SceneLoadedEntry> sceneLoaded;
  int nextHandlerId = 1;
};

Scenes& S() {
  static Scenes scenes;
  return scenes;
}

// Loading takes three frames to reach 0.9, like a small scene from disk: long enough that callers see
// progress.
constexpr float kProgressPerFrame = 0.3f;
constexpr float kHeldProgress = 0.9f;

int IndexOf(std::string_view name) {
  const auto& registry = S().registry;
  for (size_t i = 0; i < registry.size(); ++i)
    if (registry[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

void SceneManager::RegisterScene(std::string name, Builder builder, std::string path) {
  if (path.empty()) path = "Assets/Scenes/" + name + ".unity";
  // Replacing in place keeps the build index: with Menu at 0 and Level at 1, registering Menu
  // again leaves both where they were, and a load already queued for 0 builds the new Menu.
  int index = IndexOf(name);
  SceneEntry entry{std::move(name), std::move(path), std::move(builder)};
  if (index >= 0)
    S().registry[static_cast<size_t>(index)] = std::move(entry);
  else
    S().registry.push_back(std::move(entry));
}

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(S().registry.size());
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return nullptr;
  }
  return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it has not been registered");
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  operation->buildIndex_ = buildIndex;
  S().loads.push_back(operation);
  return operation;
}

int SceneManager::SubscribeSceneLoaded(SceneLoadedHandler handler) {
  int id = S().nextHandlerId++;
  S().sceneLoaded.push_back({id, std::move(handler)});
  return id;
}

void SceneManager::UnsubscribeSceneLoaded(int id) {
  std::erase_if(S().sceneLoaded, [id](const SceneLoadedEntry& entry) { return entry.id == id; });
}

Scene SceneManager::GetActiveScene() {
  return detail::Lifecycle::ActiveScene();
}

bool SceneManager::CanStreamedLevelBeLoaded(std::string_view name) {
  return IndexOf(name) >= 0;
}

void SceneManager::AdvanceLoading() {
  auto& loads = S().loads;
  if (loads.empty()) return;
  std::shared_ptr<AsyncOperation> operation = loads.front();
  // Three calls give 0.3, 0.6 and 0.9; the min makes the last value exactly kHeldProgress, so the
  // test below lets the third call activate at once.
  if (operation->progress_ < kHeldProgress)
    operation->progress_ = std::min(kHeldProgress, operation->progress_ + kProgressPerFrame);
  // A held load stays at the front, so the ones queued behind it wait too.
  if (operation->progress_ < kHeldProgress || !operation->allowSceneActivation_) return;

  loads.pop_front();
  // Copied: a builder may register scenes.
  SceneEntry entry = S().registry[static_cast<size_t>(operation->buildIndex_)];
  detail::Lifecycle::ReplaceActiveScene(Scene{0, entry.name, entry.path, operation->buildIndex_});
  {
    // The scope closes before the operation is marked done, so the new objects wake first. The
    // catch lies inside it: after a failed build, what was built still wakes and the load still
    // completes.
    detail::BuildScope scope;
    try {
      if (entry.builder) entry.builder();
    } catch (const std::exception& e) {
      Log::Error("Building the scene '" + entry.name + "' failed: " + e.what());
    }
  }
  operation->progress_ = 1.0f;
  operation->isDone_ = true;

  // Copied: a handler may subscribe or unsubscribe (a component destroyed by it, say).
  std::vector<SceneLoadedEntry> handlers = S().sceneLoaded;
  Scene loaded = GetActiveScene();
  for (const auto& subscriber : handlers) {
    try {
      if (subscriber.handler) subscriber.handler(loaded, LoadSceneMode::Single);
    } catch (const std::exception& e) {
      Log::Error("A scene-loaded handler of '" + loaded.name + "' failed: " + e.what());
    }
  }
}

// The handler id counter keeps running, so an id from before the reset does not remove a later
// subscriber.
void SceneManager::Reset() {
  S().registry.clear();
  S().loads.clear();
  S().sceneLoaded.clear();
}

}  // namespace platform

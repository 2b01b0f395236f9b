/*
 * Keeps one configuration per view kind and switches views by loading their scenes. GotoView finds
 * the configuration and leaves the context in it; the load finishes later, when the new scene's
 * view calls SetCurrentView, and from then on that view's context can be collected through
 * PopCurrentContextObject. A kind must be registered before GotoView can start it.
 */
#include "presentation/views/ViewManager.h"

#include <utility>

#include "platform/Log.h"
#include "platform/core/SceneManager.h"

// In the initialisers both names mean the parameters, and the emptiness test reads the argument
// before it is moved from.
ViewConfig::ViewConfig(ViewKind viewKind, std::string viewName)
    : viewKind(viewKind), viewName(viewName.empty() ? Engine::EnumToString(viewKind) : std::move(viewName)) {}

bool ViewConfig::Start(std::shared_ptr<Engine::TypedObject> context) {
  // Stored before the load is requested, so the context is in place whenever the new view asks.
  // Passing null drops one that was never collected.
  this->context = std::move(context);
  platform::Log::Info("Loading scene (" + viewName + ")..");
  // Loading a scene by name replaces every open scene; the old view stays current until the new one wakes.
  platform::SceneManager::LoadSceneAsync(viewName);
  return true;
}

std::shared_ptr<Engine::TypedObject> ViewConfig::PopContext() {
  return std::exchange(context, nullptr);
}

void ViewManager::RegisterViewConfig(std::shared_ptr<ViewConfig> view) {
  if (!view) return;
  const ViewKind kind = view->GetId();
  if (viewConfigs.contains(kind)) {
    platform::Log::Error("ViewManager: view " + Engine::EnumToString(kind) + " is already registered");
    return;
  }
  viewConfigs.emplace(kind, std::move(view));
}

std::shared_ptr<ViewConfig> ViewManager::GetViewConfig(ViewKind viewKind) const {
  auto found = viewConfigs.find(viewKind);
  return found == viewConfigs.end() ? nullptr : found->second;
}

bool ViewManager::GotoView(ViewKind viewKind, std::shared_ptr<Engine::TypedObject> context) {
  std::shared_ptr<ViewConfig> config = GetViewConfig(viewKind);
  if (config == nullptr) {
    platform::Log::Error("ViewManager.GotoView: no ViewConfig for " + Engine::EnumToString(viewKind));
    return false;
  }
  config->Start(std::move(context));
  return true;
}

View* ViewManager::currentView() const {
  return currentView_.get();
}

void ViewManager::SetCurrentView(View* view) {
  currentView_ = view;
}

void ViewManager::UnsetCurrentView(const View* view) {
  if (view != nullptr && currentView_.get() == view) currentView_.reset();
}

std::shared_ptr<Engine::TypedObject> ViewManager::PopCurrentContextObject() {
  View* view = currentView();
  if (view == nullptr) {
    platform::Log::Error("ViewManager.PopCurrentContext: currentView is null");
    return nullptr;
  }
  // The lookup goes by the kind the view itself reports, so a context passed for City is not found
  // while a Login view is current.
  const ViewKind kind = view->GetViewKind();
  std::shared_ptr<ViewConfig> config = GetViewConfig(kind);
  if (config == nullptr) {
    platform::Log::Error("ViewManager.PopCurrentContext: no ViewConfig for " + Engine::EnumToString(kind));
    return nullptr;
  }
  return config->PopContext();
}

void ViewManager::LogMismatch(std::string_view what, std::string_view expected, std::string_view actual) {
  platform::Log::Error(std::string(what) + " is not " + std::string(expected) + ", but " +
                       std::string(actual));
}

#pragma once
// The registry of the views that can be started (one configuration per kind), the holder of the current
// view, and the carrier of one context object from the code that starts a view to the view that starts,
// across the scene load.
//
// The typed lookups never throw: a missing or mismatched object is logged with the operation, the expected
// and the actual class, and the answer is empty. Is and CurrentView stay silent when there is no view, so
// code may ask them during a scene switch. Inside this class GuiState and GuiLogic name the lookups; the
// classes are ::GuiState and ::GuiLogic.

#include <map>
#include <memory>
#include <string>

#include "foundation/core/TypeName.h"
#include "foundation/utils/EnumNames.h"
#include "platform/Log.h"
#include "platform/core/Object.h"
#include "presentation/states/GuiState.h"
#include "presentation/views/View.h"

enum class ViewKind { None = 0, Menu = 1, Login = 2, City = 3, WorldMap = 4 };
ENUM_NAMES(ViewKind, None, Menu, Login, City, WorldMap)

class ViewConfig {
 public:
  // An empty name becomes the kind's name, which is also the name of the view's scene.
  explicit ViewConfig(ViewKind viewKind, std::string viewName = {});

  ViewKind GetId() const { return viewKind; }
  const std::string& GetViewName() const { return viewName; }

  // Keeps the context for the next view of this kind (replacing one not yet popped), logs the load and asks
  // for the single-mode load of the view's scene, which completes on later frames. Always true.
  bool Start(std::shared_ptr<Engine::TypedObject> context);
  // The kept context, or none; cleared either way.
  std::shared_ptr<Engine::TypedObject> PopContext();

  ViewKind viewKind;
  std::string viewName;
  std::shared_ptr<Engine::TypedObject> context;
};

class ViewManager {
 public:
  virtual ~ViewManager() = default;

  // A kind that is already registered is refused and logged.
  void RegisterViewConfig(std::shared_ptr<ViewConfig> view);
  // The configuration of the kind, or none.
  std::shared_ptr<ViewConfig> GetViewConfig(ViewKind viewKind) const;
  // Starts the kind's configuration with the context; false (and an error) when the kind has none.
  bool GotoView(ViewKind viewKind, std::shared_ptr<Engine::TypedObject> context = nullptr);

  // The view of the scene shown now; none before the first view and once it is destroyed. The scene owns it.
  View* currentView() const;
  void SetCurrentView(View* view);
  // Clears the current view only when it is this view, so a new view that registered first stays current.
  void UnsetCurrentView(const View* view);

  template <class T>
  bool Is() const {
    return dynamic_cast<T*>(currentView()) != nullptr;
  }

  template <class T>
  T* CurrentView() const {
    View* view = currentView();
    if (view == nullptr) return nullptr;
    if (T* typed = dynamic_cast<T*>(view)) return typed;
    LogMismatch("ViewManager.CurrentView: currentView", T::kTypeName, view->TypeName());
    return nullptr;
  }

  template <class T>
  T* Templates() const {
    View* view = currentView();
    if (view == nullptr) {
      platform::Log::Error("ViewManager.Templates: currentView is null");
      return nullptr;
    }
    IngameTemplates* templates = view->uiTemplates.get();
    if (templates == nullptr) {
      platform::Log::Error("ViewManager.Templates: uiTemplates is null");
      return nullptr;
    }
    if (T* typed = dynamic_cast<T*>(templates)) return typed;
    LogMismatch("ViewManager.Templates: uiTemplates", T::kTypeName, templates->TypeName());
    return nullptr;
  }

  template <class T>
  T* GuiLogic() const {
    View* view = currentView();
    if (view == nullptr) {
      platform::Log::Error("ViewManager.GuiLogic: currentView is null");
      return nullptr;
    }
    ::GuiLogic* logic = view->uiGuiLogic.get();
    if (logic == nullptr) {
      platform::Log::Error("ViewManager.GuiLogic: uiGuiLogic is null");
      return nullptr;
    }
    if (T* typed = dynamic_cast<T*>(logic)) return typed;
    LogMismatch("ViewManager.GuiLogic: uiGuiLogic", T::kTypeName, logic->TypeName());
    return nullptr;
  }

  template <class T>
  std::shared_ptr<T> GuiState() const {
    View* view = currentView();
    if (view == nullptr) {
      platform::Log::Error("ViewManager.GuiState: currentView is null");
      return nullptr;
    }
    std::shared_ptr<::GuiState> state = view->guiState();
    if (state == nullptr) {
      platform::Log::Error("ViewManager.GuiState: guiState is null");
      return nullptr;
    }
    if (auto typed = std::dynamic_pointer_cast<T>(state)) return typed;
    LogMismatch("ViewManager.GuiState: guiState", T::kTypeName, state->TypeName());
    return nullptr;
  }

  // The context that the current view's configuration carried, taken once: a second call answers none. A
  // context of another class is logged and lost.
  template <class T>
  std::shared_ptr<T> PopCurrentContext() {
    std::shared_ptr<Engine::TypedObject> context = PopCurrentContextObject();
    if (context == nullptr) return nullptr;
    if (auto typed = std::dynamic_pointer_cast<T>(context)) return typed;
    LogMismatch("ViewManager.PopCurrentContext: context type", T::kTypeName, context->TypeName());
    return nullptr;
  }

 protected:
  std::map<ViewKind, std::shared_ptr<ViewConfig>> viewConfigs;
  platform::Ref<View> currentView_;

 private:
  // The current view's configuration's context, popped; errors logged for no view and no configuration.
  std::shared_ptr<Engine::TypedObject> PopCurrentContextObject();
  // "<what> is not <expected>, but <actual>"
  static void LogMismatch(std::string_view what, std::string_view expected, std::string_view actual);
};

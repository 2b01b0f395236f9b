#pragma once
// The registry of the views that can be started (one configuration per kind) and the holder of the current
// view. Stand-in: the kinds, the configurations, their registration and the current view; it starts no
// view and hands over no context.

#include <map>
#include <memory>
#include <string>

#include "foundation/core/TypeName.h"
#include "foundation/utils/EnumNames.h"
#include "platform/core/Object.h"

class View;

enum class ViewKind { None = 0, Menu = 1, Login = 2, City = 3, WorldMap = 4 };
ENUM_NAMES(ViewKind, None, Menu, Login, City, WorldMap)

class ViewConfig {
 public:
  // An empty name becomes the kind's name, which is also the name of the view's scene.
  explicit ViewConfig(ViewKind viewKind, std::string viewName = {});

  ViewKind GetId() const { return viewKind; }
  const std::string& GetViewName() const { return viewName; }

  ViewKind viewKind;
  std::string viewName;
  std::shared_ptr<Engine::TypedObject> context;  // handed to the next view of this kind
};

class ViewManager {
 public:
  virtual ~ViewManager() = default;

  // A kind that is already registered is refused and logged.
  void RegisterViewConfig(std::shared_ptr<ViewConfig> view);
  // The configuration of the kind, or none.
  std::shared_ptr<ViewConfig> GetViewConfig(ViewKind viewKind) const;

  // The view of the scene shown now; none before the first view and once it is destroyed. The scene owns it.
  View* currentView() const;
  void SetCurrentView(View* view);
  // Clears the current view only when it is this view, so a new view that registered first stays current.
  void UnsetCurrentView(const View* view);

 protected:
  std::map<ViewKind, std::shared_ptr<ViewConfig>> viewConfigs;
  platform::Ref<View> currentView_;
};

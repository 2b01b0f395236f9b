#pragma once
// The game's view manager: the login, world map and city views, each loading the scene of its kind's name,
// except the login on the editor platforms (the desktop client among them), which loads "DebugLogin": only
// the editor's login can sign in there, so a return to the login must come back to it.

#include "platform/core/Application.h"
#include "presentation/views/ViewManager.h"

class ViewManagerSkarde : public ViewManager {
 public:
  ViewManagerSkarde() {
    RegisterViewConfig(std::make_shared<ViewConfig>(
        ViewKind::Login, platform::Application::isEditor() ? std::string("DebugLogin") : std::string()));
    RegisterViewConfig(std::make_shared<ViewConfig>(ViewKind::WorldMap));
    RegisterViewConfig(std::make_shared<ViewConfig>(ViewKind::City));
  }
};

#pragma once
// The game's view manager: the login, world map and city views, each loading the scene of its kind's name.

#include "presentation/views/ViewManager.h"

class ViewManagerSkarde : public ViewManager {
 public:
  ViewManagerSkarde() {
    RegisterViewConfig(std::make_shared<ViewConfig>(ViewKind::Login));
    RegisterViewConfig(std::make_shared<ViewConfig>(ViewKind::WorldMap));
    RegisterViewConfig(std::make_shared<ViewConfig>(ViewKind::City));
  }
};

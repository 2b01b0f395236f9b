#include "city/CityGuiStates.h"

#include <cmath>

#include "city/CityView.h"
#include "foundation/core/Logger.h"
#include "presentation/camera/MoveCamOverMap.h"

MoveCamOverMap* GuiStateCity::moveCam() {
  CityView* view = CityView::View();
  return view != nullptr ? view->uiMoveCamOverMap.get() : nullptr;
}

void GuiStateCity::Drag(const platform::Vector2& point, const platform::Vector2& delta) {
  if (MoveCamOverMap* mover = moveCam()) mover->Drag(point, delta);
}

void GuiStateCity::Drag(const platform::Vector2& point1, const platform::Vector2& delta1,
                        const platform::Vector2& point2, const platform::Vector2& delta2) {
  if (MoveCamOverMap* mover = moveCam()) mover->Drag(point1, delta1, point2, delta2);
}

void GuiStateCity::StartRotate(const platform::Vector2& point) {
  if (MoveCamOverMap* mover = moveCam()) mover->StartRotate(point);
}

void GuiStateCity::Rotate(float angle) {
  if (std::isnan(angle)) {
    Engine::Logger::LogError("Trying to rotate camera on nan angles");
    return;
  }
  if (MoveCamOverMap* mover = moveCam()) mover->Rotate(angle);
}

#pragma once
// The city's GUI states. Stand-ins: the base city state takes only the camera's gestures (drags pan and
// zoom, two-finger turns rotate), and the army-selected state is only its class (what the state-change
// listeners test for).

#include "presentation/states/GuiState.h"

class MoveCamOverMap;

class GuiStateCity : public GuiState {
 public:
  ENGINE_TYPE_NAME(GuiStateCity)
  bool debug() const override { return false; }

  using GuiState::Drag;
  bool CanDrag(const platform::Vector2& /*point*/) override { return true; }
  // One pointer pans the camera; two zoom it.
  void Drag(const platform::Vector2& point, const platform::Vector2& delta) override;
  void Drag(const platform::Vector2& point1, const platform::Vector2& delta1, const platform::Vector2& point2,
            const platform::Vector2& delta2) override;
  void StartRotate(const platform::Vector2& point) override;
  // An angle that is not a number is logged and ignored.
  void Rotate(float angle) override;

 private:
  // The current city view's camera mover, or none.
  static MoveCamOverMap* moveCam();
};

class GuiStateCityArmySelected : public GuiStateCity {
 public:
  ENGINE_TYPE_NAME(GuiStateCityArmySelected)
};

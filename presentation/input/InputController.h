#pragma once
// The one gesture source of the process: each frame the current GUI state's Update runs it, and it runs the
// touch controller, then the mouse controller. Both report to it, and it forwards every gesture to its
// handler, the GUI state initialised last. The handler is held weakly: a state that is gone (or that was
// released and skipped clearing it) receives nothing. Without a handler every gesture is dropped and CanDrag
// answers false.

#include <memory>
#include <string>

#include "presentation/input/IInputHandler.h"
#include "presentation/input/MouseController.h"
#include "presentation/input/TouchController.h"

class InputController : public IInputHandler {
 public:
  explicit InputController(std::weak_ptr<IInputHandler> handler);

  void SetHandler(std::weak_ptr<IInputHandler> handler) { this->handler = std::move(handler); }
  // The touch controller, then the mouse controller.
  void Update();

  // Whether a UI element lies under the screen position, as the application hub answers it (a lone hit on
  // the tutorial focus that lets clicks through counts as none).
  static bool IsOverUI(const platform::Vector2& screenPosition);

  bool CanDrag(const platform::Vector2& position) override;
  void PointerDown(const platform::Vector2& screenPosition) override;
  void Tap(const platform::Vector2& screenPosition) override;
  void Tap(const platform::Vector2& position1, const platform::Vector2& position2) override;
  void Drag(const platform::Vector2& position, const platform::Vector2& delta) override;
  void Drag(const platform::Vector2& position1, const platform::Vector2& delta1,
            const platform::Vector2& position2, const platform::Vector2& delta2) override;
  void DragRelease(const platform::Vector2& position) override;
  void Rotate(float angle) override;
  void StartRotate(const platform::Vector2& position) override;
  void DragRelease(const platform::Vector2& position1, const platform::Vector2& position2) override;
  void OnPopup(const std::string& popupType) override;
  void OnPopupClosed(const std::string& popupType) override;

  std::weak_ptr<IInputHandler> handler;
  TouchController touchController;
  MouseController mouseController;
};

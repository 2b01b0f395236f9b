#pragma once
// The input-handling mode of the current view: every world gesture arrives here through the one shared
// input controller, and the state decides what it means (select, place, pan). Every input default does
// nothing and CanDrag answers false, so a state that overrides none of them ignores all world input.
//
// States are held by shared_ptr (the view owns its state). The shared controller is made by the first
// state initialised and lives for the rest of the process; OnInit points it at the state, OnRelease
// clears its handler. A concrete state that overrides OnInit or OnRelease runs the base's too.

#include <memory>
#include <string>

#include "foundation/core/TypeName.h"
#include "presentation/input/IInputHandler.h"

class GuiContext;
class InputController;

class GuiState : public IInputHandler,
                 public Engine::TypedObject,
                 public std::enable_shared_from_this<GuiState> {
 public:
  // Nothing asks it; every state answers true.
  virtual bool IsInputAllowed() { return true; }
  // Whether the state's debug logs are on.
  virtual bool debug() const = 0;
  // Points the shared controller at this state, creating the controller on the first call.
  virtual void OnInit();
  // Clears the shared controller's handler; the controller stays.
  virtual void OnRelease();
  // Runs the shared controller once (touch, then mouse). Without a controller: an error, every frame.
  virtual void Update();
  // Once per frame after the frame's updates.
  virtual void AfterUpdate() {}

  bool CanDrag(const platform::Vector2& /*position*/) override { return false; }
  void PointerDown(const platform::Vector2& /*screenPosition*/) override {}
  void Tap(const platform::Vector2& /*screenPosition*/) override {}
  void Tap(const platform::Vector2& /*position1*/, const platform::Vector2& /*position2*/) override {}
  void Drag(const platform::Vector2& /*position*/, const platform::Vector2& /*delta*/) override {}
  void Drag(const platform::Vector2& /*position1*/, const platform::Vector2& /*delta1*/,
            const platform::Vector2& /*position2*/, const platform::Vector2& /*delta2*/) override {}
  void DragRelease(const platform::Vector2& /*position*/) override {}
  void Rotate(float /*angle*/) override {}
  void StartRotate(const platform::Vector2& /*position*/) override {}
  void DragRelease(const platform::Vector2& /*position1*/, const platform::Vector2& /*position2*/) override {}
  // A popup opened: the current view's state becomes a popup state that returns to this one.
  void OnPopup(const std::string& popupType) override;
  // Nothing outside the popup state.
  void OnPopupClosed(const std::string& /*popupType*/) override {}

  // The selection this state reports with a job click; none by default.
  virtual std::shared_ptr<GuiContext> GetContext() { return nullptr; }

  // The shared controller, or none before the first initialisation.
  static InputController* inputController();
  // Tests only: forgets the shared controller, so the next OnInit makes a fresh one.
  static void ResetInputControllerForTesting();
};

// The base of states that ignore world input (the popup state is one).
class GuiStateBlockInput : public GuiState {
 public:
  ENGINE_TYPE_NAME(GuiStateBlockInput)
  bool debug() const override { return _debug; }

  bool _debug = false;
};

#pragma once
// Small developer helpers placed in a scene or template where wanted: a mouse-drag camera mover, a label that
// follows a building with its type and level, a frame-time label and a keyboard harness for data-bound
// panels. Main thread.

#include <memory>
#include <string>

#include "foundation/core/BaseBehaviour.h"
#include "foundation/json/FormValue.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

class CityObjectBuilding;
class GuiPanel;
namespace platform {
class Text;
}

// Drags its own object across the ground with the primary mouse button: the farther the pointer is from
// where the press happened, the faster it moves.
class DebugMoveCamera : public platform::Component {
 public:
  float panSpeed = 4.0f;
  platform::Vector3 mouseOrigin;
  bool isPanning = false;

 protected:
  void Update() override;
};

// Shows its building's type and level ("farm\nlvl 2") at the building's renderers, after every frame's
// updates.
class CityBuildingObjectDebug : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CityBuildingObjectDebug)

  platform::Ref<CityObjectBuilding> _building;
  platform::Ref<platform::Text> _textType;

  // "<type>\nlvl <level>"; empty without a building model.
  static std::string LabelText(const CityObjectBuilding& building);

 protected:
  void LateUpdate() override;
};

// The smoothed frame time: "16.7 ms (60 fps)".
class FPSDisplay : public platform::Component {
 public:
  float deltaTime = 0.0f;
  platform::Ref<platform::Text> label;

  // The text for a smoothed frame time in seconds.
  static std::string FormatText(float deltaTime);
  // Shows the text of the present smoothed time, then moves it a tenth of the way to the frame's step.
  void Step(float unscaledDeltaTime);

 protected:
  void Update() override;
};

// Keys A, S and D validate the panel against the form, fill its fields from the form and read them back.
class GuiPanelTest : public platform::Component {
 public:
  platform::Ref<GuiPanel> panel;
  std::shared_ptr<Engine::FormValue> json;

 protected:
  void Start() override;
  void Update() override;
};

#pragma once
// Single-purpose components that screens and scene objects carry.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {
class Graphic;
class Material;
class MeshRenderer;
class Text;
}  // namespace platform
class SO_Color;

// Colours its object's graphic with the colour asset while coloured, else with the graphic's own colour.
class UIChangeColor : public platform::Component {
 public:
  bool _isColored = false;
  std::shared_ptr<SO_Color> _color;
  platform::Ref<platform::Graphic> _graphic;
  std::optional<platform::Color> _defaultColor;

  bool isColored() const { return _isColored; }
  void SetIsColored(bool colored);
};

// Switches its object off `delay` seconds of game time after it became active: each activation starts one
// wait at the first fixed step after it; the first wait to end deactivates the object, which ends the others.
class SetPassiveAfterTime : public platform::Component {
 public:
  float delay = 1.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine WaitThenDeactivate();
  int fixedHook_ = 0;
};

// Deactivates its object on creation outside the editor: objects meant for the editor only.
class HideOnDevice : public platform::Component {
 protected:
  void Awake() override;
};

// Gives the figure's renderers (the figure's and its active descendants') the figure material and the mask
// renderer the mask material.
class Masker : public platform::Component {
 public:
  platform::Ref<platform::GameObject> figure;
  platform::Ref<platform::MeshRenderer> mask;
  std::shared_ptr<platform::Material> materialFigure;
  std::shared_ptr<platform::Material> materialMask;
  bool applyMaskOnStart = true;

  void ApplyMask();

 protected:
  void Start() override;
};

// On creation: 30 frames per second on a device; in the editor no vertical sync and 60.
class FrameRateSwitcher : public platform::Component {
 protected:
  void Awake() override;
};

// Marks the top panel so that other components can find its rectangle.
class TopPanel : public platform::Component {};

// At start, the current player's name in its label.
class AutoTextByPlayerName : public platform::Component {
 public:
  platform::Ref<platform::Text> _text;

 protected:
  void Start() override;
};

// Editor aid for placing objects along a line of nodes; nothing at run time calls it.
class SplineNode : public platform::Component {
 public:
  bool isActiveForPatch = true;
  platform::Vector3 position;
};

class SplinePlacer : public platform::Component {
 public:
  struct Line {
    platform::Vector3 from;
    platform::Vector3 to;
  };
  platform::Ref<platform::Transform> pointsFolder;
  std::vector<platform::Ref<SplineNode>> points;
  platform::Ref<platform::GameObject> objectToPlace;
  float distanceBetweenObjects = 1.0f;
  int curveResolution = 0;
  bool useTop = false;
  int style = 0;

  // Collects the nodes under pointsFolder (what selecting the placer in an editor does).
  void CollectPoints();
  // The straight segments between consecutive nodes, from their transforms.
  std::vector<Line> getLines() const;
};

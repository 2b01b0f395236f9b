#pragma once
// Highlights: bobbing arrows around a focused GUI element (top, right, bottom, left, and two arrows off its
// right corners), one highlight object per element, made and removed by the highlight manager. The arrows
// bob toward the element and away on the fixed step (game time); a highlight whose element is gone removes
// itself at its next step.

#include <vector>

#include "foundation/core/SingletonBehaviour.h"
#include "foundation/utils/PingPongRunner.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {
class Camera;
class RectTransform;
}  // namespace platform

namespace Tutorials {

class ArrowRecord {
 public:
  platform::Ref<platform::RectTransform> uiTransform;  // may be absent
  platform::Vector3 posAnchor;                         // resting place in the highlight's local space
  platform::Vector2 margin;
  int flag = 0;

  // Takes the margin and bit and shows the arrow only when it is in use.
  void Init(const platform::Vector2& margin, bool active, int flag);
  bool IsActive() const;
  // The resting place (z 0); the arrow's scale back to 1.
  void SetPosition(const platform::Vector2& position);
  void ShiftY(const platform::Camera* camera, float min, float max, float t);
  // Also keeps the arrow on screen: the right arrow at viewport x >= margin.x, the left at <= 1 - margin.x.
  void ShiftX(const platform::Camera* camera, float min, float max, float t);
  // Along a diagonal, for the corner arrows.
  void ShiftXY(const platform::Vector2& min, const platform::Vector2& max, float t);

 private:
  void GetAnchorFixed(const platform::Camera* camera);
};

class Highlight : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(Highlight)

  static constexpr int ArrowTop = 1;
  static constexpr int ArrowRight = 2;
  static constexpr int ArrowBottom = 4;
  static constexpr int ArrowLeft = 8;
  static constexpr int ArrowRightTop = 16;
  static constexpr int ArrowRightBottom = 32;
  static constexpr int ArrowAll = 15;

  platform::Ref<platform::Camera> canvasCamera;
  ArrowRecord uiArrowTop, uiArrowRight, uiArrowBottom, uiArrowLeft, uiArrowRightTop, uiArrowRightBottom;
  platform::Vector2 margin{0.1f, 0.1f};
  float tAmplitude = 5.0f;
  float tSpeed = 0.05f;
  platform::Ref<platform::RectTransform> target;
  int arrows = 0;
  Engine::PingPongRunner tRunner;

  void Init(platform::Camera* camera, platform::RectTransform* target, int arrows);
  void Remove();
  platform::RectTransform* GetTarget() const { return target.get(); }
  static bool Flag(int flags, int flag) { return (flags & flag) != 0; }
  // Moves to the element and puts the arrows at their resting places around it.
  void UpdatePosition();
  // One fixed step: follow the element and bob.
  void FixedStep();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int fixedHook_ = 0;
  bool removed_ = false;
};

class HighlightManager : public SingletonBehaviour<HighlightManager> {
 public:
  ENGINE_TYPE_NAME(HighlightManager)
  static constexpr std::string_view kFullTypeName = "Tutorials.HighlightManager";

  platform::Ref<platform::Camera> canvasCamera;
  platform::Template templateHighlight;
  std::vector<platform::Ref<Highlight>> highlights;

  Highlight* AddHighlight(platform::RectTransform* target, int flags);
  void RemoveHighlight(Highlight* highlight);
  void RemoveHighlights();
};

}  // namespace Tutorials

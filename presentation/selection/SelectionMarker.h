#pragma once
// Small pieces beside the selection menu: the ground marker that grows in under a selection, the puff
// played where a tap hit nothing, and two selection effects that the game keeps but never starts (an
// effect that fades in over a button, a colour pulse over UI images).

#include <vector>

#include "foundation/core/BaseBehaviour.h"
#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Template.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Graphic.h"

class SelectionButton;
namespace platform {
class CanvasGroup;
}

class SelectionMarker : public SingletonBehaviour<SelectionMarker> {
 public:
  ENGINE_TYPE_NAME(SelectionMarker)
  static constexpr float Min = 0.0f;
  static constexpr float Max = 1.0f;

  float _speed = 3.0f;  // progress units per second
  platform::Ref<platform::Transform> _effect;
  platform::AnimationCurve _animation = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float _animationMultiplier = 1.0f;
  float _progressCurrent = 0.0f;
  float _progressTarget = 0.0f;

  // Moves the marker to the point and grows it in; fresh restarts the growth from nothing.
  void Open(const platform::Vector3& point, bool fresh);
  // Shrinks it away; instant drops it at once.
  void Close(bool instant);
  float ProgressCurrent() const { return _progressCurrent; }
  // Kept within 0..1; scales the effect by the curve.
  void SetProgressCurrent(float value);

 protected:
  void Awake() override;
  void Update() override;
};

class Selection_Puff : public SingletonBehaviour<Selection_Puff> {
 public:
  ENGINE_TYPE_NAME(Selection_Puff)

  // The effect copied for each play; the copy removes itself.
  platform::Template _template;

  void Play(const platform::Vector3& point);
};

// Fades in over a button and grows it back to full size. Nothing sets a target.
class SelectionButtonsEffectSelected : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(SelectionButtonsEffectSelected)

  platform::Ref<SelectionButton> _targetButton;
  platform::Ref<platform::CanvasGroup> _canvasGroup;

  SelectionButton* targetButton() const { return _targetButton.get(); }
  void SetTargetButton(SelectionButton* button);

 protected:
  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Clear();
};

// The same effect under its other scene name.
class Selection_Buttons_Effect_Selected : public SelectionButtonsEffectSelected {
 public:
  ENGINE_TYPE_NAME(Selection_Buttons_Effect_Selected)
};

// Pulses the colour of every image on an object and below it through the database's gradient; nothing
// in the game starts it.
class UiSelectColorPulse : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(UiSelectColorPulse)
  static constexpr const char* ColorProperty = "_Color";

  struct Data {
    platform::Ref<platform::Image> image;
    platform::Color initialColor;
  };
  std::vector<Data> data;

  static UiSelectColorPulse* Play(platform::GameObject* target);
  static void Stop(platform::GameObject* target);
  void Read();
  void Revert();
  void SetColor(const platform::Color& color);
  void SetInstanceMaterials();
  float percentage() const { return _percentage; }
  void SetPercentage(float value);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  float _percentage = 0.0f;
};

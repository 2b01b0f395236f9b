/*
 * Runs a removal animation as a coroutine. Awake collects the graphic and the data-bound fields,
 * Trigger marks those fields and fixes the end time, and the coroutine then takes one step per
 * frame until a step answers false. Destroy follows however the steps ended, so a graphic lost
 * halfway still leads to the target's removal.
 */
#include "presentation/ui/AnimatedUIDestructor.h"

#include <stdexcept>
#include <string>

#include "foundation/core/Logger.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiField.h"

void AnimatedUIDestructor::Awake() {
  if (!_target) {
    Engine::Logger::LogError("AnimatedUIDestructor on " + name() + ": no target to animate");
    return;
  }
  if (_transformationType == TransformationType::Fadeout) {
    _targetGraphic = _target->GetComponent<platform::Graphic>();
    if (!_targetGraphic) {
      Engine::Logger::LogError("AnimatedUIDestructor on " + name() +
                               ": the target has no graphic for the alpha transformation");
      // Leaving here skips the activation on creation. A later Trigger is still accepted: its
      // first fade step finds no graphic, and the target is removed without a visible fade.
      return;
    }
  }
  _targetGuiFields.clear();
  for (GuiField* field : _target->GetComponents<GuiField>()) _targetGuiFields.emplace_back(field);
  if (_activateOnCreation) Trigger();
}

void AnimatedUIDestructor::Trigger() {
  if (!_target || isRunning()) return;
  DoNotReuseGuiFields(true);
  // The end is fixed once in real time, so a paused game clock cannot keep the target alive.
  _animationEndTime = platform::Time::realtimeSinceStartup() + _duration;
  _transformationRoutine = StartCoroutine(TransformationRoutine());
}

void AnimatedUIDestructor::DoNotReuseGuiFields(bool enable) {
  for (const auto& field : _targetGuiFields)
    if (field) field->SetPreventReuse(enable);
}

platform::Routine AnimatedUIDestructor::TransformationRoutine() {
  while (ProcessAnimationFrame()) co_await platform::NextFrame{};
  // The handle is emptied before the removal, so a target that is only hidden can be triggered
  // again later.
  _transformationRoutine = {};
  Destroy();
}

bool AnimatedUIDestructor::ProcessAnimationFrame() {
  if (platform::Time::realtimeSinceStartup() >= _animationEndTime) return false;
  if (!_target) return false;
  // The share of a full 1-to-0 change due this frame: with a duration of 3 s, a frame of 0.03 s
  // moves by 0.01. A duration of 0 never reaches this division, because the end time has already
  // come.
  const float step = platform::Time::deltaTime() / _duration;
  platform::Vector3 scale = _target->localScale();
  switch (_transformationType) {
    case TransformationType::HorizontalSquash:
      scale.x = platform::Mathf::MoveTowards(scale.x, 0.0f, step);
      break;
    case TransformationType::VerticalSquash:
      scale.y = platform::Mathf::MoveTowards(scale.y, 0.0f, step);
      break;
    case TransformationType::CombinedSquash:
      scale.x = platform::Mathf::MoveTowards(scale.x, 0.0f, step);
      // Height copies width, so a target with unequal scales becomes uniform at the first step.
      scale.y = scale.x;
      break;
    case TransformationType::Fadeout: {
      if (!_targetGraphic) return false;
      platform::Color color = _targetGraphic->color;
      color.a = platform::Mathf::MoveTowards(color.a, 0.0f, step);
      _targetGraphic->color = color;
      // Returns here because a fade leaves the scale untouched.
      return true;
    }
    default:
      throw std::out_of_range("AnimatedUIDestructor: unknown transformation type " +
                              std::to_string(static_cast<int>(_transformationType)));
  }
  _target->SetLocalScale(scale);
  return true;
}

void AnimatedUIDestructor::Destroy() {
  if (!_target) return;
  if (_hideOnly) {
    _target->gameObject()->SetActive(false);
    DoNotReuseGuiFields(false);
  } else {
    platform::Object::Destroy(_target->gameObject());
  }
}

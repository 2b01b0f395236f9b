#pragma once
// Squashes or fades a UI object away, then removes it: destroys it, or with `_hideOnly` deactivates it
// so a list can take it back. While the animation runs, the data-bound fields on the target are marked so
// that a list does not reuse the dying item for new data.
//
// The steps move by frame time / `_duration`, but the end comes by real time: with a slowed game clock the
// object goes before the animation is complete. A destructor without a target logs an error when it is
// created, and Trigger then does nothing.

#include <vector>

#include "foundation/core/TypeName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace platform {
class Graphic;
class RectTransform;
}  // namespace platform

class GuiField;

class AnimatedUIDestructor : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(AnimatedUIDestructor)

  enum class TransformationType { HorizontalSquash = 0, VerticalSquash = 1, CombinedSquash = 2, Fadeout = 3 };

  platform::Ref<platform::RectTransform> _target;
  float _duration = 3.0f;
  TransformationType _transformationType = TransformationType::Fadeout;
  bool _activateOnCreation = false;
  bool _hideOnly = false;

  // Starts the animation; nothing while it runs, or without a target.
  void Trigger();
  bool isRunning() const { return _transformationRoutine.IsRunning(); }
  // Marks (or clears) every data-bound field on the target as not to be reused by its list.
  void DoNotReuseGuiFields(bool enable);
  // One step; false once the end time has come (or a faded graphic is gone). Throws std::out_of_range
  // for an unknown transformation type.
  bool ProcessAnimationFrame();
  // Removes the target: hides it with `_hideOnly` (its fields reusable again), else destroys its object.
  void Destroy();

 protected:
  void Awake() override;

 private:
  platform::Routine TransformationRoutine();

  platform::RoutineHandle _transformationRoutine;
  float _animationEndTime = 0.0f;
  platform::Ref<platform::Graphic> _targetGraphic;
  std::vector<platform::Ref<GuiField>> _targetGuiFields;
};

#pragma once
// The base of GUI tweens: a component that runs once over `duration` seconds and, every frame while it
// runs, calls OnUpdate with the factor (0 to 1) and whether it has finished; on finishing it disables
// itself. Tweens run on unscaled time, so a paused game still animates its GUI. Begin<T> (re)starts the
// tween of type T on an object, adding it when the object has none.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class UITweener : public platform::Component {
 public:
  float duration = 1.0f;

  float tweenFactor() const { return factor_; }

  template <class T>
  static T* Begin(platform::GameObject* object, float duration) {
    if (object == nullptr) return nullptr;
    T* tween = object->GetComponent<T>();
    if (tween == nullptr) tween = object->AddComponent<T>();
    tween->duration = duration;
    tween->ResetToBeginning();
    tween->SetEnabled(true);
    return tween;
  }

  void ResetToBeginning() { factor_ = 0.0f; }

 protected:
  void Update() override;
  virtual void OnUpdate(float factor, bool isFinished) = 0;

 private:
  float factor_ = 0.0f;
};

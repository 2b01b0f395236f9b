#pragma once
// Components that give scene objects simple life from their own settings: constant movement and rotation,
// an endless spin, a random start rotation or animation phase, a fixed animation speed, one object shown
// at random without repeating the last choice, particles that keep running while the game is paused, and
// two helpers of text input fields. Nothing else calls them.

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/BaseBehaviour.h"
#include "platform/Random.h"
#include "platform/math/Vector3.h"
#include "platform/render/Animation.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/InputField.h"
#include "presentation/buttons/ButtonListener.h"

// Moves the object's world position by speed (units per second).
class ConstantMove : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(ConstantMove)
  platform::Vector3 speed;

 protected:
  void Update() override;
};

// Turns the object about its own axes by _speed (degrees per second).
class ConstantRotation : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(ConstantRotation)
  platform::Vector3 _speed;

 protected:
  void Update() override;
};

// Moves the UI element's anchored position (with depth) by _vector per second.
class UIConstantMove : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UIConstantMove)
  platform::Vector3 _vector;

 protected:
  void Update() override;
};

// Gives the named state of the object's animation a fixed normalised speed.
class ConstantAnimationSpeed : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(ConstantAnimationSpeed)
  std::string _animationName;
  float _speed = 1.0f;
  platform::Ref<platform::Animation> _animation;

 protected:
  void Awake() override;
};

namespace Engine {

// Spins the object one full turn about the view axis per `duration` seconds, clockwise unless ccw.
class Rotation : public platform::Component, public TypedObject {
 public:
  ENGINE_TYPE_NAME(Rotation)
  bool ccw = false;
  int duration = 2;

 protected:
  void Awake() override;
};

// A local rotation drawn between from and to (Euler angles, each component on its own, ends included).
class RandomRotation : public platform::Component, public TypedObject {
 public:
  ENGINE_TYPE_NAME(RandomRotation)
  platform::Vector3 from;
  platform::Vector3 to;

 protected:
  void Awake() override;
};

// Starts its animator at a random point: a random speed for 0.1 s of game time, then speed 1.
class AnimatorFrameRandomizer : public platform::Component, public TypedObject {
 public:
  ENGINE_TYPE_NAME(AnimatorFrameRandomizer)
  platform::Ref<platform::Animator> animator;

 protected:
  void Awake() override;
  void Start() override;
};

// Activates one of allObjects at random, never the one chosen last time under the same stored key unless
// every draw gives it. Components sharing a key share that memory.
class RandomObjectEnabler : public platform::Component, public TypedObject {
 public:
  ENGINE_TYPE_NAME(RandomObjectEnabler)
  std::vector<platform::Ref<platform::GameObject>> allObjects;
  std::string choiceSaveName = "nonRepeatingRandChoice";
  int treshold = 100;
  // A whole number in 0..count-1; the platform's shared generator unless a test replaces it.
  std::function<int(int count)> draw = [](int count) { return platform::Random::Range(0, count); };

 protected:
  void Awake() override;
};

// Keeps its particles moving on unscaled time while the game's time scale is (nearly) 0.
class UnscaledTimeParticle : public platform::Component, public TypedObject {
 public:
  ENGINE_TYPE_NAME(UnscaledTimeParticle)
  platform::Ref<platform::ParticleSystem> particles;
  bool wasSimulated = false;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace Engine

// Raises onChange when the input field's text changes and onSubmit when its editing ends.
class InputRemoteAction : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(InputRemoteAction)
  std::string panelId;
  std::string buttonId;
  std::function<void()> onChange;
  std::function<void()> onSubmit;
  platform::Ref<platform::InputField> _input;

  // The field set in the scene, else the one on this object.
  platform::InputField* input();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::InputField> hooked_;
  int changeListener_ = 0;
  int endListener_ = 0;
};

// A button that makes its input field editable.
class EnableInput : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(EnableInput)
  platform::Ref<platform::InputField> _input;

  void OnButtonClick() override;
  std::string GetButtonId() override { return "EnableInput"; }
};

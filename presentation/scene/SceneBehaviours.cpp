/*
 * Gives scene objects their small effects in two patterns: some components do their work once in
 * Awake or Start, while others act in every Update, with movement scaled by the frame's time so
 * that the pace does not depend on the frame rate. Those that use an animation, animator, particle
 * system or input field test the reference first and stay idle without it.
 */
#include "presentation/scene/SceneBehaviours.h"

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/render/RectTransform.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/ui/TweenRotation.h"

void ConstantMove::Update() {
  transform()->SetPosition(transform()->position() + speed * platform::Time::deltaTime());
}

void ConstantRotation::Update() {
  transform()->Rotate(_speed * platform::Time::deltaTime(), platform::Space::Self);
}

void UIConstantMove::Update() {
  platform::RectTransform* rect = rectTransform();
  if (rect == nullptr) return;
  const platform::Vector3 step = _vector * platform::Time::deltaTime();
  const platform::Vector2 anchored = rect->anchoredPosition();
  rect->SetAnchoredPosition({anchored.x + step.x, anchored.y + step.y});
  // Read after the anchored position is set, so that writing it back keeps the new x and y and
  // changes the depth alone.
  platform::Vector3 local = rect->localPosition();
  local.z += step.z;
  rect->SetLocalPosition(local);
}

void ConstantAnimationSpeed::Awake() {
  if (_animation.get() == nullptr) _animation = GetComponent<platform::Animation>();
  platform::Animation* animation = _animation.get();
  if (animation == nullptr) return;
  if (platform::AnimationState* state = (*animation)[_animationName]) state->SetNormalizedSpeed(_speed);
}

namespace Engine {

void Rotation::Awake() {
  // Both ends, 180 and -180 degrees, are the same orientation, so the loop restarts without a
  // visible jump.
  const float start = ccw ? -180.0f : 180.0f;
  UITweener::Begin<TweenRotation>(gameObject(), static_cast<float>(duration), [start](TweenRotation& tween) {
    tween.from = {0.0f, 0.0f, start};
    tween.to = {0.0f, 0.0f, -start};
    tween.style = UITweener::Style::Loop;
  });
}

void RandomRotation::Awake() {
  transform()->SetLocalEulerAngles({platform::Random::Range(from.x, to.x), platform::Random::Range(from.y, to.y),
                                    platform::Random::Range(from.z, to.z)});
}

void AnimatorFrameRandomizer::Awake() {
  if (animator.get() == nullptr) animator = GetComponent<platform::Animator>();
}

namespace {

platform::Routine DisturbAnimator(platform::Ref<platform::Animator> animator) {
  // The whole-number draw gives 0 to 1999. A speed of 1500 held for about 0.1 s moves the
  // animation on by roughly 150 s of normal play.
  if (platform::Animator* a = animator.get()) a->speed = static_cast<float>(platform::Random::Range(0, 2000));
  co_await platform::WaitForSeconds(0.1);
  // Looked up again because the animator may have been destroyed during the wait.
  if (platform::Animator* a = animator.get()) a->speed = 1.0f;
}

}  // namespace

void AnimatorFrameRandomizer::Start() {
  if (!platform::Application::isPlaying() || animator.get() == nullptr) return;
  StartCoroutine(DisturbAnimator(animator));
}

void RandomObjectEnabler::Awake() {
  const int count = static_cast<int>(allObjects.size());
  if (count == 0) {
    platform::Log::Error("RandomObjectEnabler " + name() + ": nothing to choose from");
    return;
  }
  const int previous = platform::PlayerPrefs::GetInt(choiceSaveName, -1);
  int choice = draw(count);
  // -1 stands for no stored choice. A single object can only repeat, so it is not drawn again;
  // otherwise treshold bounds the redraws, and a repeat is accepted once they run out.
  if (previous != -1 && count >= 2) {
    for (int again = 0; choice == previous && again < treshold; ++again) choice = draw(count);
  }
  platform::PlayerPrefs::SetInt(choiceSaveName, choice);
  if (choice >= 0 && choice < count) {
    if (platform::GameObject* chosen = allObjects[choice].get()) chosen->SetActive(true);
  }
}

void UnscaledTimeParticle::Awake() {
  particles = GetComponent<platform::ParticleSystem>();
}

void UnscaledTimeParticle::Update() {
  platform::ParticleSystem* system = particles.get();
  if (system == nullptr) return;
  if (platform::Time::timeScale() < 0.01f) {
    system->Simulate(platform::Time::unscaledDeltaTime(), true, false);
    // Marks that the system was stepped by hand, so the first frame of normal time calls Play and
    // turns emission on once, not in every frame.
    wasSimulated = true;
  } else if (wasSimulated) {
    system->Play();
    system->emission.enabled = true;
    wasSimulated = false;
  }
}

}  // namespace Engine

platform::InputField* InputRemoteAction::input() {
  if (_input.get() == nullptr) _input = GetComponent<platform::InputField>();
  return _input.get();
}

void InputRemoteAction::Awake() {
  if (buttonId.empty()) platform::Log::Error("InputRemoteAction " + name() + ": no button id");
  platform::InputField* field = input();
  if (field == nullptr) return;
  // Remembers where the listeners went, so OnDestroy takes them off that field even if _input has
  // changed since. They capture this and must not outlive the component.
  hooked_ = field;
  changeListener_ = field->onValueChanged.AddListener([this](const std::string&) {
    if (onChange) onChange();
  });
  endListener_ = field->onEndEdit.AddListener([this](const std::string&) {
    if (onSubmit) onSubmit();
  });
}

void InputRemoteAction::OnDestroy() {
  if (platform::InputField* field = hooked_.get()) {
    field->onValueChanged.RemoveListener(changeListener_);
    field->onEndEdit.RemoveListener(endListener_);
  }
}

void EnableInput::OnButtonClick() {
  if (platform::InputField* field = _input.get()) field->readOnly = false;
}

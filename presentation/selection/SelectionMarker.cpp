/*
 * Drives selection visuals from per-frame state. The marker holds a current and a target progress:
 * opening and closing set the target, and Update walks the current value towards it, rescaling the
 * effect on the way. The puff is a one-shot copy placed at a point. The button effect attaches
 * itself under a button and fades in from transparent. The colour pulse records image colours
 * before it tints them, because every later restore, on stop or destruction, depends on that
 * record.
 */
#include "presentation/selection/SelectionMarker.h"

#include <algorithm>
#include <cmath>

#include "data/assets/SO_Database.h"
#include "data/assets/SO_Values.h"
#include "data/core/AppService.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Canvas.h"
#include "platform/render/Gradient.h"
#include "platform/render/RectTransform.h"
#include "presentation/selection/SelectionButtons.h"

using platform::Vector3;

// ---- SelectionMarker ----

void SelectionMarker::Awake() {
  SingletonBehaviour::Awake();
  // Equal values leave Update idle until Open raises the target.
  _progressTarget = 0.0f;
  _progressCurrent = 0.0f;
}

// The clamped progress goes through the curve and then the multiplier: with the default linear
// curve and multiplier 1, progress 0.5 gives a uniform scale of 0.5.
void SelectionMarker::SetProgressCurrent(float value) {
  _progressCurrent = std::clamp(value, Min, Max);
  if (platform::Transform* effect = _effect.get()) {
    effect->SetLocalScale(Vector3::one * (_animation.Evaluate(_progressCurrent) * _animationMultiplier));
  }
}

void SelectionMarker::Open(const Vector3& point, bool fresh) {
  transform()->SetPosition(point);
  _progressTarget = Max;
  // Without fresh, a marker that is still part grown carries on from its present size at the new
  // point.
  if (fresh) SetProgressCurrent(Min);
}

void SelectionMarker::Close(bool instant) {
  _progressTarget = Min;
  if (instant) SetProgressCurrent(Min);
}

void SelectionMarker::Update() {
  // The exact comparison is reliable because the min and max below land precisely on the target.
  // At speed 3 and frames of 0.1 s, progress runs 0.3, 0.6, 0.9 and then 1, not 1.2.
  if (_progressCurrent == _progressTarget) return;
  float step = platform::Time::deltaTime() * _speed;
  float next = _progressCurrent < _progressTarget ? std::min(_progressTarget, _progressCurrent + step)
                                                  : std::max(_progressTarget, _progressCurrent - step);
  SetProgressCurrent(next);
}

// ---- Selection_Puff ----

void Selection_Puff::Play(const Vector3& point) {
  if (!_template) return;
  platform::GameObject* copy = platform::Object::Instantiate(_template);
  if (copy == nullptr) return;
  copy->transform()->SetPosition(point);
  // Activated after it is placed, so a copy of an inactive template starts at the point.
  copy->SetActive(true);
}

// ---- SelectionButtonsEffectSelected ----

void SelectionButtonsEffectSelected::Awake() {
  BaseBehaviour::Awake();
  Clear();
}

void SelectionButtonsEffectSelected::OnDisable() {
  Clear();
  BaseBehaviour::OnDisable();
}

void SelectionButtonsEffectSelected::Clear() {
  _targetButton = nullptr;
  if (platform::CanvasGroup* group = _canvasGroup.get()) group->alpha = 0.0f;
}

void SelectionButtonsEffectSelected::SetTargetButton(SelectionButton* button) {
  // Resets the alpha as well, so a change of target fades in from nothing again.
  Clear();
  if (button != nullptr) {
    _targetButton = button;
    platform::RectTransform* own = rectTransform();
    if (own != nullptr) {
      own->SetParent(button->rectTransform(), false);
      own->SetAnchoredPosition({0.0f, 0.0f});
      own->SetLocalPosition({own->localPosition().x, own->localPosition().y, 0.0f});
      own->SetLocalScale(Vector3::zero);
      own->SetLocalRotation(platform::Quaternion::identity);
    }
  }
  if (gameObject()->activeSelf() != (button != nullptr)) gameObject()->SetActive(button != nullptr);
}

void SelectionButtonsEffectSelected::Update() {
  SelectionButton* button = _targetButton.get();
  if (button == nullptr) return;
  float dt = platform::Time::deltaTime();
  platform::Transform* t = button->transform();
  // The frame time is the blend factor, so each frame closes that share of the gap: 0.9 after a
  // 0.1 s frame becomes 0.91.
  t->SetLocalScale(Vector3::Lerp(t->localScale(), Vector3::one, dt));
  if (platform::CanvasGroup* group = _canvasGroup.get(); group != nullptr && group->alpha < 1.0f) {
    group->alpha = std::min(1.0f, group->alpha + dt);
  }
}

// ---- UiSelectColorPulse ----

UiSelectColorPulse* UiSelectColorPulse::Play(platform::GameObject* target) {
  if (target == nullptr) return nullptr;
  UiSelectColorPulse* pulse = target->GetComponent<UiSelectColorPulse>();
  bool added = pulse == nullptr;
  if (added) pulse = target->AddComponent<UiSelectColorPulse>();
  // A pulse that already holds a record keeps it, so images added since then are not picked up
  // here.
  if (added || pulse->data.empty()) pulse->Read();
  pulse->SetPercentage(0.0f);
  pulse->SetEnabled(true);
  return pulse;
}

void UiSelectColorPulse::Stop(platform::GameObject* target) {
  if (target == nullptr) return;
  if (UiSelectColorPulse* pulse = target->GetComponent<UiSelectColorPulse>()) {
    pulse->SetEnabled(false);
    // Rewinding paints the images with the gradient's start, so Revert has to come after it.
    pulse->SetPercentage(0.0f);
    pulse->Revert();
  }
}

void UiSelectColorPulse::Read() {
  // Restores the old record first; otherwise a tint still showing would be stored as an initial
  // colour.
  Revert();
  data.clear();
  for (platform::Image* image : gameObject()->GetComponentsInChildren<platform::Image>(true)) {
    data.push_back({platform::Ref<platform::Image>(image), image->color});
  }
}

void UiSelectColorPulse::Revert() {
  for (const Data& entry : data) {
    if (platform::Image* image = entry.image.get()) image->color = entry.initialColor;
  }
}

void UiSelectColorPulse::SetColor(const platform::Color& color) {
  for (const Data& entry : data) {
    if (platform::Image* image = entry.image.get()) image->color = color;
  }
}

void UiSelectColorPulse::SetInstanceMaterials() {
  if (data.empty()) Read();
}

void UiSelectColorPulse::SetPercentage(float value) {
  // Wraps into one cycle: 1.25 becomes 0.25. fmod keeps the sign, so -0.25 stays negative until
  // the next line makes it 0.75.
  _percentage = std::fmod(value, 1.0f);
  if (_percentage < 0.0f) _percentage += 1.0f;
  SO_Database* database = AppService::Database();
  if (database == nullptr || !database->selectionColorPulse()) return;
  SetColor(database->selectionColorPulse()->value().Evaluate(_percentage));
}

void UiSelectColorPulse::Update() {
  if (data.empty()) return;
  SO_Database* database = AppService::Database();
  // Without a speed value the pulse stands still at its present percentage.
  float speed = database != nullptr && database->selectionColorPulseSpeed() ? database->selectionColorPulseSpeed()->value()
                                                                             : 0.0f;
  SetPercentage(_percentage + platform::Time::deltaTime() * speed);
}

void UiSelectColorPulse::OnDestroy() { Revert(); }

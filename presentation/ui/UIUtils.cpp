/*
 * Gathers stateless helpers for scene objects, labels, time-outs, colours and the main camera.
 * Work that outlasts its call is held by something else: a time-out runs as a routine on its own
 * helper object, and a colour animation is bound to the renderer's object. Both keep Refs and test
 * them before use, because the scene may destroy those objects in the meantime. Bad arguments end
 * a call early, in several cases with a logged error.
 */
#include "presentation/ui/UIUtils.h"

#include <cmath>
#include <utility>

#include "foundation/core/Logger.h"
#include "data/core/Timers.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ValueAnimation.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"
#include "presentation/ui/UILocalize.h"

namespace Engine {

void UIUtils::DestroyChildren(platform::Transform* t) {
  if (t == nullptr) return;
  while (t->childCount() > 0) {
    platform::Transform* child = t->GetChild(0);
    if (platform::Application::isPlaying()) {
      // Destruction waits for the end of the frame: detach first so the loop sees the count drop.
      child->SetParent(nullptr);
      platform::Object::Destroy(child->gameObject());
    } else {
      // Takes effect at once, so the child count drops without detaching first.
      platform::Object::DestroyImmediate(child->gameObject());
    }
  }
}

bool UIUtils::IsTemplate(const platform::GameObject* object) {
  return object != nullptr && object->scene().name.empty();
}

bool UIUtils::IsObjectOnScene(const platform::GameObject* object) {
  return object != nullptr && (object->activeInHierarchy() || !object->scene().name.empty());
}

void UIUtils::Localize(platform::Transform* t, const std::string& key) {
  if (t == nullptr) return;
  auto* label = t->GetComponent<platform::Text>();
  if (label == nullptr) label = t->GetComponentInChildren<platform::Text>(false);
  if (label == nullptr) return;
  auto* localizer = label->GetComponent<UILocalize>();
  // Reuses a localiser already on the label, so localising again changes its key instead of
  // stacking a second component.
  if (localizer == nullptr) localizer = label->gameObject()->AddComponent<UILocalize>();
  localizer->key = key;
  // Shows the new key's text now rather than at the localiser's next refresh.
  localizer->OnLocalize();
}

void UIUtils::Localize(platform::Text* label, const std::string& key) {
  if (label == nullptr) {
    Logger::LogError("Label is null for translating to key: " + key);
    return;
  }
  Localize(label->transform(), key);
}

void UIUtils::SetTimeout(std::function<void()> callback, int32_t milliseconds, std::string_view name,
                         bool ignoreTimeScale, bool keep) {
  auto* object =
      platform::GameObject::Create("TimeoutCallback" + std::to_string(milliseconds) + std::string(name));
  auto* host = object->AddComponent<TimeoutObject>();
  // Has to come before the routine starts: with ignoreTimeScale and a delay of 0 the routine runs
  // to its end inside StartCoroutine and has already given up the helper.
  if (keep) platform::Object::DontDestroyOnLoad(object);
  // Converts to seconds in floating point, so 250 milliseconds become 0.25 rather than 0.
  host->StartCoroutine(TimeoutRoutine(static_cast<float>(milliseconds) / 1000.0f, std::move(callback),
                                      ignoreTimeScale, object));
}

platform::Routine UIUtils::TimeoutRoutine(float seconds, std::function<void()> callback, bool ignoreTimeScale,
                                          platform::Ref<platform::GameObject> helper) {
  if (!ignoreTimeScale) {
    co_await platform::WaitForSeconds(seconds);
  } else {
    // Fixes the end time once, so uneven frames do not add up to drift; the callback comes in the
    // first frame at or past it.
    const double end = platform::Time::realtimeSinceStartupAsDouble() + seconds;
    while (platform::Time::realtimeSinceStartupAsDouble() < end) co_await platform::NextFrame{};
  }
  // Destroy takes effect at the end of the frame, so this routine still reaches the callback below
  // although its host is going. Doing it first also cleans up the helper when the callback is
  // null.
  if (helper) platform::Object::Destroy(helper.get());
  if (!callback) {
    Logger::LogError("UIUtils.TimeoutRoutine: callback is null");
    co_return;
  }
  callback();
}

platform::Routine UIUtils::TimeoutRoutineWithProgress(float seconds, std::function<void(float)> progress,
                                                      std::function<void()> callback) {
  const RealTimer timer(seconds);
  while (true) {
    // Read before the progress report, so the callback cannot follow a report made before the
    // timer had ended. Should the time run out between the two calls, one more frame is reported
    // first.
    const bool ended = timer.IsEnded();
    if (progress) progress(timer.GetCompletePercent());
    if (ended) {
      if (callback) callback();
      co_return;
    }
    co_await platform::NextFrame{};
  }
}

bool UIUtils::IsIPhonePlayer() {
  return platform::Application::platform() == platform::RuntimePlatform::IPhonePlayer;
}

platform::Color UIUtils::SetColorAlpha(const platform::Color& color, int32_t alpha) {
  return {color.r, color.g, color.b, static_cast<float>(alpha)};
}

void UIUtils::AnimateColorTo(platform::SpriteRenderer* renderer, const platform::Color& target,
                             float seconds) {
  if (renderer == nullptr) {
    Logger::LogError("UIUtils.AnimateColorTo: renderer is null");
    return;
  }
  // Both lambdas hold this Ref and test it at each use, so a renderer destroyed during the
  // animation is skipped instead of dereferenced.
  platform::Ref<platform::SpriteRenderer> handle(renderer);
  platform::ValueAnimation::ColorTo(
      renderer->gameObject(), [handle] { return handle ? handle->color : platform::Color(); },
      [handle](const platform::Color& c) {
        if (handle) handle->color = c;
      },
      target, seconds);
}

float UIUtils::GetCameraHeight() {
  const platform::Camera* camera = platform::Camera::main();
  if (camera == nullptr) {
    Logger::LogError("UIUtils.GetCameraHeight: no main camera");
    return 0.0f;
  }
  // orthographicSize is half the visible height, so a size of 5 gives 10 world units.
  return camera->orthographicSize * 2.0f;
}

float UIUtils::GetCameraWidth() {
  const platform::Camera* camera = platform::Camera::main();
  if (camera == nullptr) {
    Logger::LogError("UIUtils.GetCameraWidth: no main camera");
    return 0.0f;
  }
  // The aspect is width over height: a height of 10 at 16:9 gives about 17.8. The null check above
  // lets the log name this method.
  return GetCameraHeight() * camera->aspect();
}

}  // namespace Engine

/*
 * Keeps one registered host in instance_, a static slot that both Awake and CreateInstance fill
 * and that every other path checks. Awake decides whether a component becomes the host, and
 * OnEnable and OnDisable then touch the logger's subscription for that host alone. Start sets the
 * baseline for the frame counter, which Update advances on each frame. StartRoutine can be called
 * without a host, since it makes one on demand.
 */
#include "foundation/core/CommonScript.h"

#include "foundation/core/DeviceUniqueIdentifier.h"
#include "foundation/core/GlobalSetup.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/Format.h"
#include "foundation/utils/Utils.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace Engine {

namespace {
constexpr int kDeviceFrameRate = 30;
constexpr int kEditorFrameRate = 60;
constexpr int kCounterFontSize = 40;

// The components on the object and below it, other than the transforms and the host itself.
int CountOtherComponents(const CommonScript& host) {
  // An object with just its transform and the host gives 0; a child carrying one more component
  // gives 1.
  int count = 0;
  for (auto* component : host.gameObject()->GetComponentsInChildren<platform::Component>(true)) {
    if (component != &host && dynamic_cast<platform::Transform*>(component) == nullptr) ++count;
  }
  return count;
}
}  // namespace

platform::RoutineHandle CommonScript::StartRoutine(platform::Routine routine) {
  if (!instance_) CreateInstance();
  // Creation may still leave no live host, so the slot is tested again before it is used.
  if (!instance_) return {};
  return instance_->StartCoroutine(std::move(routine));
}

bool CommonScript::CreateInstance() {
  if (instance_) return false;
  auto* holder = platform::GameObject::Create("CommonScript");
  platform::Object::DontDestroyOnLoad(holder);
  instance_ = holder->AddComponent<CommonScript>();
  return true;
}

void CommonScript::SetDeviceID() {
  GlobalSetup::deviceID = DeviceUniqueIdentifier::Get();
}

void CommonScript::Awake() {
  SetDeviceID();
  // Awake uses this answer twice: a shared object is not destroyed or made persistent, because
  // that would also affect its other components.
  const bool sharesObject = CountOtherComponents(*this) > 0;
  if (sharesObject) Logger::LogError("Please remove CommonScript from " + gameObject()->name());
  if (instance_ && instance_.get() != this) {
    if (sharesObject) {
      SetEnabled(false);
    } else {
      platform::Object::Destroy(this);
    }
    return;
  }
  instance_ = this;
  if (!sharesObject) platform::Object::DontDestroyOnLoad(gameObject());
  if (platform::Application::isEditor()) {
    platform::Application::SetVSyncCount(0);
    platform::Application::SetTargetFrameRate(kEditorFrameRate);
  } else {
    platform::Application::SetTargetFrameRate(kDeviceFrameRate);
  }
}

// Only the registered host owns the logger's subscription: a duplicate that is being removed must not
// take it away.
void CommonScript::OnEnable() {
  if (instance_.get() == this) Logger::RegisterCustomLogHandler();
}

void CommonScript::OnDisable() {
  if (instance_.get() == this) Logger::UnRegisterCustomLogHandler();
}

void CommonScript::Start() {
  // Counting starts from now; with 0 left here, the first interval would include all the time
  // since start-up.
  lastUpdate = platform::Time::realtimeSinceStartup();
  fps = -1.0f;
  frames = 0;
  style = platform::GUIStyle{};
  style.fontSize = kCounterFontSize;
}

void CommonScript::Update() {
  if (Utils::GetKeyDown(platform::KeyCode::Return, /*control=*/false, /*alt=*/true, /*shift=*/false)) {
    Utils::ToggleFullscreen();
  }
  ++frames;
  const float now = platform::Time::realtimeSinceStartup();
  const float elapsed = now - lastUpdate;
  // The rate is an average over slightly more than a second: 45 frames in 1.5 s give 30, shown as
  // "FPS: 30".
  if (elapsed > 1.0f) {
    fps = static_cast<float>(frames) / elapsed;
    stringFPS = Format("FPS: {0}", platform::Mathf::RoundToInt(fps));
    lastUpdate = now;
    frames = 0;
  }
}

}  // namespace Engine

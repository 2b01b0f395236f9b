#pragma once
// The persistent host component: sets the device id and the frame rate, counts frames per second, toggles
// full screen on Alt+Return, and runs routines for code that has no component of its own. One host exists:
// a second one removes itself (or, sharing its object with other components, disables itself). Standing
// alone on its object, the host survives scene loads. Main thread only.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/GUIStyle.h"

namespace Engine {

class CommonScript : public platform::Component {
 public:
  // The registered host; null when there is none (or it was destroyed).
  static CommonScript* instance() { return instance_.get(); }

  float fps = -1.0f;        // the last measured rate; -1 until the first measurement
  std::int32_t frames = 0;  // frames since the last measurement
  float lastUpdate = 0.0f;  // real time since start-up at the last measurement, seconds
  std::string stringFPS;    // "FPS: {0}" with the rounded rate
  platform::GUIStyle style;

  // Runs the routine on the host, creating one first when there is none; the handle is empty when the
  // host could not run it.
  static platform::RoutineHandle StartRoutine(platform::Routine routine);
  // Without a registered host: a new object "CommonScript" that survives scene loads, with the host on it;
  // answers true. Otherwise false.
  static bool CreateInstance();
  // Stores the device identifier in GlobalSetup::deviceID.
  static void SetDeviceID();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  static inline platform::Ref<CommonScript> instance_;
};

}  // namespace Engine

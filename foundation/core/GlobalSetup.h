#pragma once
// Process-wide run-time switches and values, read and written directly. Main thread, except
// encryptRequests, which the transport reads on every exchange (it changes once, while The builds its
// managers, before any request exists).

#include <optional>
#include <string>

namespace Engine {

struct GlobalSetup {
  GlobalSetup() = delete;

  static inline float defaultTimeScale = 1.0f;
  static inline bool alphaAnimations = true;
  // The device identifier, stored by CommonScript::SetDeviceID; none until then.
  static inline std::optional<std::string> deviceID;
  static inline bool cheats = false;
  // While on, the persistent host shows its frame-rate label; nothing sets it.
  static inline bool showFps = false;
  static inline bool developer = false;
  // On until the server manager is created, which switches it off for good.
  static inline bool encryptRequests = true;
};

}  // namespace Engine

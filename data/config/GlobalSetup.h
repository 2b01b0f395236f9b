#pragma once
// Process-wide run-time switches. Stand-in: only the request-encryption switch exists so far; the setup
// issue adds the other switches.

namespace Engine {

struct GlobalSetup {
  GlobalSetup() = delete;
  // On until the server manager is created, which switches it off (the transport reads it per exchange).
  static inline bool encryptRequests = true;
};

}  // namespace Engine

#pragma once
// What every phone service shares: one installed implementation per service, the desktop one until start-up
// or a test installs another, and completions that reach the main thread on a later frame whichever thread
// the service finishes on. Main thread, except OnMainThreadLater's wrapper, which any thread may call.

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/MainThread.h"

namespace platform {

template <class Service, class Desktop>
class ServiceSlot {
 public:
  static Service& Current() {
    auto& installed = Installed();
    if (!installed) installed = std::make_unique<Desktop>();
    return *installed;
  }
  // Null puts the desktop implementation back.
  static void Install(std::unique_ptr<Service> service) {
    Installed() = service ? std::move(service) : std::make_unique<Desktop>();
  }

 private:
  // Never destroyed: a service may still be asked while the process ends.
  static std::unique_ptr<Service>& Installed() {
    static auto* installed = new std::unique_ptr<Service>();
    return *installed;
  }
};

// Wraps a completion so that, called from any thread, it runs on the main thread in the next frame's queue
// (never inside the call that completes it), and only for its first call: a service that completes twice
// cannot answer one request twice.
template <class... Args>
std::function<void(Args...)> OnMainThreadLater(std::function<void(Args...)> done) {
  auto called = std::make_shared<std::atomic<bool>>(false);
  return [done = std::move(done), called](Args... args) {
    if (!done || called->exchange(true)) return;
    MainThread::Post([done, args...] { done(args...); });
  };
}

}  // namespace platform

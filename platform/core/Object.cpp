#include "platform/core/Object.h"

#include <atomic>
#include <utility>

#include "platform/core/Lifecycle.h"

namespace platform {
namespace {
std::atomic<int> gNextInstanceId{1};
}

Object::Object() : instanceId_(gNextInstanceId++) {}
Object::~Object() = default;

void Object::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  nameVersion_ = NextVersion();
}

void Object::Destroy(Object* object) {
  detail::Lifecycle::Destroy(object);
}
void Object::DestroyImmediate(Object* object) {
  detail::Lifecycle::DestroyImmediate(object);
}
void Object::DontDestroyOnLoad(Object* object) {
  detail::Lifecycle::DontDestroyOnLoad(object);
}

}  // namespace platform

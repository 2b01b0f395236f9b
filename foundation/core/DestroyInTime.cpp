#include "foundation/core/DestroyInTime.h"

#include "platform/core/GameObject.h"

namespace Engine {

namespace {
platform::Routine DestroyAfter(platform::GameObject* object, float delay) {
  co_await platform::WaitForSeconds(delay);
  // The routine stops with its host, so the object is still there when this runs.
  platform::Object::Destroy(object);
}
}  // namespace

void DestroyInTime::Start() {
  StartCoroutine(DestroyAfter(gameObject(), delay));
}

}  // namespace Engine

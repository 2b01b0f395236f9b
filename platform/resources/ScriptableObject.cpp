/*
 * Keeps weak references to the registered data assets in the order they were made, so the list
 * never keeps an asset alive, and prunes it each time the living ones are asked for.
 */
#include "platform/resources/ScriptableObject.h"

namespace platform {
namespace {

std::vector<std::weak_ptr<ScriptableObject>>& Assets() {
  static std::vector<std::weak_ptr<ScriptableObject>> assets;
  return assets;
}

}  // namespace

void ScriptableObject::Register(const std::shared_ptr<ScriptableObject>& asset) {
  Assets().push_back(asset);
}

std::vector<ScriptableObject*> ScriptableObject::Living() {
  auto& assets = Assets();
  std::erase_if(assets, [](const std::weak_ptr<ScriptableObject>& weak) {
    auto asset = weak.lock();
    // An asset marked destroyed goes even if someone still holds it.
    return asset == nullptr || asset->destroyed();
  });
  std::vector<ScriptableObject*> out;
  out.reserve(assets.size());
  // The raw pointers own nothing and last only as long as the assets' holders.
  for (const auto& weak : assets) out.push_back(weak.lock().get());
  return out;
}

}  // namespace platform

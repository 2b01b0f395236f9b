/*
 * Makes a separate run-time copy of a material and marks its name.
 */
#include "platform/render/Material.h"

namespace platform {

std::shared_ptr<Material> Material::Copy(const Material& source) {
  auto copy = std::make_shared<Material>(source);
  copy->SetName(source.name() + " (Instance)");
  return copy;
}

}  // namespace platform

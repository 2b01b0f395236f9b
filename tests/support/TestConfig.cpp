/*
 * Turns a missing project configuration into an exception with advice. The reference answers the
 * shared configuration itself, so changes a fixture makes through it are seen by later users of
 * The::config().
 */
#include "tests/support/TestConfig.h"

#include <stdexcept>
#include <string>

#include "data/config/ProjectConfig.h"
#include "foundation/core/The.h"
#include "platform/resources/Resources.h"

namespace testing_support {

Engine::ProjectConfig& RequireConfig() {
  Engine::ProjectConfig* config = The::config();
  if (config == nullptr) {
    throw std::runtime_error("no ProjectConfig in the assets folder " + platform::Resources::Root().string() +
                             ": set CLIENT_ASSETS to the source tree's assets folder");
  }
  return *config;
}

}  // namespace testing_support

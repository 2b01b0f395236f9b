#pragma once
// The project configuration, for fixtures that point the client at a local server through it.

namespace Engine {
class ProjectConfig;
}

namespace testing_support {

// The::config(), or a std::runtime_error that names the assets folder searched and how to point the tests at
// the right one, so a fixture fails with that message instead of crashing on a null configuration.
Engine::ProjectConfig& RequireConfig();

}  // namespace testing_support

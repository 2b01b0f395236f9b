#include "tutorials/Tutorial.h"

#include "platform/core/Application.h"

namespace Tutorials {

bool Tutorial::logTutorial() { return platform::Application::isEditor(); }

}  // namespace Tutorials

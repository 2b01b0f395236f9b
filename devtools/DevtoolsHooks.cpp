#include "devtools/DevtoolsHooks.h"

#include "devtools/DebugServerInitializer.h"
#include "presentation/views/View.h"

void InstallDevtoolsHooks() {
  // The city and world map views bring up the server when opened on their own in the editor.
  View::InitDebugServer = &DebugServerInitializer::Init;
}

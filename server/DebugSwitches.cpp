/*
 * Asks for the hub anew on each call, keeping no pointer between calls.
 */
#include "server/DebugSwitches.h"

#include "data/assets/SO_Debug.h"
#include "data/core/AppService.h"

const SO_Debug* DebugSwitches() {
  AppService* hub = AppService::Singleton();
  return hub != nullptr ? hub->_debug.get() : nullptr;
}

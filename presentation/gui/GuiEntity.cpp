/*
 * Builds the log lines of GUI entities and decides whether they are written. Info, Warning and
 * Error each test their own switch or the force flag, then pass the line to the engine log. The
 * switches are one set shared by all entities, starting from the package's constants and
 * replaceable at run time.
 */
#include "presentation/gui/GuiEntity.h"

#include "foundation/core/Logger.h"
#include "platform/Log.h"

namespace {

constexpr GuiEntity::LogSwitches kPackageSwitches{Engine::Package::LogGuiEntityInfos,
                                                  Engine::Package::LogGuiEntityWarnings,
                                                  Engine::Package::LogGuiEntityErrors};
// Changeable and without a lock, so reads and writes belong on the main thread.
GuiEntity::LogSwitches switches = kPackageSwitches;  // main thread

}  // namespace

std::string GuiEntity::ToString() const {
  std::string text(TypeName());
  text += '[';
  text += entityId;
  text += ']';
  return text;
}

// With prefix "> ", entity GuiPanel[reward] and message "empty", the line is ">
// <color=#000088>GuiPanel[reward]</color>: empty".
std::string GuiEntity::Line(std::string_view message, std::string_view prefix) const {
  std::string line(prefix);
  line += "<color=#000088>";
  line += ToString();
  line += "</color>: ";
  line += message;
  return line;
}

void GuiEntity::Info(std::string_view message, const platform::Object*, std::string_view prefix,
                     bool forceLogging) const {
  // The line is put together only when it will be written, so a disabled level skips that work;
  // the caller's own message is built either way.
  if (switches.infos || forceLogging) platform::Log::Info(Line(message, prefix));
}

void GuiEntity::Warning(std::string_view message, const platform::Object*, std::string_view prefix,
                        bool forceLogging) const {
  if (switches.warnings || forceLogging) platform::Log::Warning(Line(message, prefix));
}

void GuiEntity::Error(std::string_view message, const platform::Object*, std::string_view prefix,
                      bool forceLogging) const {
  if (switches.errors || forceLogging) platform::Log::Error(Line(message, prefix));
}

GuiEntity::LogSwitches GuiEntity::logSwitches() {
  return switches;
}
void GuiEntity::SetLogSwitchesForTesting(LogSwitches value) {
  switches = value;
}
// The switches outlive a single test, so a test that changes them has to call this or the next one
// inherits its setting.
void GuiEntity::ResetLogSwitchesForTesting() {
  switches = kPackageSwitches;
}

#pragma once
// The settings panel built in code (its language buttons come from the template "SettingsLanguageButton"),
// and the button that opens it.

#include "platform/math/Vector2.h"

namespace platform {
class Transform;
}  // namespace platform
class UI_Panel_Settings;

void RegisterSettingsPanelTemplates();
// The panel under the parent, closed; with a button that opens it (a group toggle), anchored at the corner of
// the parent (fractions, as 1,0 for the bottom right) at the offset from there.
UI_Panel_Settings* BuildSettingsPanel(platform::Transform* parent, platform::Vector2 corner, platform::Vector2 offset);

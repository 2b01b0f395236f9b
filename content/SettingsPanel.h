#pragma once
// The settings panel built in code (its language buttons come from the template "SettingsLanguageButton"),
// and the button that opens it.

namespace platform {
class Transform;
}  // namespace platform
class UI_Panel_Settings;

void RegisterSettingsPanelTemplates();
// The panel under the parent, closed; with a button at `at` that opens it (a group toggle).
UI_Panel_Settings* BuildSettingsPanel(platform::Transform* parent, float buttonX, float buttonY);

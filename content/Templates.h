#pragma once
// The object templates the asset tables name, registered under those names: what the editor's prefabs
// were. Each builds a fresh object tree whose root carries the component its asset table hands out. Run
// once at start-up, before the asset database is used (registering again replaces the same builders).

void RegisterContentTemplates();

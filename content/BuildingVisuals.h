#pragma once
// The building visuals' templates: the progress bar, the construction scaffolds by footprint, the
// level-up column and the craft-order markers.

void RegisterBuildingVisualTemplates();

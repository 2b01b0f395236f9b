#pragma once
// The city: the "City" scene (camera, grid, surroundings, combat, the screen's canvases and hint line), the
// cell template, and the looks of buildings, obstacles and the pieces between obstacles, as coloured meshes.

void RegisterCityTemplates();
void RegisterCityScene();

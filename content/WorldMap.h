#pragma once
// The "WorldMap" scene and the template of its map segments.

void RegisterWorldMapContent();

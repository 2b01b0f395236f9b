#pragma once
// The world map's type-key decoders: its task kinds (TaskWorldMapView, the answer of the map requests,
// TaskWorldMapMoveTo, TaskShowActions).

void RegisterWorldMapDecoders();

#pragma once
// The city's part of the application hub's frame: the looks of the city cells, on the run-time copies of the
// database's cell materials that every cell shares. The hex, fog and terraform opacities (kept on the hub)
// move toward 1 or 0 at their speeds (per second), as the current city grid's cell mode and fog ask (all
// toward 0 with no city view); the terraform stripes scroll; and while a city view is current every cell
// shows its terraform overlay until the terraform opacity is back at 0. Set as the hub's frame part at
// start-up.

class AppService;

void UpdateCityCellLooks(AppService& hub);

#pragma once
// The city screen's own objects: the floating effect of collected resources.

// "CollectResourceRenderer": a world-space amount and icon over a burst of particles.
void RegisterCollectResourceTemplate();

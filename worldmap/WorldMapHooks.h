#pragma once
// What this layer sets into the layers below it at start-up, so that their code can reach it without
// including it (see docs/ARCHITECTURE.md, "Layers"). Run once from ComposeClient(), before the first frame.

void InstallWorldMapHooks();

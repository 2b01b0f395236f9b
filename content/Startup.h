#pragma once
// What the engine's editor would have set up before the first frame: the decoders, the templates, the
// scenes and the persistent application hub with its asset tables. Called once by the client at start-up.

void RegisterContentScenes();
void StartClient();

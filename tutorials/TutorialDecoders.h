#pragma once
// The tutorial engine's type-key decoders: its task kinds.

void RegisterTutorialDecoders();

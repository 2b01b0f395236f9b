#pragma once
// The game data's type-key decoders: the model ids and the server models.

void RegisterGameDataDecoders();

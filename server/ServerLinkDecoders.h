#pragma once
// The server link's and task engine's type-key decoders: "Error" (ErrorException), the task kinds,
// TaskContainerModel, PingRequest, SetupRequest.

void RegisterServerLinkDecoders();

#pragma once
// The social features' type-key decoders: the chat's message and report tasks.

void RegisterSocialDecoders();

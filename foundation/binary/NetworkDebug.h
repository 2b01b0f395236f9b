#pragma once
// The network-receive debug switch as the binary reader sees it (log "Received: " and the decoded text of
// every message). A stand-in until the developer-switch asset is reachable from here; off by default.

namespace Engine::NetworkDebug {
bool Receive();
void SetReceive(bool on);
}  // namespace Engine::NetworkDebug

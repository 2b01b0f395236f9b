#pragma once
// The network-receive debug switch as the binary reader sees it (log "Received: " and the decoded text of
// every message). The application hub publishes its developer switch here when it starts; off until then.

namespace Engine::NetworkDebug {
bool Receive();
void SetReceive(bool on);
}  // namespace Engine::NetworkDebug

#pragma once
// One game server of the server list: its lobby address (the prefix of every request path) and its web
// socket address.

#include <string>

namespace Player {

class ServerInfo {
 public:
  ServerInfo(std::string ip, std::string webSockIp) : Ip(std::move(ip)), WebSockIp(std::move(webSockIp)) {}

  std::string Ip;
  std::string WebSockIp;
};

}  // namespace Player

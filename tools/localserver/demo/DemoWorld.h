#pragma once
// The demo world: the local server's answers for a client that starts, selects this server, sets up, logs
// in and holds a session. Loaded from a folder of answer files:
//   "<path>.json"      answers the path with the JSON text; "{port}" and "{socketPort}" name the running
//                      server's ports, and "{query:NAME}" takes the request's query value NAME (JSON-escaped),
//                      so the login answer names the player after the nickname it was given; "{{nowMs+N}}"
//                      (also "{{nowMs}}", "{{nowMs-N}}") is the UTC time in milliseconds when the answer is
//                      served, plus N;
//   "<path>.bin.json"  answers the path in the binary format: the JSON tree is encoded against schemas
//                      inferred from all such files, and those schemas are put first into the setup answer
//                      ("rest/setup.json", a TaskSequence) as a TaskUpdateSchemas task; its "{{nowMs+N}}"
//                      placeholders (written where a number stands) are filled and encoded when served;
//   "<path>.bin"       answers the path with the bytes as they are, in the binary format;
//   "<path>.png"       answers "<path>.png" with the image, as "image/png".
// "rest/map" is answered from each request's body (DemoWorldMap.h).
// The web socket is an endpoint of its own on another free port, named by the server list.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/localserver/LocalServer.h"
#include "tools/localserver/WebSocketEndpoint.h"

namespace localserver {

class DemoWorld {
 public:
  DemoWorld();
  ~DemoWorld();
  DemoWorld(const DemoWorld&) = delete;
  DemoWorld& operator=(const DemoWorld&) = delete;

  // Scripts the started server with the folder's answers; answers the number of files loaded. A file that
  // cannot be read or encoded throws std::runtime_error naming it.
  int Load(LocalServer& server, const std::filesystem::path& folder);

  WebSocketEndpoint& socket() { return *socket_; }

 private:
  std::unique_ptr<WebSocketEndpoint> socket_;
};

}  // namespace localserver

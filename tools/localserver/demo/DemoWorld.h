#pragma once
// The demo world: the local server's answers for a client that starts, selects this server, sets up, logs
// in and holds a session. Loaded from a folder of answer files:
//   "<path>.json"      answers the path with the JSON text; "{port}" and "{socketPort}" name the running
//                      server's ports, and "{query:NAME}" takes the request's query value NAME (JSON-escaped;
//                      without one, the last value of NAME an earlier request sent), so the login answer and
//                      later answers name the player after the nickname the login gave; "{body:KEY}"
//                      takes the JSON text of the request body's value KEY ("null" without one); "{{nowMs+N}}"
//                      (also "{{nowMs}}", "{{nowMs-N}}") is the UTC time in milliseconds when the answer is
//                      served, plus N;
//   "<path>.bin.json"  answers the path in the binary format: the JSON tree is encoded against schemas
//                      inferred from all such files, and those schemas are put first into the setup answer
//                      ("rest/setup.json", a TaskSequence) as a TaskUpdateSchemas task; its "{{nowMs+N}}"
//                      placeholders (written where a number stands) are filled and encoded when served;
//   "<path>.bin"       answers the path with the bytes as they are, in the binary format;
//   "push/<seconds>-<name>.json"  a task tree pushed over the web socket, encoded in the binary format with
//                      the same schemas; StartPushing sends these by their delays (one delay in name order),
//                      each that many seconds after the socket's first text (the client's login frame); their
//                      "{{nowMs+N}}" placeholders are filled when the world is loaded. Tests push them by hand;
//   "<path>/<value>.json" answers a path that is chosen by a body value ("rest/ui/jobClick" by its "jobId",
//                      "rest/ui/buttonClick" by its "buttonId", "rest/ui/panelSubmit" by its "popupId",
//                      "rest/city/view" by the "id" of its "cityId", "rest/army/order" by its "jobId") when the
//                      request's body carries that value, else "<path>.json" (or the path's binary answer) does;
//   "<name>.<n>.json"  answers the n-th request (1, 2, ...) that <name> would answer, so a repeat can be
//                      refused; without one for that n, "<name>.json" answers;
//   "<path>.png"       answers "<path>.png" with the image, as "image/png".
// "rest/map" is answered from each request's body (DemoWorldMap.h), "rest/chat/addText" too (DemoWorldChat.h).
// The web socket is an endpoint of its own on another free port, named by the server list.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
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

  // The first-login switch, read by Load: the first "rest/city/view" of a run ("rest/city/view.1") is the city
  // with the welcome popup of its "after" tasks replaced by the first-login tutorial ("first-login.json"
  // beside the answer folder); later ones keep the popup. Binary answers with a numbered repeat
  // ("<name>.<n>") are chosen by repeat as text answers are.
  bool firstLogin = false;

  // A frame to push: its file name, its delay after the login frame, and its binary message.
  struct PushedFrame {
    std::string name;
    double seconds = 0;
    std::vector<std::uint8_t> bytes;
  };
  // By delay; pushes of one delay in name order.
  const std::vector<PushedFrame>& pushes() const { return pushes_; }
  // Sends the pushes on a thread of its own, once, after the first login frame; stops with the world.
  void StartPushing();

  // The answer text with "{{nowMs}}", "{{nowMs+N}}" and "{{nowMs-N}}" as the decimal number nowMs (+ or - N);
  // a placeholder that does not read as one is left as it is. Tests read answer files through it.
  static std::string FillTimes(std::string text, std::int64_t nowMs);

 private:
  std::unique_ptr<WebSocketEndpoint> socket_;
  std::vector<PushedFrame> pushes_;
  std::jthread pusher_;
};

}  // namespace localserver

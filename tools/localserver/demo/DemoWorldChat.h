#pragma once
// The demo world's chat: "rest/chat/addText" is answered from the request body with the line the player
// sent, as the server files it: a TaskChatMessage of type "PLAYER" in the chat the body names, with a new
// message id, the time it was served and the demo world's name for the player who writes.

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/localserver/LocalServer.h"

namespace localserver {

class DemoWorldChat {
 public:
  static constexpr const char* kAuthor = "You";
  static constexpr std::int64_t kAuthorId = 1;

  // The answer to one body ({"chatId": id, "message": text}); a body that does not read answers an empty
  // TaskSequence.
  static std::string Answer(std::string_view requestBody, std::int64_t messageId, std::int64_t nowMs);
  // Scripts "rest/chat/addText" on the server; message ids count up from 1000.
  static void Script(LocalServer& server);
};

}  // namespace localserver

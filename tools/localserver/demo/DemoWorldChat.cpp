/*
 * Echoes a chat line back as a server message. Script passes each request body to Answer with the
 * clock time and the next number of a counter; Answer keeps no state of its own.
 */
#include "tools/localserver/demo/DemoWorldChat.h"

#include <atomic>
#include <chrono>
#include <memory>

#include "foundation/json/JsonValue.h"

namespace localserver {

std::string DemoWorldChat::Answer(std::string_view requestBody, std::int64_t messageId, std::int64_t nowMs) {
  auto request = Engine::JsonObject::Parse(std::string(requestBody));
  auto answer = Engine::JsonObject::Make();
  // Chat id 0 counts as no chat and gets the same empty sequence as a body that does not parse.
  if (!request || request->GetLong("chatId") == 0) {
    answer->Add("_t", "TaskSequence");
    answer->Add("tasks", Engine::JsonArray::Make());
    return answer->ToString();
  }
  auto authorId = Engine::JsonObject::Make();
  authorId->Add("_t", "PlayerModelId");
  authorId->Add("id", kAuthorId);
  auto author = Engine::JsonObject::Make();
  author->Add("_t", "PlayerModel");
  author->Add("name", kAuthor);
  author->Add("modelId", authorId);
  answer->Add("_t", "TaskChatMessage");
  answer->Add("type", "PLAYER");
  answer->Add("date", nowMs);
  // The text goes back as it came: the client shows it as typed.
  answer->Add("msg", request->GetString("message"));
  answer->Add("author", author);
  answer->Add("id", messageId);
  answer->Add("chatId", request->GetLong("chatId"));
  return answer->ToString();
}

void DemoWorldChat::Script(LocalServer& server) {
  // The handler outlives this call, so it shares ownership of the counter; each call of Script
  // starts a new one.
  auto nextId = std::make_shared<std::atomic<std::int64_t>>(1000);
  server.Respond("/rest/chat/addText", [nextId](const RecordedRequest& request) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The number is taken before the body is read, so a refused body uses one up too.
    return ScriptedAnswer::Json(Answer(request.BodyText(), (*nextId)++, now));
  });
}

}  // namespace localserver

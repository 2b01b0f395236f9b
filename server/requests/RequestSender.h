#pragma once
// The one path by which requests leave the client, and the keeper of the session id. Stand-in: the session
// id only; the request sender issue adds sending, the session cookie on requests and the answer handling.

#include <optional>
#include <string>

class RequestSender {
 public:
  RequestSender() = delete;

  // Stores the id. The first id (none held before, or an empty one) is logged and would log the web socket
  // in; a later id replaces the held one without that. The id is a credential: logs show only its start.
  static void SetSession(std::optional<std::string> aSessionId);
  static const std::optional<std::string>& sessionId();

  // The id as logs show it: its first four characters followed by "***" ("***" alone for short ids).
  static std::string Redacted(const std::optional<std::string>& id);

  // Tests only: back to the state without a session.
  static void ResetForTesting();
};

/*
 * Holds the messages with fixed paths for the player and the developer reports, and one request
 * whose path is chosen at run time. The fixed ones pass themselves to PlayerRequest as its
 * template argument, list their members in WIRE_FIELDS and name a constant path. Their
 * descriptions differ in how much they show: some quote an id or the texts, others give little
 * more than a name. RequestToUrl stands apart: it derives from RequestWithTaskResponse directly,
 * lists no fields and keeps the path it is given.
 */
#pragma once
// The requests about the player (profile, leader, mailbox, status, language, push token, chat) and the
// developer reports, with the general request to a given path.

#include <cstdint>
#include <string>
#include <utility>

#include "server/requests/PlayerRequest.h"

// "rest/chat/addText".
class ChatMessageRequest : public PlayerRequest<ChatMessageRequest> {
 public:
  ENGINE_TYPE_NAME(ChatMessageRequest)

  std::int64_t chatId = 0;
  Wire::Text message;
  WIRE_FIELDS(ChatMessageRequest, chatId, message)

  ChatMessageRequest() = default;
  ChatMessageRequest(std::int64_t chatId, Wire::Text message) : chatId(chatId), message(std::move(message)) {}

  std::string url() const override { return "rest/chat/addText"; }
  // The class name alone: neither the chat number nor the message text appears in the description.
  std::string GetStringDescription() const override { return std::string(TypeName()); }
};

// "rest/commander/getAnalyticsEvents".
class GetAnalyticsRequest : public PlayerRequest<GetAnalyticsRequest> {
 public:
  // There is nothing to fill in: the path alone says what is asked.
  ENGINE_TYPE_NAME(GetAnalyticsRequest)
  WIRE_FIELDS(GetAnalyticsRequest)

  std::string url() const override { return "rest/commander/getAnalyticsEvents"; }
  std::string GetStringDescription() const override { return std::string(TypeName()); }
};

// "rest/commander/leader".
class LeaderRequest : public PlayerRequest<LeaderRequest> {
 public:
  ENGINE_TYPE_NAME(LeaderRequest)

  std::int64_t id = 0;
  // A default-made request carries the id 0, so the sender has to set a real one.
  WIRE_FIELDS(LeaderRequest, id)

  LeaderRequest() = default;
  explicit LeaderRequest(std::int64_t id) : id(id) {}

  std::string url() const override { return "rest/commander/leader"; }
  // For id 42 the text is "LeaderRequest[42]".
  std::string GetStringDescription() const override { return "LeaderRequest[" + std::to_string(id) + "]"; }
};

// "rest/commander/profile".
class ProfileRequest : public PlayerRequest<ProfileRequest> {
 public:
  ENGINE_TYPE_NAME(ProfileRequest)

  std::int64_t id = 0;
  // The same 64-bit id field as in LeaderRequest; the path decides between leader and profile.
  WIRE_FIELDS(ProfileRequest, id)

  ProfileRequest() = default;
  explicit ProfileRequest(std::int64_t id) : id(id) {}

  std::string url() const override { return "rest/commander/profile"; }
  std::string GetStringDescription() const override { return "ProfileRequest[" + std::to_string(id) + "]"; }
};

// "rest/commander/openMailbox".
class RequestOpenMailbox : public PlayerRequest<RequestOpenMailbox> {
 public:
  ENGINE_TYPE_NAME(RequestOpenMailbox)
  WIRE_FIELDS(RequestOpenMailbox)

  std::string url() const override { return "rest/commander/openMailbox"; }
  // Ends in ": " with nothing after it, as this request has no field to append.
  std::string GetStringDescription() const override { return std::string(TypeName()) + ": "; }
};

// "rest/commander/stateSelected": a player status chosen.
class RequestPlayerStatusActivation : public PlayerRequest<RequestPlayerStatusActivation> {
 public:
  ENGINE_TYPE_NAME(RequestPlayerStatusActivation)

  Wire::Text id;
  // A text id, unlike the 64-bit numbers of the leader and profile requests.
  WIRE_FIELDS(RequestPlayerStatusActivation, id)

  RequestPlayerStatusActivation() = default;
  explicit RequestPlayerStatusActivation(Wire::Text id) : id(std::move(id)) {}

  std::string url() const override { return "rest/commander/stateSelected"; }
  // Written as class name, colon and id, without the brackets that the leader and profile requests
  // use.
  std::string GetStringDescription() const override { return std::string(TypeName()) + ": " + RequestText::Of(id); }
};

// "rest/commander/selectLanguage".
class RequestSelectLanguage : public PlayerRequest<RequestSelectLanguage> {
 public:
  ENGINE_TYPE_NAME(RequestSelectLanguage)

  Wire::Text language;
  WIRE_FIELDS(RequestSelectLanguage, language)

  RequestSelectLanguage() = default;
  explicit RequestSelectLanguage(Wire::Text language) : language(std::move(language)) {}

  std::string url() const override { return "rest/commander/selectLanguage"; }
  // Differs from the class name, so a search for RequestSelectLanguage does not find this
  // description in written text.
  std::string GetStringDescription() const override { return "SelectLanguageRequest"; }
};

// "rest/commander/saveNotificationToken": the device's push token.
class SaveNotificationTokenRequest : public PlayerRequest<SaveNotificationTokenRequest> {
 public:
  ENGINE_TYPE_NAME(SaveNotificationTokenRequest)

  Wire::Text token;
  WIRE_FIELDS(SaveNotificationTokenRequest, token)

  SaveNotificationTokenRequest() = default;
  explicit SaveNotificationTokenRequest(Wire::Text token) : token(std::move(token)) {}

  std::string url() const override { return "rest/commander/saveNotificationToken"; }
  // The push token is kept out of the text, so it does not spread to wherever descriptions are
  // written.
  std::string GetStringDescription() const override { return std::string(TypeName()); }
};

// "rest/dev/error": an inconsistency the client met, for the developers.
class DevErrorRequest : public PlayerRequest<DevErrorRequest> {
 public:
  ENGINE_TYPE_NAME(DevErrorRequest)

  Wire::Text context;
  Wire::Text msg;
  WIRE_FIELDS(DevErrorRequest, context, msg)

  DevErrorRequest() = default;
  // Both parameters have the same type, so swapped arguments still compile: the context comes
  // first, the message second.
  DevErrorRequest(Wire::Text context, Wire::Text msg) : context(std::move(context)), msg(std::move(msg)) {}

  std::string url() const override { return "rest/dev/error"; }
  std::string GetStringDescription() const override {
    return "DevErrorRequest[" + RequestText::Of(context) + "," + RequestText::Of(msg) + "]";
  }
};

// "rest/dev/unknownTranslation": a translation key the table lacks.
class UnknownTranslationRequest : public PlayerRequest<UnknownTranslationRequest> {
 public:
  ENGINE_TYPE_NAME(UnknownTranslationRequest)

  Wire::Text key;
  Wire::Text lang;
  WIRE_FIELDS(UnknownTranslationRequest, key, lang)

  UnknownTranslationRequest() = default;
  // Again two texts of one type: the key comes first, the language second.
  UnknownTranslationRequest(Wire::Text key, Wire::Text lang) : key(std::move(key)), lang(std::move(lang)) {}

  std::string url() const override { return "rest/dev/unknownTranslation"; }
  // Shows neither the key nor the language; those are in the fields.
  std::string GetStringDescription() const override { return std::string(TypeName()); }
};

// A request to a path given by its sender, with the empty body "{}".
class RequestToUrl : public RequestWithTaskResponse {
 public:
  // Has no default constructor, unlike the requests above, so a path has to be passed when it is
  // made.
  ENGINE_TYPE_NAME(RequestToUrl)

  explicit RequestToUrl(std::string url) : url_(std::move(url)) {}

  // Returned as given, including any query the sender has put into it.
  std::string url() const override { return url_; }
  // Empty, so text built on the description says nothing about the target; url() has it.
  std::string GetStringDescription() const override { return std::string(); }

 private:
  // Set by the constructor and not changed afterwards.
  std::string url_;
};

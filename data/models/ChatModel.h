#pragma once
// Stand-in for the server model of one chat channel: the chat model issue gives it its fields, its
// equality and its message list.

#include "data/models/ServerModel.h"

class ChatModel : public ServerModelOf<ChatModel> {
 public:
  ENGINE_TYPE_NAME(ChatModel)
  WIRE_FIELDS_OF(ChatModel, ServerModel)
};

#include <algorithm>

#include "platform/core/GameObject.h"

namespace platform {

namespace {
int gNextMessageHandlerId = 1;
}  // namespace

int GameObject::AddMessageHandler(std::string name, Component* owner, MessageHandler handler) {
  const int id = gNextMessageHandlerId++;
  messageReceivers_.push_back({id, std::move(name), owner != nullptr, Ref<Component>(owner), std::move(handler)});
  return id;
}

void GameObject::RemoveMessageHandler(int id) {
  std::erase_if(messageReceivers_, [id](const MessageReceiver& r) { return r.id == id; });
}

bool GameObject::SendMessage(std::string_view name, const std::any& argument) {
  if (!activeInHierarchy_ || destroyed()) return false;
  std::erase_if(messageReceivers_, [](const MessageReceiver& r) { return r.owned && !r.owner; });
  // A handler may add or remove handlers, or destroy the object: run over a copy of the matching ones.
  std::vector<MessageReceiver> matching;
  for (const auto& r : messageReceivers_)
    if (r.name == name && r.handler) matching.push_back(r);
  const auto keepAlive = shared_from_this();  // a handler may destroy the object at once
  bool received = false;
  for (const auto& r : matching) {
    if (r.owned && !r.owner) continue;
    const bool stillRegistered = std::any_of(messageReceivers_.begin(), messageReceivers_.end(),
                                             [&r](const MessageReceiver& kept) { return kept.id == r.id; });
    if (!stillRegistered) continue;  // removed by an earlier handler of this message
    r.handler(argument);
    received = true;
  }
  return received;
}

}  // namespace platform

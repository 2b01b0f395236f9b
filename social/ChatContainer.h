#pragma once
// The chat window: one tab per chat channel the server registered, the selected channel's lines as a list
// of views, an input line that sends a text to the selected channel, and the tactics panel for a city's
// battle channel. Lines arrive only through the chat channels of the event hub: sending adds nothing
// locally, the line appears when the server's answer or a push files it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventListener.h"
#include "data/models/ChatModel.h"
#include "data/models/IChatMessage.h"
#include "foundation/core/BaseBehaviour.h"
#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Template.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "presentation/widgets/UITabs.h"

class CombatPanelContainer;
class IChatMessageView;
class UIRepositioner;

using ChatModelPtr = std::shared_ptr<ChatModel>;

class UIDynamicTabsButtonForChat : public UIDynamicTabsButton<ChatModelPtr> {
 public:
  ENGINE_TYPE_NAME(UIDynamicTabsButtonForChat)
};

class UIDynamicTabsForChat : public UIDynamicTabs<ChatModelPtr, UIDynamicTabsButtonForChat> {
 public:
  ENGINE_TYPE_NAME(UIDynamicTabsForChat)
};

// Which view template shows which kind of line.
struct ChatMessageRecord {
  ChatMessageKind chatMessageKind = ChatMessageKind::Text;
  platform::Template template_;
};

class ChatMessageContainer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ChatMessageContainer)

  platform::Ref<platform::RectTransform> _scrollContent;
  platform::Ref<platform::InputField> _input;
  platform::Ref<platform::Button> _buttonSubmit;
  std::vector<ChatMessageRecord> _chatMessageTemplates;
  bool _isOpened = false;
  // The sliding panel whose open state the container follows; by default the nearest one above it.
  platform::Ref<UIRepositioner> _repositioner;

  std::int64_t SelectedChatId() const;
  // Rebuilds the list from the chat's stored lines, in order.
  void SelectChat(const ChatModelPtr& model);
  void OnChatMessageAdd(const ChatModelPtr& chat, const std::shared_ptr<IChatMessage>& message);
  void OnChatMessageChange(const ChatModelPtr& chat, const std::shared_ptr<IChatMessage>& message);
  // Sends the trimmed input to the selected chat (nothing for blanks), clears the input, and keeps the
  // submit button disabled until the answer has been handled.
  void OnButtonCreateMessage();
  void ActivateInputField();
  // A view of the first record of that kind with a template; null when none fits.
  IChatMessageView* CreateChatMessageView(ChatMessageKind kind);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnReposition(bool isOpen) { _isOpened = isOpen; }

  platform::Ref<platform::Button> hookedSubmit_;
  int submitListener_ = 0;
  platform::Ref<UIRepositioner> hookedRepositioner_;
  Subscription repositionSubscription_;
  Subscription addSubscription_;
  Subscription changeSubscription_;
};

class ChatContainer : public SingletonBehaviour<ChatContainer> {
 public:
  ENGINE_TYPE_NAME(ChatContainer)

  platform::Ref<UIDynamicTabsForChat> uiTabs;
  platform::Ref<ChatMessageContainer> uiChat;
  platform::Ref<CombatPanelContainer> uiCombatPanelContainer;

  // The chat id of the selected tab's channel; 0 when no tab is selected.
  std::int64_t SelectedChatId() const;
  void SelectChat(const ChatModelPtr& model);
  void ClearTabs();
  // A tab for a channel whose chat id has none yet (the first one is selected); a known chat id keeps its
  // tab and title.
  void OnChatModelAppeared(const ChatModelPtr& model);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Subscription appeared_;
  Subscription changed_;
  bool subscribed_ = false;
};

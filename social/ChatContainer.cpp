/*
 * Keeps the chat window in step with the registered channels and shows the lines of the selected
 * one. ChatContainer makes a tab for a channel that appears or changes and, when a tab is chosen,
 * hands its channel to ChatMessageContainer, which rebuilds its list. Lines that arrive later come
 * through the event manager and pass a filter on the selected chat id, which is read from the tabs
 * each time instead of being stored twice. Sending goes the other way: the input text becomes a
 * server request and no view is made for it here.
 */
#include "social/ChatContainer.h"

#include <string>

#include "data/events/EventManager.h"
#include "data/models/ModelManager.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "presentation/ui/UIUtils.h"
#include "platform/Text.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/LayoutGroup.h"
#include "presentation/ui/UIRepositioner.h"
#include "server/ServerManager.h"
#include "server/requests/CommanderRequests.h"
#include "social/ChatViews.h"
#include "social/CombatPanel.h"

namespace {

using ChatEvents = EventManager::ServerModelEvent<ChatModel>;

// The channel registered now under the model's id: a re-sent channel replaces the object a tab was made
// with, and the registered one holds the history.
ChatModelPtr Current(const ChatModelPtr& model) {
  // A model without an id cannot be looked up and comes back as it is. One that is not registered
  // does too, so the result is null only for a null argument.
  if (!model || !model->modelId) return model;
  auto registered = The::modelManager().Get<ChatModel>(model->modelId);
  return registered ? registered : model;
}

}  // namespace

// Gives 0 when no window exists, the same value as for no selected tab, so callers need a single
// test for both.
std::int64_t ChatMessageContainer::SelectedChatId() const {
  ChatContainer* window = ChatContainer::Exists() ? ChatContainer::Singleton() : nullptr;
  return window != nullptr ? window->SelectedChatId() : 0;
}

void ChatMessageContainer::Awake() {
  BaseBehaviour::Awake();
  // Children already placed in the content go first, so the list starts with none but the views
  // made from messages.
  Engine::UIUtils::DestroyChildren(_scrollContent.get());
  if (platform::Button* submit = _buttonSubmit.get()) {
    // The hooked button is remembered apart from the public field, so OnDestroy takes the listener
    // off the same button even if the field has been changed since.
    hookedSubmit_ = submit;
    submitListener_ = submit->onClick.AddListener([this] { OnButtonCreateMessage(); });
  }
  UIRepositioner* panel = _repositioner.get();
  if (panel == nullptr) panel = GetComponentInParent<UIRepositioner>(true);
  if (panel != nullptr) {
    hookedRepositioner_ = panel;
    // The subscription reports later moves, so the state at this moment has to be read once here.
    _isOpened = panel->isOpen();
    repositionSubscription_ = panel->OnReposition.Subscribe(this, [this](bool isOpen) { OnReposition(isOpen); });
  }
  addSubscription_ = EventManager::OnChatMessageAdd().Subscribe(
      this, [this](const ChatModelPtr& chat, const std::shared_ptr<IChatMessage>& message) {
        OnChatMessageAdd(chat, message);
      });
  changeSubscription_ = EventManager::OnChatMessageChange().Subscribe(
      this, [this](const ChatModelPtr& chat, const std::shared_ptr<IChatMessage>& message) {
        OnChatMessageChange(chat, message);
      });
}

void ChatMessageContainer::OnDestroy() {
  // A listener id of 0 means Awake found no button and there is nothing to remove.
  if (platform::Button* submit = hookedSubmit_.get(); submit != nullptr && submitListener_ != 0)
    submit->onClick.RemoveListener(submitListener_);
  submitListener_ = 0;
  if (UIRepositioner* panel = hookedRepositioner_.get())
    panel->OnReposition.UnSubscribe(this, repositionSubscription_);
  EventManager::OnChatMessageAdd().UnSubscribe(this, addSubscription_);
  EventManager::OnChatMessageChange().UnSubscribe(this, changeSubscription_);
  BaseBehaviour::OnDestroy();
}

// Clears the list before the null check, so a null model leaves it empty. The stored lines go
// through OnChatMessageAdd and its filter, so the tab of this chat must already count as selected,
// or none of them is shown.
void ChatMessageContainer::SelectChat(const ChatModelPtr& model) {
  Engine::UIUtils::DestroyChildren(_scrollContent.get());
  if (!model) return;
  model->ForEachMessage([this, &model](const std::shared_ptr<IChatMessage>& message) {
    OnChatMessageAdd(model, message);
  });
}

void ChatMessageContainer::OnChatMessageAdd(const ChatModelPtr& /*chat*/, const std::shared_ptr<IChatMessage>& message) {
  // Lines of other channels are skipped here without loss to the view: with chat 7 selected, a
  // line for chat 9 gets no view until SelectChat rebuilds the list from that channel's stored
  // lines.
  if (!message || message->GetChatId() != SelectedChatId()) return;
  if (IChatMessageView* view = CreateChatMessageView(message->GetKind())) view->SetMessage(message);
}

void ChatMessageContainer::OnChatMessageChange(const ChatModelPtr& /*chat*/,
                                               const std::shared_ptr<IChatMessage>& message) {
  if (!message || message->GetChatId() != SelectedChatId()) return;
  platform::RectTransform* content = _scrollContent.get();
  if (content == nullptr) return;
  const std::int64_t id = message->GetId();
  // Views are matched by message id, and the loop runs to the end, so each view with that id is
  // refreshed. A changed line that has no view is not added.
  for (int i = 0; i < content->childCount(); ++i) {
    auto* view = content->GetChild(i)->gameObject()->GetComponent<UI_Chat_Element>();
    if (view != nullptr && view->id == id) view->SetMessage(message);
  }
  // An edited line may wrap to another height.
  if (auto* layout = content->gameObject()->GetComponent<platform::HorizontalOrVerticalLayoutGroup>()) layout->SetDirty();
}

IChatMessageView* ChatMessageContainer::CreateChatMessageView(ChatMessageKind kind) {
  platform::RectTransform* content = _scrollContent.get();
  if (content == nullptr) return nullptr;
  for (const ChatMessageRecord& record : _chatMessageTemplates) {
    // A record with an empty template is passed over, so a later record of the same kind can still
    // serve.
    if (record.chatMessageKind != kind || !record.template_) continue;
    return platform::Instantiate<UI_Chat_Element>(record.template_, content);
  }
  return nullptr;
}

void ChatMessageContainer::ActivateInputField() {
  if (!_isOpened) return;
  if (platform::InputField* input = _input.get()) input->ActivateInputField();
}

// Asks for focus before the checks, so the field is ready for typing even when nothing is sent.
// Without a selected chat it returns before the clearing step and the typed text stays.
void ChatMessageContainer::OnButtonCreateMessage() {
  platform::InputField* input = _input.get();
  if (input != nullptr) input->ActivateInputField();
  const std::int64_t chatId = SelectedChatId();
  if (chatId == 0) {
    Engine::Logger::LogError("Chat.OnButtonSubmit: trying to send a message, but chat is not selected");
    return;
  }
  if (input == nullptr) return;
  const std::string text(platform::Trim(input->text()));
  // "  hi  " is sent as "hi"; three blanks send nothing, yet the field is still cleared below.
  if (!text.empty()) {
    auto request = The::serverManager().ChatMessage(chatId, text);
    if (request) request->AnticipateResponse(_buttonSubmit.get());
  }
  input->SetText(std::string());
}

std::int64_t ChatContainer::SelectedChatId() const {
  const UIDynamicTabsForChat* tabs = uiTabs.get();
  if (tabs == nullptr) return 0;
  // Both the context and the channel pointer inside it can be empty, and either case gives 0.
  auto context = tabs->ContextOfSelectedButton();
  return context && *context ? (*context)->GetChatId() : 0;
}

void ChatContainer::SelectChat(const ChatModelPtr& model) {
  // The list gets the registered object because that one holds the history; the combat panel gets
  // the model the tab was made with.
  if (ChatMessageContainer* chat = uiChat.get()) chat->SelectChat(Current(model));
  if (CombatPanelContainer* panel = uiCombatPanelContainer.get()) panel->OnSelectChat(model);
}

void ChatContainer::ClearTabs() {
  if (UIDynamicTabsForChat* tabs = uiTabs.get()) tabs->RemoveAllButtons();
}

// Serves both the appeared and the changed event, so it has to cope with a channel that already
// has a tab.
void ChatContainer::OnChatModelAppeared(const ChatModelPtr& model) {
  if (!model) return;
  Engine::Logger::Log("[Chat] Appeared: " + model->ToString());
  UIDynamicTabsForChat* tabs = uiTabs.get();
  if (tabs == nullptr) return;
  const std::int64_t chatId = model->GetChatId();
  // Compared by chat id and not by pointer, since a re-sent channel is a different object and
  // would otherwise get a second tab.
  if (tabs->GetButton([chatId](const ChatModelPtr& context) { return context && context->GetChatId() == chatId; }))
    return;
  // A chat's own title is players' text (a group's name); the fallback is a translation with its markup.
  std::string title = platform::PlayerText(model->title.value_or(std::string()));
  if (title.empty()) title = The::localization().Get("chat." + model->settingsId.value_or(std::string()));
  // The callback holds a Ref and tests it before use, so a click that comes after the window has
  // gone does nothing.
  platform::Ref<ChatContainer> self(this);
  UIDynamicTabsButtonForChat* button =
      tabs->AddButton(model, title, [self](UIDynamicTabsButtonForChat* selected) {
        ChatContainer* window = self.get();
        if (window != nullptr && selected != nullptr && selected->Context()) window->SelectChat(*selected->Context());
      });
  // Named by its chat, so scripts and tutorials find the tab of a channel.
  if (button != nullptr) button->gameObject()->SetName("ChatTab" + std::to_string(chatId));
  // Selects the new tab only while nothing is selected, so channels that arrive later do not take
  // the user away from the current one.
  if (button != nullptr && SelectedChatId() == 0) {
    tabs->SelectButton(button);
    Engine::Logger::Log("[Chat] selectedChatId: " + std::to_string(SelectedChatId()));
  }
}

void ChatContainer::Start() {
  SingletonBehaviour<ChatContainer>::Start();
  // Subscribed before the walk over the registered channels below. A channel met both ways is
  // harmless, as the chat id check stops the second tab.
  appeared_ = ChatEvents::OnModelAppeared().Subscribe(this, [this](const ChatModelPtr& m) { OnChatModelAppeared(m); });
  changed_ = ChatEvents::OnModelChanged().Subscribe(this, [this](const ChatModelPtr& m) { OnChatModelAppeared(m); });
  subscribed_ = true;
  // Hidden before the tabs are made, so a battle channel selected first shows it.
  if (CombatPanelContainer* panel = uiCombatPanelContainer.get()) panel->gameObject()->SetActive(false);
  The::modelManager().ForEachCopy<ChatModel>([this](const ChatModelPtr& model) { OnChatModelAppeared(model); });
}

void ChatContainer::OnDestroy() {
  // The flag covers an object destroyed before Start ran, which has no subscriptions to drop.
  if (subscribed_) {
    ChatEvents::OnModelAppeared().UnSubscribe(this, appeared_);
    ChatEvents::OnModelChanged().UnSubscribe(this, changed_);
    subscribed_ = false;
  }
  SingletonBehaviour<ChatContainer>::OnDestroy();
}

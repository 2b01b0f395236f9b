/*
 * Shows one translated hint at a time and ties it to the focus. AddHint prepares the text, reuses
 * the bubble held in entry or instantiates one, focuses it and then fills it in. Removal goes
 * through the focus manager, while Hint::Remove marks the bubble and leaves the destruction to a
 * delayed routine that Init can still call off by clearing the deleting flag.
 */
#include "tutorials/Hint.h"
#include "platform/Text.h"

#include "data/events/EventManager.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "platform/ui/Graphic.h"
#include "tutorials/FocusManager.h"

namespace Tutorials {

namespace {

platform::Routine DestroyLater(platform::Ref<Hint> hint) {
  co_await platform::WaitForSeconds(Hint::kDestroyDelay);
  if (Hint* h = hint.get(); h != nullptr && h->deleting) platform::Object::Destroy(h->gameObject());
}

}  // namespace

// ---- Hint ----

void Hint::Init(const std::string& newText) {
  text = newText;
  deleting = false;
  if (platform::Text* label = uiText.get()) label->text = text;
}

void Hint::Remove() {
  EventManager::OnSignal().Trigger("hint.close");
  deleting = true;
  // The manager is preferred as host so that the delay does not depend on the bubble staying
  // active.
  platform::Component* host = LiveSingleton<HintManager>();
  if (host == nullptr) host = this;
  host->StartCoroutine(DestroyLater(platform::Ref<Hint>(this)));
}

void Hint::OnPointerClick(platform::PointerEventData&) {
  if (FocusManager* focus = LiveSingleton<FocusManager>()) focus->OnFadedClick();
}

// ---- HintManager ----

std::string HintManager::PreprocessText(const std::string& text) {
  std::string result = The::localization().Get(text);
  static constexpr std::string_view kCommander = "%COMMANDER%";
  if (result.find(kCommander) == std::string::npos) return result;
  std::string name;
  // The translation keeps its markup; the name shows as the player typed it.
  if (const auto& player = The::modelManager().currentPlayer(); player && player->name) name = platform::PlayerText(*player->name);
  // The search resumes behind the inserted name, so a name that itself contains the placeholder
  // cannot loop forever. Without a player name the placeholder is replaced by nothing.
  for (auto at = result.find(kCommander); at != std::string::npos; at = result.find(kCommander, at + name.size()))
    result.replace(at, kCommander.size(), name);
  return result;
}

void HintManager::AddHint(const TutorialCallId& cid, const std::string& text) {
  const std::string prepared = PreprocessText(text);
  Hint* hint = entry.hint.get();
  if (hint == nullptr) {
    hint = platform::Instantiate<Hint>(templateHint, transform());
    if (hint == nullptr) {
      Engine::Logger::LogError("HintManager.AddHint: no hint template '" + templateHint.name() + "'");
      return;
    }
    entry.hint = hint;
  } else if (!hint->deleting && hint->GetText() == prepared) {
    return;
  }
  entry.focusTarget = std::make_shared<FocusTargetHint>(cid, hint);
  if (FocusManager* focus = FocusManager::Singleton()) focus->Focus(entry.focusTarget, true);
  // Init comes after Focus, so a deleting flag raised during the focus change is cleared and the
  // reused bubble survives.
  hint->Init(prepared);
}

void HintManager::RemoveHint(Hint* hint) {
  // A hint that is no longer the current one must not take the focus from its successor.
  if (hint == nullptr || hint != entry.hint.get()) return;
  if (FocusManager* focus = FocusManager::Singleton()) focus->UnFocus(entry.focusTarget);
}

}  // namespace Tutorials

/*
 * Runs the building blocks of tutorial steps on one scene component. The waits are coroutines that
 * take their arguments by value, because they outlive the call that started them. The highlight
 * waits look elements up through GetGui or GetGuiAll, focus them and then hand over to WaitSignal
 * for the click; WaitHint ends in WaitSignal too. Both WaitSignal overloads share one loop,
 * WaitAnticipated, which checks its conditions once a frame. Waiting is measured in unscaled time,
 * so a paused or slowed game clock does not stretch a time-out.
 */
#include "tutorials/Tutorial.h"

#include <memory>

#include "data/events/EventManager.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/Format.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "presentation/buttons/ButtonListener.h"
#include "presentation/popups/PopupManager.h"
#include "presentation/ui/UIRepositioner.h"
#include "tutorials/FocusManager.h"
#include "tutorials/Highlight.h"
#include "tutorials/Hint.h"
#include "tutorials/OwnFocus.h"
#include "tutorials/SignalAnticipant.h"

namespace Tutorials {

std::string TutorialCallId::ToString() const { return Engine::Format("Tutorial[#{0} {1}]\t", id, context); }

bool Tutorial::logTutorial() { return platform::Application::isEditor(); }

// Returns the call's own number, not the largest one: registering 5 and then 3 returns 3 and
// leaves lastCallId at 5. A caller can thus compare its number with lastCallId to learn whether a
// newer call has registered.
int Tutorial::RegisterCallId(const TutorialCallId& cid) {
  if (cid.id > lastCallId) lastCallId = cid.id;
  return cid.id;
}

void Tutorial::ClosePopupsAndPanels() {
  // The popup manager may be absent; the close event is triggered either way.
  if (::PopupManager* popups = AppService::PopupManager()) popups->CloseAll();
  EventManager::OnRequireToCloseUI().Trigger();
}

namespace {

// Every anchor below the canvas, in hierarchy order.
std::vector<IGuiReference*> Anchors(platform::Canvas* canvas, bool includeInactive) {
  // Without a canvas the list is empty, so GetGui gives null and GetGuiAll gives nullopt through
  // their normal paths.
  if (canvas == nullptr) return {};
  return canvas->gameObject()->GetComponentsInChildren<IGuiReference>(includeInactive);
}

}  // namespace

platform::RectTransform* Tutorial::GetGui(const std::string& key) {
  for (IGuiReference* anchor : Anchors(uiCanvas.get(), true))
    if (platform::RectTransform* rect = anchor->FindReference(key)) return rect;
  return nullptr;
}

std::optional<std::vector<platform::RectTransform*>> Tutorial::GetGuiAll(const std::string& key, bool allowInactive) {
  std::vector<platform::RectTransform*> found;
  for (IGuiReference* anchor : Anchors(uiCanvas.get(), allowInactive))
    if (platform::RectTransform* rect = anchor->FindReference(key)) found.push_back(rect);
  // Callers test the optional alone to decide whether to go on polling, so an empty vector must
  // not leave here.
  if (found.empty()) return std::nullopt;
  return found;
}

void Tutorial::ProcessCommand(const TutorialCallId& cid, const std::string& cmd) {
  if (logTutorial()) Engine::Logger::Log(Engine::Format("{0} ProcessCommand: '{1}'", cid.ToString(), cmd));
  std::function<void(UIRepositioner*)> action;
  if (cmd == "BEGIN" || cmd == "HIDE_UI") {
    // Hide comes before the pin so that the state current at pinning time is the hidden one. The
    // show commands use the reverse order and lift the pin before they call Show.
    action = [](UIRepositioner* r) {
      r->Hide();
      r->PinCurrentState(true);
    };
  } else if (cmd == "SHOW_UI_ALL") {
    action = [](UIRepositioner* r) {
      r->PinCurrentState(false);
      r->Show();
    };
  } else if (cmd == "SHOW_UI_MENU_ARMY") {
    action = [](UIRepositioner* r) {
      if (r->RepositionerId() == "ArmyFormation") {
        r->PinCurrentState(false);
        r->Show();
      } else if (r->RepositionerId() == "ActivityLog") {
        // This panel is only released from its pin and not shown; panels with other ids are left
        // as they are.
        r->PinCurrentState(false);
      }
    };
  } else {
    // Returning here also keeps an empty action from reaching EachRepositioner, since calling an
    // empty std::function throws.
    Engine::Logger::LogError(Engine::Format("{0} ProcessCommand: unsupported command '{1}'", cid.ToString(), cmd));
    return;
  }
  // A scene without sliding panels has nothing to change.
  if (!UIRepositionerManager::Exists() && platform::Object::FindObjectOfType<UIRepositionerManager>() == nullptr)
    return;
  if (UIRepositionerManager* manager = UIRepositionerManager::Singleton()) manager->EachRepositioner(action);
}

namespace {

// Waits until the anticipant that make gives has seen its signal, funcContinue turns false, or timeWait
// seconds (when above 0) are over; the anticipant is made only once the wait is under way.
template <class Make>
platform::Routine WaitAnticipated(TutorialCallId cid, Make make, FuncContinue funcContinue, float timeWait) {
  // Checked before make runs, so a step that is no longer wanted creates no anticipant.
  if (funcContinue && !funcContinue()) co_return;
  auto anticipant = make();
  if (Tutorial::logTutorial())
    Engine::Logger::Log(Engine::Format("{0} WaitSignal: start waiting!\t\tanticipant=({1})", cid.ToString(),
                                       anticipant->ToString()));
  const double start = platform::Time::unscaledTimeAsDouble();
  while (true) {
    // The time-out is tested first, so it wins when the signal turns up in the same frame. The
    // comparison is strict: with timeWait 2, a frame at exactly 2.0 seconds still checks the
    // signal. Zero or a negative timeWait means no limit.
    if (timeWait > 0 && platform::Time::unscaledTimeAsDouble() - start > timeWait) co_return;
    // Tested before the first NextFrame, so a signal that is already seen ends the wait without
    // costing a frame. The routine returns no value, so the caller cannot tell a signal from a
    // time-out or a false funcContinue.
    if (anticipant->Happened()) break;
    if (funcContinue && !funcContinue()) break;
    co_await platform::NextFrame{};
  }
  if (Tutorial::logTutorial())
    Engine::Logger::Log(Engine::Format("{0} WaitSignal: happened!\t\t\tanticipant=({1})", cid.ToString(),
                                       anticipant->ToString()));
}

}  // namespace

platform::Routine Tutorial::WaitSignal(TutorialCallId cid, std::string eventId, FuncContinue funcContinue,
                                       float timeWait) {
  // This is a plain function that returns the routine of WaitAnticipated. The id moves into the
  // lambda, which lives in that routine's frame, so nothing refers back to this call's parameters.
  return WaitAnticipated(
      cid, [eventId = std::move(eventId)] { return std::make_unique<SignalAnticipant>(eventId); },
      std::move(funcContinue), timeWait);
}

platform::Routine Tutorial::WaitSignal(TutorialCallId cid, std::vector<std::string> eventIds,
                                       std::string eventIdPostfix, FuncContinue funcContinue, float timeWait) {
  return WaitAnticipated(
      cid,
      [eventIds = std::move(eventIds), eventIdPostfix = std::move(eventIdPostfix)]() mutable {
        // Moves the captured ids out, which is why the lambda is mutable and may be called only
        // once; WaitAnticipated does exactly that.
        return std::make_unique<SignalAnticipantMultiple>(std::move(eventIds), std::move(eventIdPostfix));
      },
      std::move(funcContinue), timeWait);
}

platform::Routine Tutorial::WaitHint(TutorialCallId cid, std::string text, FuncContinue funcContinue) {
  // An empty text ends the routine at once, with no bubble and no wait.
  if ((funcContinue && !funcContinue()) || text.empty()) co_return;
  if (logTutorial()) Engine::Logger::Log(Engine::Format("{0} WaitHint: {1}", cid.ToString(), text));
  if (HintManager* hints = HintManager::Singleton()) hints->AddHint(cid, text);
  // funcContinue counts only at the start. The wait gets an empty function and no time limit, so
  // only the close signal ends it.
  platform::Routine closed = WaitSignal(cid, "hint.close", FuncContinue(), 0.0f);
  co_await std::move(closed);
}

platform::Routine Tutorial::WaitHighlightGui(TutorialCallId cid, std::string key, FuncContinue funcContinue,
                                             float timeWait, int flags) {
  if (funcContinue && !funcContinue()) co_return;
  if (logTutorial()) Engine::Logger::Log(Engine::Format("{0} WaitHighlightGui: {1}", cid.ToString(), key));
  const double start = platform::Time::unscaledTimeAsDouble();
  // The first lookup happens before any sleep, so a timeWait of 0 means exactly one try. Time is
  // checked before each sleep and not after it: with timeWait 1, a check at 0.98 seconds still
  // sleeps 0.05 and looks once more at about 1.03.
  std::optional<std::vector<platform::RectTransform*>> found = GetGuiAll(key, false);
  while (!found && timeWait > 0 && platform::Time::unscaledTimeAsDouble() - start <= timeWait) {
    co_await platform::WaitForSecondsRealtime(kPollSeconds);
    found = GetGuiAll(key, false);
  }
  if (!found) {
    Engine::Logger::LogError(Engine::Format("{0} WaitHighlightGui: no GUI for key '{1}'", cid.ToString(), key));
    co_return;
  }
  // Taken only once elements are found, so a failed search never touches the focus.
  OwnFocus focus;
  focus.Focus(std::make_shared<FocusTargetRectTransform>(cid, *found, flags));
  // The signal name is built from the key: "shop" waits for "shop.click". timeWait limited the
  // search only; the click wait has no limit and ends early only through funcContinue, after which
  // the focus is released as well.
  platform::Routine clicked = WaitSignal(cid, key + ".click", funcContinue, 0.0f);
  co_await std::move(clicked);
  focus.Release();
}

platform::Routine Tutorial::WaitHighlightGui(TutorialCallId cid, std::string key, std::string keyAlternative,
                                             FuncContinue funcContinue, float timeWait) {
  if (funcContinue && !funcContinue()) co_return;
  if (logTutorial()) Engine::Logger::Log(Engine::Format("{0} WaitHighlightGui: {1}", cid.ToString(), key));
  const double start = platform::Time::unscaledTimeAsDouble();
  // Remembers which key was looked up last. When an element is found this is the key that
  // answered, and the click signal below must carry that name.
  std::string tried = key;
  // Each poll tries the main key again before the alternative, so the main element wins as soon as
  // it exists. Capturing by reference works because the captured variables live in the coroutine
  // frame across the sleeps.
  auto lookup = [&]() -> platform::RectTransform* {
    tried = key;
    if (platform::RectTransform* rect = GetGui(key)) return rect;
    if (keyAlternative.empty()) return nullptr;
    tried = keyAlternative;
    return GetGui(keyAlternative);
  };
  platform::RectTransform* element = lookup();
  while (element == nullptr && timeWait > 0 && platform::Time::unscaledTimeAsDouble() - start <= timeWait) {
    co_await platform::WaitForSecondsRealtime(kPollSeconds);
    element = lookup();
  }
  if (element == nullptr) {
    Engine::Logger::LogError(Engine::Format("{0} WaitHighlightGui: no GUI for keys '{1}' and '{2}'", cid.ToString(),
                                            key, keyAlternative));
    co_return;
  }
  OwnFocus focus;
  focus.Focus(std::make_shared<FocusTargetRectTransform>(cid, element, Highlight::ArrowAll));
  platform::Routine clicked = WaitSignal(cid, tried + ".click", funcContinue, 0.0f);
  co_await std::move(clicked);
  focus.Release();
}

}  // namespace Tutorials

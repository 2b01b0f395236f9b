#pragma once
// The tutorial host of the current scene: the component on which tutorial steps run their routines. It
// numbers tutorial calls (a newer call supersedes older ones), finds GUI elements by key below its canvas,
// closes popups and panels, hides and shows the sliding panels, and offers the waits that tutorial steps
// are made of: for a signal, for a hint to close, for a highlighted GUI element to be clicked.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {
class Canvas;
class RectTransform;
}  // namespace platform

namespace Tutorials {

// One tutorial call: what it is for and its number (the first call of a run is 1).
class TutorialCallId {
 public:
  static inline int IdGenerator = 1;

  std::string context;
  int id = 0;

  TutorialCallId() = default;
  explicit TutorialCallId(std::string context) : context(std::move(context)), id(IdGenerator++) {}
  // "Tutorial[#{0} {1}]\t".
  std::string ToString() const;
};

// The registered instance of a singleton component, without a search; none once the application quits.
template <class T>
T* LiveSingleton() {
  return T::Exists() ? T::Singleton() : nullptr;
}

// Whether a tutorial step is still wanted; an empty function counts as always.
using FuncContinue = std::function<bool()>;

class Tutorial : public SingletonBehaviour<Tutorial> {
 public:
  ENGINE_TYPE_NAME(Tutorial)
  static constexpr std::string_view kFullTypeName = "Tutorials.Tutorial";

  // GUI elements are looked up below this canvas.
  platform::Ref<platform::Canvas> uiCanvas;
  // The largest call number registered; only grows.
  int lastCallId = 0;

  // Whether tutorial steps log: only inside the development editor (the desktop client is one).
  static bool logTutorial();

  int RegisterCallId(const TutorialCallId& cid);
  // Closes every popup, then asks the closable UI groups to close.
  void ClosePopupsAndPanels();
  // The first element for the key, inactive ones included; null when none answers.
  platform::RectTransform* GetGui(const std::string& key);
  // Every element for the key, in hierarchy order; none (not an empty list) when nothing answers.
  std::optional<std::vector<platform::RectTransform*>> GetGuiAll(const std::string& key, bool allowInactive);
  // "BEGIN" / "HIDE_UI", "SHOW_UI_ALL", "SHOW_UI_MENU_ARMY" on the sliding panels.
  void ProcessCommand(const TutorialCallId& cid, const std::string& cmd);

  // Ends when the signal arrives, funcContinue turns false, or (timeWait > 0) more than timeWait seconds
  // of unscaled time have passed.
  platform::Routine WaitSignal(TutorialCallId cid, std::string eventId, FuncContinue funcContinue, float timeWait);
  platform::Routine WaitSignal(TutorialCallId cid, std::vector<std::string> eventIds, std::string eventIdPostfix,
                               FuncContinue funcContinue, float timeWait);
  // Shows a hint bubble and waits until it is closed.
  platform::Routine WaitHint(TutorialCallId cid, std::string text, FuncContinue funcContinue);
  // Focuses every active element for the key (found within timeWait of unscaled time, polled every 0.05 s
  // of real time) and waits for key + ".click".
  platform::Routine WaitHighlightGui(TutorialCallId cid, std::string key, FuncContinue funcContinue, float timeWait,
                                     int flags);
  // The same for one element, found by the key or else the alternative key (inactive ones too), all four
  // arrows.
  platform::Routine WaitHighlightGui(TutorialCallId cid, std::string key, std::string keyAlternative,
                                     FuncContinue funcContinue, float timeWait);

  // The seconds between two lookups of a polling wait.
  static constexpr double kPollSeconds = 0.05;
};

}  // namespace Tutorials

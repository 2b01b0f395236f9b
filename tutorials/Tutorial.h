#pragma once
// The tutorial host of the current scene: the component on which tutorial steps run their routines. It
// numbers tutorial calls (a newer call supersedes older ones), finds GUI elements by key below its canvas,
// closes popups and panels, hides and shows the sliding panels, and offers the waits that tutorial steps
// are made of: for a signal, for a hint to close, for a highlighted GUI element to be clicked.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/Reference.h"
#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"

class CityObjectBuilding;
class CombatEntityArmy;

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
// Where a wait hands the building it found back to its routine; a destroyed building reads as none.
using BuildingReference = std::shared_ptr<Reference<platform::Ref<CityObjectBuilding>>>;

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

  // Waits (timeWait of unscaled time, polled every 0.05 s of real time) for a building of the kind whose
  // level is below maxLevel and puts it into the reference; outside the city view it leaves it empty.
  platform::Routine WaitGetBuilding(TutorialCallId cid, std::string buildingType, BuildingReference reference,
                                    float timeWait, int maxLevel);
  // Focuses the building, moves the camera to it and waits for its click.
  platform::Routine WaitHighlightBuilding(TutorialCallId cid, platform::Ref<CityObjectBuilding> building,
                                          FuncContinue funcContinue);
  // Starts the city camera towards the point and ends at once; nothing without a city view.
  platform::Routine WaitMoveCamera(platform::Vector3 pos);
  // True until the building has gone up exactly one level, is gone or has lost its model (each of which
  // also closes popups and panels); empty when the building has no model now.
  FuncContinue GetFuncContinueForBuildingLevelUp(const TutorialCallId& cid, const BuildingReference& refBuilding);

  // The player's first own army in the current city; none without one.
  static std::shared_ptr<CombatEntityArmy> GetCombatEntityArmy();

  // The step routines of the city tutorial tasks.
  platform::Routine RoutineBuildingAdd(TutorialCallId cid, std::string buildingType, std::string hintId);
  platform::Routine RoutineBuildingUpgrade(TutorialCallId cid, std::string buildingType, int level,
                                           std::string hintId, std::string hintId2);
  platform::Routine RoutineHireHero(TutorialCallId cid, std::string hintId, std::string buildingType);
  platform::Routine RoutineHireUnits(TutorialCallId cid, std::string buildingType, std::string unit);
  platform::Routine RoutineArmySelect(TutorialCallId cid);
  platform::Routine RoutineArmyAdvance(TutorialCallId cid, std::string buildingType);
  platform::Routine RoutineArmySetRange(TutorialCallId cid, std::string range);
  platform::Routine RoutineArmySetAggression(TutorialCallId cid, std::string aggression);
  platform::Routine RoutineBuildingJob(TutorialCallId cid, std::string buildingType, std::string jobId);

  // The seconds between two lookups of a polling wait.
  static constexpr double kPollSeconds = 0.05;
};

}  // namespace Tutorials

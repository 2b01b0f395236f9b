/*
 * Counts a label down in unscaled time and runs a finish action. SetTimer picks the mode: a
 * positive time counts visibly, otherwise a positive timeout counts behind a fixed "0:00". Update
 * advances `myTimer` in whichever mode is on, and both modes end in Finish, where `finishPending_`
 * allows one run until SetTimer or SetSyncAction arms it again.
 */
#include "presentation/widgets/CountDown.h"

#include <algorithm>
#include <cmath>

#include "foundation/utils/Format.h"
#include "platform/Log.h"
#include "platform/core/Time.h"

namespace Engine {

void CountDown::Awake() {
  myLabel = GetComponent<platform::Text>();
  if (myLabel.get() == nullptr) platform::Log::Warning("CountDown trebujet UILabel dlja raboti");
  if (timerEnabled && myLabel.get() != nullptr && myTimer > 0.0f) invisibleTimerEnabled = false;
  ShowFill(false);
}

std::string CountDown::TimeText(float seconds, bool hideSeconds) {
  // 3725.9 seconds become 3725, that is 1 h, 2 min and 5 s: "1:02:05", or "1:02" with hideSeconds.
  // A negative time counts as 0.
  const int64_t whole = static_cast<int64_t>(std::floor(std::max(0.0f, seconds)));
  const int64_t h = whole / 3600;
  const int64_t m = whole % 3600 / 60;
  const int64_t s = whole % 60;
  if (h > 0) return hideSeconds ? Format("{0:0}:{1:00}", h, m) : Format("{0:0}:{1:00}:{2:00}", h, m, s);
  return Format("{0:0}:{1:00}", m, s);
}

void CountDown::Update() {
  const float dt = platform::Time::unscaledDeltaTime();
  if (timerEnabled) {
    myTimer -= dt;
    if (platform::Image* fill = fillImage.get()) {
      const float share = timerMaxSeconds > 0.0f ? myTimer / timerMaxSeconds : 0.0f;
      fill->SetFillAmount(std::clamp(share, 0.0f, 1.0f));
    }
    if (myTimer > 0.0f) {
      SetLabel(TimeText(myTimer, hideSeconds));
    } else {
      // Cleared before Finish, so an action that calls SetTimer can start a new countdown that
      // stays on; the label still reads "0:00" until the next Update.
      timerEnabled = false;
      Finish();
      SetLabel("0:00");
    }
  } else if (invisibleTimerEnabled) {
    myTimer -= dt;
    if (myTimer <= 0.0f) {
      invisibleTimerEnabled = false;
      Finish();
    }
    SetLabel("0:00");
  } else if (onTimerFinished && finishPending_) {
    // Reached with both modes off, as after SetTimer with no positive time or SetSyncAction on an
    // idle timer: the pending action runs on the next Update.
    platform::Log::Info("Timer finished - running action!");
    Finish();
  }
}

void CountDown::Finish() {
  if (!finishPending_) return;
  // Cleared before the call, so that the action can arm the next run from inside itself.
  finishPending_ = false;
  if (onTimerFinished) onTimerFinished();
}

void CountDown::SetLabel(const std::string& text) {
  if (platform::Text* label = myLabel.get()) label->text = text;
}

void CountDown::SetTimer(float timer, int invisibleTimeout, bool hide, platform::Button* button) {
  // The new button must be stored first, because the enable and disable calls below act on
  // `errorButton`.
  errorButton = button;
  hideSeconds = hide;
  myTimer = timer;
  finishPending_ = true;
  if (timer > 0.0f) {
    timerEnabled = true;
    ShowFill(true);
    DisableInvisibleTimer();
    return;
  }
  ShowFill(false);
  timerEnabled = false;
  if (invisibleTimeout > 0) {
    myTimer = static_cast<float>(invisibleTimeout);
    EnableInvisibleTimer();
  } else {
    myTimer = 0.0f;
    DisableInvisibleTimer();
  }
}

void CountDown::SetSyncAction(std::function<void()> action) {
  syncAction = action;
  onTimerFinished = std::move(action);
  finishPending_ = true;
}

void CountDown::ShowFill(bool show) {
  if (platform::Image* fill = fillImage.get()) fill->gameObject()->SetActive(show);
}

void CountDown::EnableInvisibleTimer() {
  invisibleTimerEnabled = true;
  if (platform::Button* button = errorButton.get()) button->gameObject()->SetActive(true);
}

void CountDown::DisableInvisibleTimer() {
  invisibleTimerEnabled = false;
  if (platform::Button* button = errorButton.get()) button->gameObject()->SetActive(false);
}

void CountDown::OnApplicationPause(bool) {
  if (syncAction) syncAction();
}

void CountDown::OnApplicationFocus(bool) {
  if (syncAction) syncAction();
}

}  // namespace Engine

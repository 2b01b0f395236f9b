#pragma once
// Animation players as models: what plays and how fast. Nothing is drawn or posed here; the clocks advance
// with game time so that code which changes speeds has an observable effect.
//
// Animation: named states, one per clip (a name and a length in seconds). A state's normalised speed is its
// speed over its length (how many times per second the clip runs through), and setting either keeps the
// other in step. Playing states advance their time by frame time × speed each frame.
// Animator: one state machine (AnimatorController) with integer parameters and triggers, run on game time ×
// speed: it poses child transforms from its clips and fires their events as messages to its own object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"

namespace platform {

class AnimationState {
 public:
  AnimationState(std::string name, float length) : name_(std::move(name)), length_(length) {}

  const std::string& name() const { return name_; }
  float length() const { return length_; }

  float speed = 1.0f;
  float time = 0.0f;
  bool enabled = false;  // playing

  float normalizedSpeed() const { return length_ > 0.0f ? speed / length_ : 0.0f; }
  // A clip of no length keeps its speed.
  void SetNormalizedSpeed(float value) {
    if (length_ > 0.0f) speed = value * length_;
  }

 private:
  std::string name_;
  float length_;
};

class Animation : public Component {
 public:
  // Adds the clip's state (replacing a state of the same name) and answers it.
  AnimationState* AddClip(std::string name, float length);
  // The named state, or null.
  AnimationState* operator[](std::string_view name) const;
  int GetClipCount() const { return static_cast<int>(states_.size()); }

  // Plays the named state alone, from its start; false when there is no such state.
  bool Play(std::string_view name);
  void Stop();
  bool isPlaying() const;

 protected:
  void Update() override;

 private:
  std::vector<std::unique_ptr<AnimationState>> states_;
};

// A clip as data: tracks that offset child transforms from where they stood when the clip first moved them,
// and events that send a named message to the animator's own object at set times.
struct AnimationClip {
  struct Track {
    std::string path;  // child path below the animator's object ("" is the object itself)
    AnimationCurve x, y, z;  // local position offset over clip time
  };
  struct Event {
    float time = 0.0f;
    std::string function;  // the message sent through SendMessage
  };
  std::string name;
  float length = 1.0f;
  bool loop = true;
  std::vector<Track> tracks;
  std::vector<Event> events;
};

// The state machine of an animator, as data. Each state plays its clip while the integer parameter has the
// state's value; a triggered clip starts when its trigger is set (consuming it), plays once and hands back
// to the state that the parameter selects. A controller is not changed once an animator runs it: the
// animator chooses its state's clip again only when a parameter or the controller itself is replaced.
struct AnimatorController {
  struct State {
    std::string parameter;
    int value = 0;
    std::shared_ptr<const AnimationClip> clip;
  };
  struct Triggered {
    std::string trigger;
    std::shared_ptr<const AnimationClip> clip;
    // When set, only while this integer parameter has this value.
    std::string parameter;
    int value = 0;
  };
  std::vector<State> states;
  std::vector<Triggered> triggered;
};

class Animator : public Component {
 private:
  // What every frame reads lies at the front, in the lines right after the component's own: the count of
  // parameter changes, the clocks, the clip playing and its bindings. The parameters' names and the rest
  // positions, read only on a change, come last.
  std::uint32_t parametersVersion_ = 1;

 public:
  float speed = 1.0f;
  std::shared_ptr<const AnimatorController> controller;

  // Seconds of playback, at the speeds the animator ran with.
  float playbackTime() const { return playbackTime_; }

  void SetInteger(std::string_view name, int value);
  // 0 for a parameter never set.
  int GetInteger(std::string_view name) const;
  // The integer parameter's id, to set it each frame without looking its name up; the parameter reads 0
  // until set. An id stays valid for the animator's life.
  int ParameterId(std::string_view name);
  void SetInteger(int id, int value);
  // Counts the changes of the integer parameters' values: a caller that wrote one and finds the count as
  // its write left it knows every parameter still holds what it held then.
  std::uint32_t parametersVersion() const { return parametersVersion_; }
  // A trigger stays set until a triggered clip consumes it or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // The clip playing now (null with no controller or no matching state) and its time in seconds.
  const AnimationClip* currentClip() const { return current_.get(); }
  float clipTime() const { return clipTime_; }

 protected:
  void Update() override;

 private:
  // The clip the parameters select, chosen again only after a parameter changed or the controller was
  // replaced.
  const std::shared_ptr<const AnimationClip>& StateClip();
  void Start(std::shared_ptr<const AnimationClip> clip, bool oneShot);
  void Advance(float dt);
  void Pose();
  static void CheckLayout();

  float playbackTime_ = 0.0f;
  float clipTime_ = 0.0f;
  bool chosen_ = false;  // chosenClip_ is what the parameters select under chosenController_
  bool oneShot_ = false;
  bool fresh_ = false;  // the clip has not advanced yet: its events at time 0 are due
  // Where the first bound transform lay at the last pose: only asked for ahead of the next pose (a
  // prefetch of an address that went away is harmless), never read through.
  const char* posedFirst_ = nullptr;
  std::shared_ptr<const AnimationClip> current_;
  std::shared_ptr<const AnimatorController> chosenController_;  // held, so no other controller takes its address
  std::shared_ptr<const AnimationClip> chosenClip_;
  std::vector<std::string> triggers_;
  // The current clip's tracks bound to their transforms and rest positions once, not looked up by name at
  // every pose; a bound transform that was destroyed or left this object is looked up again.
  struct Binding {
    Ref<Transform> moved;
    bool rested = false;  // rest holds the track's rest position
    Vector3 rest;
    std::size_t segments[3] = {0, 0, 0};  // the segments of the track's curves at the last pose
  };
  std::shared_ptr<const AnimationClip> boundClip_;
  std::vector<Binding> bindings_;
  std::vector<std::pair<std::string, int>> integers_;
  // Rest positions of the transforms clips have moved, by path; an entry, once made, never changes.
  std::vector<std::pair<std::string, Vector3>> rest_;
};

}  // namespace platform

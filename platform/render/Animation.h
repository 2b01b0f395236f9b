#pragma once
// Animation players as models: what plays and how fast. Nothing is drawn or posed here; the clocks advance
// with game time so that code which changes speeds has an observable effect.
//
// Animation: named states, one per clip (a name and a length in seconds). A state's normalised speed is its
// speed over its length (how many times per second the clip runs through), and setting either keeps the
// other in step. Playing states advance their time by frame time × speed each frame.
// Animator: one state machine's playback speed; its playback time advances by frame time × speed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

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

class Animator : public Component {
 public:
  float speed = 1.0f;

  // Seconds of playback, at the speeds the animator ran with.
  float playbackTime() const { return playbackTime_; }

 protected:
  void Update() override;

 private:
  float playbackTime_ = 0.0f;
};

}  // namespace platform

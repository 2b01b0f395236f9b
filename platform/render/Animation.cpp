#include "platform/render/Animation.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace platform {

AnimationState* Animation::AddClip(std::string name, float length) {
  auto state = std::make_unique<AnimationState>(std::move(name), length);
  AnimationState* raw = state.get();
  const auto same = std::find_if(states_.begin(), states_.end(),
                                 [raw](const auto& s) { return s->name() == raw->name(); });
  if (same != states_.end()) {
    *same = std::move(state);
  } else {
    states_.push_back(std::move(state));
  }
  return raw;
}

AnimationState* Animation::operator[](std::string_view name) const {
  for (const auto& state : states_)
    if (state->name() == name) return state.get();
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  AnimationState* chosen = (*this)[name];
  if (chosen == nullptr) return false;
  for (const auto& state : states_) state->enabled = false;
  chosen->enabled = true;
  chosen->time = 0.0f;
  return true;
}

void Animation::Stop() {
  for (const auto& state : states_) {
    state->enabled = false;
    state->time = 0.0f;
  }
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::Update() {
  const float dt = Time::deltaTime();
  for (const auto& state : states_)
    if (state->enabled) state->time += dt * state->speed;
}

void Animator::Update() {
  playbackTime_ += Time::deltaTime() * speed;
}

}  // namespace platform

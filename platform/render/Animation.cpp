#include "platform/render/Animation.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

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

void Animator::SetInteger(std::string_view name, int value) { SetInteger(ParameterId(name), value); }

int Animator::ParameterId(std::string_view name) {
  for (std::size_t i = 0; i < integers_.size(); ++i)
    if (integers_[i].first == name) return static_cast<int>(i);
  integers_.emplace_back(std::string(name), 0);
  return static_cast<int>(integers_.size() - 1);
}

void Animator::SetInteger(int id, int value) {
  if (id < 0 || static_cast<std::size_t>(id) >= integers_.size()) return;
  int& stored = integers_[static_cast<std::size_t>(id)].second;
  if (stored == value) return;
  stored = value;
  if (++parametersVersion_ == 0) parametersVersion_ = 1;  // 0 stays a count no animator shows
  chosen_ = false;
}

int Animator::GetInteger(std::string_view name) const {
  for (const auto& [key, stored] : integers_)
    if (key == name) return stored;
  return 0;
}

void Animator::SetTrigger(std::string_view name) {
  if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

const std::shared_ptr<const AnimationClip>& Animator::StateClip() {
  if (chosen_ && chosenController_ == controller) return chosenClip_;
  chosenController_ = controller;
  chosenClip_ = nullptr;
  if (controller != nullptr) {
    for (const auto& state : controller->states)
      if (GetInteger(state.parameter) == state.value) {
        chosenClip_ = state.clip;
        break;
      }
  }
  chosen_ = true;
  return chosenClip_;
}

void Animator::Start(std::shared_ptr<const AnimationClip> clip, bool oneShot) {
  // Whatever the last clip moved goes back to rest, so a clip without a track for it leaves it still.
  for (const auto& [path, rest] : rest_) {
    if (Transform* moved = path.empty() ? transform() : transform()->Find(path)) moved->SetLocalPosition(rest);
  }
  current_ = std::move(clip);
  oneShot_ = oneShot && current_ != nullptr;
  clipTime_ = 0.0f;
  fresh_ = true;
}

void Animator::Advance(float dt) {
  if (current_ == nullptr || dt <= 0.0f) return;
  // Held while its events run: an event handler may change parameters or start another clip. A clip with
  // no events runs no handler, so the figures' bobs take no count of it.
  const AnimationClip* clip = current_.get();
  const std::shared_ptr<const AnimationClip> held = clip->events.empty() ? nullptr : current_;
  const float length = clip->length;
  float from = clipTime_;
  float to = from + dt;
  bool fresh = fresh_;
  fresh_ = false;
  // Events in (start, end], and at start itself when the clip or a lap has just begun.
  auto fire = [this, clip](float start, float end, bool withStart, bool withEnd) {
    for (const auto& event : clip->events) {
      const bool after = event.time > start || (withStart && event.time == start);
      const bool before = event.time < end || (withEnd && event.time == end);
      if (after && before) {
        if (GameObject* object = gameObject()) object->SendMessage(event.function);
      }
    }
  };
  if (length <= 0.0f) {
    fire(0.0f, 0.0f, true, true);
    clipTime_ = 0.0f;
    if (oneShot_ && current_.get() == clip) Start(StateClip(), false);
    return;
  }
  if (oneShot_ || !clip->loop) {
    const bool ends = to >= length;
    fire(from, std::min(to, length), fresh, true);
    if (current_.get() != clip) return;
    clipTime_ = std::min(to, length);
    if (ends && oneShot_) Start(StateClip(), false);
    return;
  }
  while (to >= length) {
    fire(from, length, fresh, false);
    if (current_.get() != clip) return;
    from = 0.0f;
    to -= length;
    fresh = true;
  }
  fire(from, to, fresh, true);
  if (current_.get() == clip) clipTime_ = to;
}

namespace {

// The figures of a city play a few clips, most of them in step: a clip's offsets at a time are sampled
// once per frame and shared by every animator that poses that clip at that time in the frame. The entries
// hold their clips, so no other clip can take an address while it is remembered.
struct Sample {
  std::shared_ptr<const AnimationClip> clip;
  float time = 0.0f;
  int frame = -1;
  std::vector<Vector3> offsets;  // one per track
};

// A sample made anew finds its curves' segments from where the asking animator found them last.
template <typename Bindings>
const std::vector<Vector3>& SampleOf(const std::shared_ptr<const AnimationClip>& clip, float time, Bindings& bindings) {
  static std::array<Sample, 8> samples;
  static std::size_t next = 0;
  const int frame = Time::frameCount();
  for (const Sample& sample : samples)
    if (sample.frame == frame && sample.clip == clip && sample.time == time) return sample.offsets;
  Sample& sample = samples[next];
  next = (next + 1) % samples.size();
  sample.clip = clip;
  sample.time = time;
  sample.frame = frame;
  sample.offsets.clear();
  for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
    const AnimationClip::Track& track = clip->tracks[i];
    std::size_t* segments = bindings[i].segments;
    sample.offsets.emplace_back(track.x.Evaluate(time, segments[0]), track.y.Evaluate(time, segments[1]),
                                track.z.Evaluate(time, segments[2]));
  }
  return sample.offsets;
}

}  // namespace

void Animator::Pose() {
  if (current_ == nullptr) return;
  Transform* self = transform();
  const std::vector<AnimationClip::Track>& tracks = current_->tracks;
  if (boundClip_ != current_ || bindings_.size() != tracks.size()) {
    boundClip_ = current_;
    bindings_.assign(tracks.size(), Binding{});
  }
  const std::vector<Vector3>* offsets = nullptr;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    Binding& binding = bindings_[i];
    Transform* moved = binding.moved.get();
    if (moved == nullptr || (moved != self && moved->parent() != self && !moved->IsChildOf(self))) {
      moved = tracks[i].path.empty() ? self : self->Find(tracks[i].path);
      binding.moved = moved;
    }
    if (moved == nullptr) continue;
    if (!binding.rested) {
      const std::string& path = tracks[i].path;
      auto rest = std::find_if(rest_.begin(), rest_.end(), [&path](const auto& r) { return r.first == path; });
      if (rest == rest_.end()) {
        rest_.emplace_back(path, moved->localPosition());
        rest = rest_.end() - 1;
      }
      binding.rest = rest->second;
      binding.rested = true;
    }
    if (offsets == nullptr) offsets = &SampleOf(current_, clipTime_, bindings_);
    if (i == 0) posedFirst_ = reinterpret_cast<const char*>(moved);
    moved->SetLocalPosition(binding.rest + (*offsets)[i]);
  }
}

void Animator::Update() {
  // A figure's model lies far from its animator in a large city: its handle's count (just before it), its
  // flags and its placement are asked for before the clip is advanced, so the pose waits less for them.
  if (posedFirst_ != nullptr) {
    __builtin_prefetch(bindings_.data());
    __builtin_prefetch(detail::SharedCountOf(posedFirst_));
    __builtin_prefetch(posedFirst_ + 64);
    __builtin_prefetch(posedFirst_ + 128);
  }
  const float dt = Time::deltaTime() * speed;
  playbackTime_ += dt;
  if (controller == nullptr) return;
  // No trigger set, none to take (the figures' idle frames).
  if (!oneShot_ && !triggers_.empty()) {
    for (const auto& triggered : controller->triggered) {
      if (triggered.clip == nullptr || !IsTriggerSet(triggered.trigger)) continue;
      if (!triggered.parameter.empty() && GetInteger(triggered.parameter) != triggered.value) continue;
      {
        ResetTrigger(triggered.trigger);
        Start(triggered.clip, true);
        break;
      }
    }
  }
  if (!oneShot_) {
    const std::shared_ptr<const AnimationClip>& clip = StateClip();
    if (clip != current_) Start(clip, false);
  }
  Advance(dt);
  if (GameObject* object = gameObject(); object == nullptr || destroyed()) return;
  Pose();
}

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
void Animator::CheckLayout() {
  using detail::LineOfField;
  static_assert(LineOfField(offsetof(Animator, parametersVersion_)) == 1,
                "the count of parameter changes shares the line the frame loop reads");
  static_assert(LineOfField(offsetof(Animator, bindings_) + sizeof(bindings_) - 1) == 3,
                "what a frame reads ends in the fourth line");
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace platform

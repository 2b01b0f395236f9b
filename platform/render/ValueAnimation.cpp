/*
 * Runs colour fades and scale punches from two global lists that Update moves on once per call.
 * ColorTo and PunchScale append an entry and hand out an id from one shared counter, so Stop and
 * IsRunning can search both lists with the same number. Stopping an entry only flags it; the
 * flagged ones are erased in Update, after the loop over their list. That delay lets a colour
 * setter start or stop animations while Update is still walking the list.
 */
#include "platform/render/ValueAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

struct ColorAnimation {
  int id = 0;
  Ref<Object> owner;
  // Tells an animation started without an owner from one whose owner is gone, since the reference
  // reads null in both cases.
  bool hasOwner = false;
  ValueAnimation::ColorSetter set;
  Color from;
  Color to;
  float duration = 0.0f;
  float elapsed = 0.0f;
  bool stopped = false;
};

struct Punch {
  int id = 0;
  Ref<Transform> target;
  // Compared by address in StopAll and never dereferenced, so it does not have to outlive the
  // object.
  const Object* owner = nullptr;
  Vector3 start;
  Vector3 punch;
  float duration = 0.0f;
  int vibrato = 1;
  float elapsed = 0.0f;
  bool stopped = false;
};

std::vector<ColorAnimation> gAnimations;  // main thread only
std::vector<Punch> gPunches;
int gNextId = 1;

// The share of the punch at t in 0..1: half swings whose size falls linearly to nothing at the end.
float PunchShare(float t, int vibrato) {
  if (t >= 1.0f) return 0.0f;
  // With vibrato 10, t = 0.05 gives sin(0.5 pi) * 0.95 = 0.95 and t = 0.15 gives sin(1.5 pi) *
  // 0.85 = -0.85: a swing out, then a smaller one back.
  return std::sin(static_cast<float>(vibrato) * std::numbers::pi_v<float> * t) * (1.0f - t);
}

void UpdatePunches(float deltaSeconds) {
  for (Punch& p : gPunches) {
    if (p.stopped) continue;
    Transform* t = p.target.get();
    if (t == nullptr) {
      p.stopped = true;
      continue;
    }
    p.elapsed += deltaSeconds;
    if (p.elapsed >= p.duration) {
      // The stored start is written back as it is, so no rounding is left in the scale.
      t->SetLocalScale(p.start);
      p.stopped = true;
    } else {
      // Each frame is computed from the start scale, not the current one, so offsets never add up;
      // a scale set by other code during the punch is overwritten.
      t->SetLocalScale(p.start + p.punch * PunchShare(p.elapsed / p.duration, p.vibrato));
    }
  }
  std::erase_if(gPunches, [](const Punch& p) { return p.stopped; });
}

}  // namespace

int ValueAnimation::ColorTo(Object* owner, ColorGetter get, ColorSetter set, const Color& target,
                            float seconds) {
  // 0 means nothing was started; real ids count up from 1.
  if (!set) return 0;
  if (owner != nullptr) {
    for (auto& a : gAnimations) {
      // Flagged, not erased: this call may come from a setter inside Update, where erasing would
      // shift the entries under its index. The replaced animation's setter does not get its final
      // colour.
      if (a.hasOwner && a.owner.get() == owner) a.stopped = true;
    }
  }
  ColorAnimation a;
  a.id = gNextId++;
  a.owner = owner;
  a.hasOwner = owner != nullptr;
  a.set = std::move(set);
  // Without a getter both ends are the target, so there is no visible fade.
  a.from = get ? get() : target;
  a.to = target;
  a.duration = seconds;
  gAnimations.push_back(std::move(a));
  return gAnimations.back().id;
}

int ValueAnimation::PunchScale(Transform* target, const Vector3& punch, float seconds, int vibrato) {
  if (target == nullptr || seconds <= 0.0f) return 0;
  Punch p;
  p.id = gNextId++;
  p.target = target;
  p.owner = target->gameObject();
  p.start = target->localScale();
  p.punch = punch;
  p.duration = seconds;
  // At 0 the sine would stay 0 and the scale would not move.
  p.vibrato = std::max(1, vibrato);
  gPunches.push_back(p);
  return p.id;
}

// Leaves the colour or scale as last written, so a punch stopped here keeps its mid-swing size. An
// unknown id does nothing.
void ValueAnimation::Stop(int id) {
  for (auto& a : gAnimations) {
    if (a.id == id) a.stopped = true;
  }
  for (auto& p : gPunches) {
    if (p.id == id) p.stopped = true;
  }
}

void ValueAnimation::StopAll(const Object* owner) { StopAll(owner, false); }

void ValueAnimation::StopAll(const Object* owner, bool complete) {
  // Animations without an owner are not reached from here; they are stopped by id.
  if (owner == nullptr) return;
  for (auto& a : gAnimations) {
    if (a.stopped || !a.hasOwner || a.owner.get() != owner) continue;
    if (complete) {
      ValueAnimation::ColorSetter set = a.set;
      set(a.to);
    }
    a.stopped = true;
  }
  for (auto& p : gPunches) {
    if (p.stopped || p.owner != owner || p.target.get() == nullptr) continue;
    if (complete) p.target.get()->SetLocalScale(p.start);
    p.stopped = true;
  }
}

// A flagged entry counts as over at once, even while it still waits in the list to be erased.
bool ValueAnimation::IsRunning(int id) {
  return std::any_of(gAnimations.begin(), gAnimations.end(),
                     [id](const ColorAnimation& a) { return a.id == id && !a.stopped; }) ||
         std::any_of(gPunches.begin(), gPunches.end(), [id](const Punch& p) { return p.id == id && !p.stopped; });
}

int ValueAnimation::runningCount() {
  return static_cast<int>(std::count_if(gAnimations.begin(), gAnimations.end(),
                                        [](const ColorAnimation& a) { return !a.stopped; }) +
                          std::count_if(gPunches.begin(), gPunches.end(), [](const Punch& p) { return !p.stopped; }));
}

void ValueAnimation::Update(float deltaSeconds) {
  // Setters may start or stop animations: walk by index over the ones present at the start.
  std::size_t count = gAnimations.size();
  // The count taken before the loop keeps animations added by a setter for the next update; the
  // second test ends the loop if a setter calls Reset and empties the list.
  for (std::size_t i = 0; i < count && i < gAnimations.size(); ++i) {
    if (gAnimations[i].stopped) continue;
    if (gAnimations[i].hasOwner && !gAnimations[i].owner) {
      gAnimations[i].stopped = true;
      continue;
    }
    gAnimations[i].elapsed += deltaSeconds;
    // 0.25 s into a 0.5 s fade gives 0.5. A duration of 0 or less counts as finished and avoids
    // the division.
    float t = gAnimations[i].duration > 0.0f ? gAnimations[i].elapsed / gAnimations[i].duration : 1.0f;
    bool done = t >= 1.0f;
    Color value = done ? gAnimations[i].to : Color::LerpUnclamped(gAnimations[i].from, gAnimations[i].to, t);
    // Flagged before the setter runs, because afterwards the index may no longer point at this
    // entry, and so that IsRunning already answers false inside the setter.
    if (done) gAnimations[i].stopped = true;
    ValueAnimation::ColorSetter set = gAnimations[i].set;  // the vector may grow inside the call
    set(value);
  }
  std::erase_if(gAnimations, [](const ColorAnimation& a) { return a.stopped; });
  // Punches come after the colour setters, so a punch started by a setter takes its first step in
  // this same update.
  UpdatePunches(deltaSeconds);
}

// No setter is called and no scale is put back. The id counter runs on, so an old id cannot match
// a later animation.
void ValueAnimation::Reset() {
  gAnimations.clear();
  gPunches.clear();
}

}  // namespace platform

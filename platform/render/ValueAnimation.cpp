#include "platform/render/ValueAnimation.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

struct ColorAnimation {
  int id = 0;
  Ref<Object> owner;
  bool hasOwner = false;
  ValueAnimation::ColorSetter set;
  Color from;
  Color to;
  float duration = 0.0f;
  float elapsed = 0.0f;
  bool stopped = false;
};

std::vector<ColorAnimation> gAnimations;  // main thread only
int gNextId = 1;

}  // namespace

int ValueAnimation::ColorTo(Object* owner, ColorGetter get, ColorSetter set, const Color& target,
                            float seconds) {
  if (!set) return 0;
  if (owner != nullptr) {
    for (auto& a : gAnimations) {
      if (a.hasOwner && a.owner.get() == owner) a.stopped = true;
    }
  }
  ColorAnimation a;
  a.id = gNextId++;
  a.owner = owner;
  a.hasOwner = owner != nullptr;
  a.set = std::move(set);
  a.from = get ? get() : target;
  a.to = target;
  a.duration = seconds;
  gAnimations.push_back(std::move(a));
  return gAnimations.back().id;
}

void ValueAnimation::Stop(int id) {
  for (auto& a : gAnimations) {
    if (a.id == id) a.stopped = true;
  }
}

void ValueAnimation::StopAll(const Object* owner) {
  for (auto& a : gAnimations) {
    if (a.hasOwner && a.owner.get() == owner) a.stopped = true;
  }
}

bool ValueAnimation::IsRunning(int id) {
  return std::any_of(gAnimations.begin(), gAnimations.end(),
                     [id](const ColorAnimation& a) { return a.id == id && !a.stopped; });
}

int ValueAnimation::runningCount() {
  return static_cast<int>(std::count_if(gAnimations.begin(), gAnimations.end(),
                                        [](const ColorAnimation& a) { return !a.stopped; }));
}

void ValueAnimation::Update(float deltaSeconds) {
  // Setters may start or stop animations: walk by index over the ones present at the start.
  std::size_t count = gAnimations.size();
  for (std::size_t i = 0; i < count && i < gAnimations.size(); ++i) {
    if (gAnimations[i].stopped) continue;
    if (gAnimations[i].hasOwner && !gAnimations[i].owner) {
      gAnimations[i].stopped = true;
      continue;
    }
    gAnimations[i].elapsed += deltaSeconds;
    float t = gAnimations[i].duration > 0.0f ? gAnimations[i].elapsed / gAnimations[i].duration : 1.0f;
    bool done = t >= 1.0f;
    Color value = done ? gAnimations[i].to : Color::LerpUnclamped(gAnimations[i].from, gAnimations[i].to, t);
    if (done) gAnimations[i].stopped = true;
    ValueAnimation::ColorSetter set = gAnimations[i].set;  // the vector may grow inside the call
    set(value);
  }
  std::erase_if(gAnimations, [](const ColorAnimation& a) { return a.stopped; });
}

void ValueAnimation::Reset() {
  gAnimations.clear();
}

}  // namespace platform

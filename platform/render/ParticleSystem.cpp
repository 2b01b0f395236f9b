/*
 * Drives the clock and the two state flags of particle systems, for one system or a whole subtree.
 * The public operations get their targets from Systems and write each one's fields directly.
 * Update advances the clock only while playing_ is set, so a paused system keeps its time.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Time.h"

namespace platform {

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) {
  if (!withChildren) return {this};
  return GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  for (ParticleSystem* system : Systems(withChildren)) {
    if (restart) system->time_ = 0.0f;
    system->time_ += t;
    system->playing_ = false;
    system->paused_ = true;
  }
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Systems(withChildren)) {
    system->playing_ = true;
    system->paused_ = false;
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* system : Systems(withChildren)) {
    // A system that is not playing is skipped, so pausing leaves a stopped one stopped instead of
    // marking it paused.
    if (!system->playing_) continue;
    system->playing_ = false;
    system->paused_ = true;
  }
}

void ParticleSystem::Stop(bool withChildren) {
  for (ParticleSystem* system : Systems(withChildren)) {
    system->playing_ = false;
    system->paused_ = false;
    system->time_ = 0.0f;
  }
}

void ParticleSystem::Awake() {
  if (playOnAwake) playing_ = true;
}

void ParticleSystem::Update() {
  if (playing_) time_ += Time::deltaTime();
}

}  // namespace platform

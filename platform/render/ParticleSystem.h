#pragma once
// A particle system as a model: its own clock and playing state, and the emission switch. It is drawn as
// one burst: a few quads of its renderer's picture that spread out from it and fade over `lifetime`
// seconds of its clock (platform/render/DrawList.h); a stopped system shows nothing. While playing, the clock advances with game
// time each frame (so a paused game freezes it); Simulate advances it by a given time and leaves the system
// paused, as a caller that steps particles by hand wants. The child systems are those on the object's
// descendants; the "withChildren" operations reach them too.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace platform {

class ParticleSystem : public Component {
 public:
  struct EmissionModule {
    bool enabled = true;
  };

  EmissionModule emission;
  bool playOnAwake = true;
  // The burst: how long it is seen, the world size of one particle and how far the particles get.
  float lifetime = 1.5f;
  float particleSize = 0.3f;
  float spread = 0.8f;

  // Seconds simulated since the last restart.
  float time() const { return time_; }
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }

  // Advances the clock by t seconds (after returning it to 0 when restart) and pauses the system.
  void Simulate(float t, bool withChildren = true, bool restart = true);
  // Runs again from where it stands (a stopped system from 0).
  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  // Stops and returns the clock to 0.
  void Stop(bool withChildren = true);

 protected:
  void Awake() override;
  void Update() override;

 private:
  // This system and, withChildren, those below it (inactive ones included).
  std::vector<ParticleSystem*> Systems(bool withChildren);

  float time_ = 0.0f;
  bool playing_ = false;
  bool paused_ = false;
};

// What a particle system is drawn with: its material's main texture is the particles' picture.
class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderer() { AddKind(component_kind::kParticleRenderer); }
};

}  // namespace platform

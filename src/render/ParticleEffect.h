#pragma once
#include <string>
#include <vector>

#include "kernel/Handle.h"
#include "render/ParticleEmitter.h"

class ParticlePointCloud;

// A running particle effect: a position and its emitters, copied by value from a named
// prototype (see Effects.h). Owners move it (x, y), pause it and finish it; the effect
// manager advances it while its owner draws it.
class ParticleEffect {
 public:
  // Restarts every emitter: each waits for its bornTime.
  void Reset();
  void Update(float dt);
  // Draws every started emitter at (x, y) in the render device's current transform.
  void Draw();
  // Stops births; the effect finishes once its particles have died.
  void Finish();
  // Alpha factor (1 = as defined) of every emitter.
  void SetAlpha(float alpha);
  // Every emitter spawns around the points of the cloud (not owned; it must outlive the
  // effect or be replaced). An empty cloud spawns at the emitters' origin.
  void SetSpawnPoints(const ParticlePointCloud& cloud);

  // Emitters that have started (not waiting).
  int StartedEmitters() const;
  // For owners that keep a running effect they do not own: none once the effect is gone.
  Handle<ParticleEffect> GetHandle() { return handle_.Of(this); }

  float x = 0.0f, y = 0.0f;
  float time = 0.0f;
  bool finished = false;
  bool endsByItself = false;
  std::string name;
  bool paused = false;
  std::vector<ParticleEmitter> emitters;

 private:
  HandleSlot<ParticleEffect> handle_;
};

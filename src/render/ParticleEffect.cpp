/*
 * Runs an effect's emitters on one clock. Update starts each emitter when the effect's time
 * reaches its bornTime, and marks it done once all its particles have died after ending. Draw
 * places started emitters at the effect's position, and Finish ends running emitters and marks
 * waiting ones done.
 */
#include "render/ParticleEffect.h"

#include "kernel/ErrorReport.h"
#include "platform/Cp1251.h"

void ParticleEffect::Reset() {
  finished = false;
  time = 0.0f;
  for (ParticleEmitter& emitter : emitters) {
    emitter.done = false;
    emitter.waiting = true;
    emitter.originX = x;
    emitter.originY = y;
    emitter.Start();
  }
}

void ParticleEffect::Update(float dt) {
  if (paused) return;
  time += dt;
  bool allDone = true;
  for (ParticleEmitter& emitter : emitters) {
    const bool wasDone = emitter.done;
    // allDone reads each emitter's state from before this step, so finished is set on the Update
    // after the last emitter became done.
    if (!wasDone) allDone = false;
    if (time < emitter.bornTime || wasDone) continue;
    if (emitter.waiting) {
      // Catch up with the time since the emitter's bornTime, then the frame's step.
      emitter.Update(time - emitter.bornTime);
      emitter.waiting = false;
    }
    emitter.Update(dt);
    if (emitter.needStartDeadCounter && emitter.time >= emitter.deadCountTime) {
      emitter.ending = true;
      emitter.active = false;
    }
    // deadCount grows only while an emitter is ending (deadCountTime or Finish), so only then can
    // it reach the particle count; an emitter with no particles is done at its first step.
    if (emitter.deadCount == emitter.ParticleCount()) {
      emitter.waiting = true;
      emitter.done = true;
    }
  }
  if (allDone) finished = true;
}

void ParticleEffect::Draw() {
  for (ParticleEmitter& emitter : emitters) {
    if (emitter.waiting) continue;
    emitter.originX = x;
    emitter.originY = y;
    emitter.Draw();
  }
}

void ParticleEffect::Finish() {
  if (endsByItself) ShowError(W("Ошибка! Вызван Finish() для эффекта: ") + name);
  for (ParticleEmitter& emitter : emitters) {
    if (emitter.waiting) {
      emitter.done = true;
    } else {
      emitter.ending = true;
      emitter.active = false;
    }
  }
}

void ParticleEffect::SetAlpha(float alpha) {
  for (ParticleEmitter& emitter : emitters) emitter.alphaFactor = alpha;
}

void ParticleEffect::SetSpawnPoints(const ParticlePointCloud& cloud) {
  for (ParticleEmitter& emitter : emitters) {
    emitter.cloud = &cloud;
    emitter.useCloud = true;
  }
}

int ParticleEffect::StartedEmitters() const {
  int count = 0;
  for (const ParticleEmitter& emitter : emitters)
    if (!emitter.waiting) ++count;
  return count;
}

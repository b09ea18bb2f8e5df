/*
 * Adds each frame step to time_ and forwards it to one process-wide hook shared by all observers.
 */
#include "kernel/EffectObserver.h"

#include <utility>

namespace {
EffectObserver::UpdateHook& Hook() {
  static EffectObserver::UpdateHook hook;
  return hook;
}
}  // namespace

void EffectObserver::Update(float dt) {
  time_ += dt;
  if (Hook()) Hook()(dt);
}

void EffectObserver::SetUpdateHook(UpdateHook hook) { Hook() = std::move(hook); }

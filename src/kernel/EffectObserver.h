#pragma once
#include <functional>

#include "kernel/Controller.h"

// The controller that advances the running particle effects once a frame, in the
// controller pass. It never finishes; the controller manager owns it like any other, so
// finishing it by name or deleting it at exit is safe. The effect manager installs its
// per-frame update as the hook; without one the observer does nothing.
class EffectObserver : public IController {
 public:
  using UpdateHook = std::function<void(float dt)>;

  EffectObserver() : IController("EffectObserver") {}

  void Update(float dt) override;
  bool IsFinished() override { return false; }

  static void SetUpdateHook(UpdateHook hook);
};

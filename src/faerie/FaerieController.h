#pragma once
#include "kernel/Controller.h"
#include "kernel/Handle.h"

class AnimatedFaerie;

// Advances the fairy once a frame for the rest of the program: her wings' phase, then her
// update. Named "FaerieController" (the in-game menu pauses it by that name).
class FaerieController : public IController {
 public:
  explicit FaerieController(AnimatedFaerie& faerie);
  void Update(float dt) override;
  // Never, while she lives.
  bool IsFinished() override;

 private:
  Handle<AnimatedFaerie> faerie_;
};

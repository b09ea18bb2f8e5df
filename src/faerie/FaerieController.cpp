/*
 * Each frame adds dt to its clock and, while its handle still reaches the fairy, advances her
 * wings and then her update.
 */
#include "faerie/FaerieController.h"

#include "faerie/AnimatedFaerie.h"

FaerieController::FaerieController(AnimatedFaerie& faerie)
    : IController("FaerieController"), faerie_(faerie.GetHandle()) {}

void FaerieController::Update(float dt) {
  time_ += dt;
  if (AnimatedFaerie* faerie = faerie_.Get()) {
    faerie->AdvanceWings(dt);
    faerie->Update(dt);
  }
}

bool FaerieController::IsFinished() { return !faerie_.IsAlive(); }

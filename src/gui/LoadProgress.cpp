/*
 * Keeps a single drawer in a function-local static and calls it only when one is set and
 * load-screen redraws are enabled.
 */
#include "gui/LoadProgress.h"

#include "kernel/Application.h"

namespace {
std::function<void()>& Drawer() {
  static std::function<void()> drawer;
  return drawer;
}
}  // namespace

void SetLoadingProgressDrawer(std::function<void()> drawer) { Drawer() = std::move(drawer); }

void DrawLoadingProgress() {
  if (Drawer() && loadScreenRedrawEnabled) Drawer()();
}

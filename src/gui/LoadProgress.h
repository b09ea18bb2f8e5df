#pragma once
#include <functional>

// One step of the load screen's progress, drawn by the layer loader after every widget
// entry and every layer. The load screen installs the drawer; without one (and while the
// application says the load screen may not be redrawn) a step does nothing.
void SetLoadingProgressDrawer(std::function<void()> drawer);
void DrawLoadingProgress();

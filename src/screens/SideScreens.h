#pragma once

// Enters the side screens reached from the title screen ("Help", "Highscores", "Credits")
// and the widgets "Water" and "Locator" into the widget factory (each only when absent).
void RegisterSideScreenFactories();

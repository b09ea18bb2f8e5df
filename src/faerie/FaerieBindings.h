#pragma once

class AnimatedFaerie;

// The fairy subsystem's script interface: "StartInitFaerie". The kernel registers the
// other fairy functions ("EndInitFaerie", "LoadFaerieAnimations", "LoadFaerieJobPresets",
// "HideFaerie"), which reach her through GetFaerie().
void AddFaerieLuaBindings();

// Makes the program's animated fairy the one fairy (SetFaerie), installs the hint lookup
// below and enters her widget and the animation editor's into the factory.
void InstallFaerie();
// A hint's "needDrawPalka" decides the fairy's wand as soon as a step gets the hint.
void InstallHintWandLookup();

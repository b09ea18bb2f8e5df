/*
 * Gives each receiver its own effect list, held by pointer so receivers stay movable.
 */
#include "fieldmodel/EnergyReceiver.h"

// A constructed receiver always has a list, which ClearReceivers dereferences without a check.
EnergyReceiver::EnergyReceiver() : effects(std::make_unique<EffectList>()) {}

#pragma once
#include <functional>
#include <string>

// The clicks and hover sounds of the standard controls go through here, so that tests can
// hear them without an audio device.
using ControlSoundPlayer = std::function<void(const std::string& sampleName)>;

// Plays the named sample through the sound system, or through the installed player.
void PlayControlSound(const std::string& sampleName);
// nullptr restores the sound system.
void SetControlSoundPlayer(ControlSoundPlayer player);

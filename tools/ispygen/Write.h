#pragma once
// Writes a built scene into the game folder: its pictures, "ISpy<Realm>Level.xml", its
// "_actions.xml" partner and the solution file the tests play; and the texts of every scene.

#include "Build.h"

#include <string>
#include <vector>

namespace ispygen {

// False (with a line on stderr) when a file cannot be written.
bool WriteScene(const BuiltScene& built, const std::string& gameFolder);
// "ISpyTexts.xml" (split-item popups and region names) and "ISpyHintMessages.xml" (the
// fairy's region hints) for all scenes.
bool WriteTexts(const std::vector<BuiltScene>& scenes, const std::string& gameFolder);
// The slot pictures: the whole tools, "textures/ISpyLevels/Slots/ISpy<Name>.png".
bool WriteSlotPictures(const BuiltScene& built, const std::string& gameFolder);

// Text ids the scene's hints name.
std::string SplitItemTextId(const Tool& tool);
std::string RegionNameId(const Region& region);
std::string RegionHintId(const Region& region);

}  // namespace ispygen

#pragma once
#include <map>
#include <memory>
#include <string>

#include "Level.h"

class TiXmlElement;

namespace levelgen {

// The Level element of a level, in the form and order the level editor saves.
std::unique_ptr<TiXmlElement> LevelElement(const Level& level);

// Levels by name: std::map keeps the byte-wise order in which the editor keeps the file sorted.
using LevelSet = std::map<std::string, std::unique_ptr<TiXmlElement>>;

// Adds every Level of a hand-made level file, replacing levels of the same name. False with a
// message when the file does not read.
bool AddLevelFile(const std::string& path, LevelSet& levels, std::string& error);

// Writes the levels in name order to `path` (through a temporary file renamed over it).
bool WriteLevelFile(const std::string& path, const LevelSet& levels, std::string& error);

}  // namespace levelgen

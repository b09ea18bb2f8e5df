#pragma once
#include <string>

#include "platform/Files.h"

// Writes a file the program keeps (the store, saved games, play logs, editors' files, caches)
// as Files::WriteFileAtomically does, and logs what a player keeping it through a symbolic
// link should learn: a link that led to no regular file (a device, a FIFO, a folder) is
// replaced by the saved file, not written through.
Files::WriteResult SaveFile(const std::string& path, const std::string& contents);

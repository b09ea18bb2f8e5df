#pragma once
#include <string>

#include "platform/Window.h"

namespace Platform {

// "Linux 6.1.0-18-amd64" and the like.
std::string ReadOsDescription();
// Physical memory in KiB: the total and what is available to a new program.
MemoryStatus ReadMemoryStatus();

}  // namespace Platform

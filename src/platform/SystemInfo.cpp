/*
 * Describes the machine: the kernel's name and release from uname, and memory figures from
 * /proc/meminfo. When no MemTotal line is found, sysinfo is used instead.
 */
#include "platform/SystemInfo.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstring>

namespace Platform {

std::string ReadOsDescription() {
  utsname name{};
  if (uname(&name) != 0) return "unknown";
  return std::string(name.sysname) + " " + name.release;
}

MemoryStatus ReadMemoryStatus() {
  MemoryStatus status;
  // /proc/meminfo knows what is really available (free plus reclaimable caches).
  if (FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      long long value = 0;
      // Each line is tried against both patterns, and lines for other fields match neither.
      if (std::sscanf(line, "MemTotal: %lld", &value) == 1) status.totalKiB = value;
      if (std::sscanf(line, "MemAvailable: %lld", &value) == 1) status.freeKiB = value;
    }
    std::fclose(f);
  }
  if (status.totalKiB == 0) {
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
      // sysinfo counts in units of mem_unit bytes, so the figures are multiplied before dividing
      // by 1024. Its free figure leaves out caches.
      status.totalKiB = static_cast<long long>(info.totalram) * info.mem_unit / 1024;
      status.freeKiB = static_cast<long long>(info.freeram) * info.mem_unit / 1024;
    }
  }
  return status;
}

}  // namespace Platform

/*
 * Keeps registration functions grouped by LuaStep in a map and runs them in step order against one
 * Lua state. It also holds the single widget bridge used by VariableSet's widget accessors.
 */
#include "kernel/LuaBindings.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The map is made on first use, so registrations added before main still find it built.
std::map<LuaStep, std::vector<LuaRegistration>>& Registry() {
  static std::map<LuaStep, std::vector<LuaRegistration>> registry;
  return registry;
}

LuaWidgetBridge& Bridge() {
  static LuaWidgetBridge bridge;
  return bridge;
}

}  // namespace

void AddLuaRegistration(LuaStep step, LuaRegistration registration) {
  if (!registration) return;
  // operator[] makes an empty list for a step not seen before.
  std::vector<LuaRegistration>& list = Registry()[step];
  if (std::find(list.begin(), list.end(), registration) == list.end())
    list.push_back(registration);
}

void RemoveLuaRegistration(LuaStep step, LuaRegistration registration) {
  std::vector<LuaRegistration>& list = Registry()[step];
  list.erase(std::remove(list.begin(), list.end(), registration), list.end());
}

void RegisterLuaBindings(lua_State* state) {
  // The kernel's functions are added on every run; duplicates are skipped, so they are present
  // even when no one added them.
  AddKernelLuaBindings();
  for (const auto& step : Registry())
    for (LuaRegistration registration : step.second) registration(state);
}

void SetLuaWidgetBridge(const LuaWidgetBridge& bridge) { Bridge() = bridge; }
const LuaWidgetBridge& GetLuaWidgetBridge() { return Bridge(); }

#pragma once
#include <functional>
#include <string>

#include "kernel/LuaInclude.h"

class Widget;

// Everything scripts can see is registered by RegisterLuaBindings right after the Lua state
// is made, in fixed steps. Each subsystem keeps its bindings beside its classes and adds
// them to the step they belong to; within a step, registrations run in the order added.
//
//     void AddGuiLuaBindings() {            // in src/gui/GuiBindings.cpp
//       AddLuaRegistration(LuaStep::kGuiClasses, &RegisterGuiClasses);
//       AddLuaRegistration(LuaStep::kGlobalGui, &RegisterGuiGlobal);
//     }
//
// The program's wiring (main.cpp) calls each subsystem's Add...LuaBindings before the
// application is built; the interface census test calls them too. The kernel's own
// bindings are always in.
enum class LuaStep {
  kValueTypes,      // Spline, Point, Color
  kMessages,        // Message, VariableSet
  kGuiClasses,      // Effect, Widget, Layer, GUIManager, ScreenImpl
  kControllers,     // IController, TControllerFactory, ControllerManager
  kFreeFunctions,
  kSound,           // SoundSystem
  kMessageManager,  // MessageManager
  kGameInfo,        // GameInfo
  kCutScenes,       // the layered-animation classes
  // The global objects, in this order.
  kGlobalGui,
  kGlobalScreen,
  kGlobalSound,
  kGlobalControlFactory,
  kGlobalKernel,
  kGlobalGameInfo,
  kGlobalMessageManager,
};

using LuaRegistration = void (*)(lua_State* state);

// Adding the same function to the same step again does nothing.
void AddLuaRegistration(LuaStep step, LuaRegistration registration);
void RemoveLuaRegistration(LuaStep step, LuaRegistration registration);
// Runs every registration, step by step (the kernel's included).
void RegisterLuaBindings(lua_State* state);

// How a widget crosses between Lua and the program for VariableSet's getWidget and
// setWidget; the GUI's bindings install it (Widget is theirs). Without it, getWidget answers
// nil and setWidget accepts only nil.
struct LuaWidgetBridge {
  // The widget as a Lua value (nil for none).
  std::function<luabind::object(lua_State*, Widget*)> toLua;
  // The widget a Lua value holds; false when the value is not a widget (nil is none).
  std::function<bool(const luabind::object&, Widget*&)> fromLua;
};
void SetLuaWidgetBridge(const LuaWidgetBridge& bridge);
const LuaWidgetBridge& GetLuaWidgetBridge();

// The kernel's registrations (KernelBindings.cpp), added by RegisterLuaBindings itself.
void AddKernelLuaBindings();

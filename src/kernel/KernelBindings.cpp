// The kernel's classes, functions and global objects as scripts see them.
#include <luabind/adopt_policy.hpp>
#include <luabind/dependency_policy.hpp>

#include <stdexcept>

#include "kernel/Application.h"
#include "kernel/Color.h"
#include "kernel/ControllerFactory.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/Interpolation.h"
#include "kernel/LuaBindings.h"
#include "kernel/Message.h"
#include "kernel/MessageManager.h"
#include "kernel/Point.h"
#include "kernel/ScriptRunner.h"
#include "kernel/Spline.h"
#include "kernel/VariableSet.h"

namespace {

using luabind::adopt;
using luabind::class_;
using luabind::constructor;
using luabind::def;
using luabind::dependency;
using luabind::module;
using luabind::result;

using FloatSpline = SplinePath<float>;

// Numbers reach int parameters truncated towards zero (Point(1.9, -1.9) is (1, -1)) and
// Color keeps the low 8 bits of each (300 is 44).
void RegisterValueTypes(lua_State* L) {
  // Spline is SplinePath<float>. The cast picks the addKey overload that takes const float&, since
  // a bare member pointer to an overloaded name cannot be bound.
  module(L)[
      class_<FloatSpline>("Spline")
          .def(constructor<>())
          .def("addKey", static_cast<void (FloatSpline::*)(const float&)>(&FloatSpline::addKey))
          .def("getFrame", &FloatSpline::getFrame)
          .def("getGlobalFrame", &FloatSpline::getGlobalFrame)
          .def("getGradient", &FloatSpline::getGradient)
          .def("getSectors", &FloatSpline::getSectors)
          .def("Clear", &FloatSpline::Clear)
          .def("CalculateGradient", &FloatSpline::CalculateGradient),
      class_<Point>("Point").def(constructor<int, int>()),
      class_<Color>("Color").def(constructor<int, int, int, int>()).def(constructor<int, int, int>())];
}

// Answers nil when the set holds no widget under name or when no bridge has installed toLua;
// otherwise the bridge turns the pointer into a Lua value.
luabind::object GetWidgetForLua(VariableSet& set, const std::string& name, lua_State* L) {
  Widget* widget = set.getWidget(name);
  const LuaWidgetBridge& bridge = GetLuaWidgetBridge();
  if (!widget || !bridge.toLua) return luabind::object();
  return bridge.toLua(L, widget);
}

void SetWidgetFromLua(VariableSet& set, const std::string& name, const luabind::object& value) {
  Widget* widget = nullptr;
  const LuaWidgetBridge& bridge = GetLuaWidgetBridge();
  // An absent or nil value clears the entry by storing nullptr. Any other value must be accepted
  // by fromLua, else the call throws with the entry's name and the set is left unchanged.
  if (value.is_valid() && luabind::type(value) != LUA_TNIL) {
    if (!bridge.fromLua || !bridge.fromLua(value, widget))
      throw std::runtime_error("setWidget: \"" + name + "\" is not given a widget");
  }
  set.setWidget(name, widget);
}

void RegisterMessages(lua_State* L) {
  // The constructors taking an int and a name are bound, but the one taking only an int is not, so
  // a script always names its message.
  module(L)[
      class_<Message>("Message")
          .def(constructor<const std::string&>())
          .def(constructor<const std::string&, const std::string&>())
          .def(constructor<const std::string&, int>())
          .def(constructor<const std::string&, const std::string&, int>())
          .def("is", static_cast<bool (Message::*)(const std::string&, const std::string&) const>(
                         &Message::is))
          .def("is", static_cast<bool (Message::*)(const std::string&) const>(&Message::is))
          .def("getVariables", static_cast<VariableSet& (Message::*)()>(&Message::getVariables),
               dependency(result, _1))
          .def("getIntegerParam", &Message::getIntegerParam)
          .def("getData", &Message::getData),
      class_<VariableSet>("VariableSet")
          .def(constructor<>())
          .def("getBool", &VariableSet::getBool)
          .def("getInt", &VariableSet::getInt)
          .def("getFloat", &VariableSet::getFloat)
          .def("getString", &VariableSet::getString)
          .def("getColor", &VariableSet::getColor)
          .def("getPoint", &VariableSet::getPoint)
          .def("getWidget", &GetWidgetForLua)
          .def("setBool", &VariableSet::setBool)
          .def("setInt", &VariableSet::setInt)
          .def("setFloat", &VariableSet::setFloat)
          .def("setString", &VariableSet::setString)
          .def("setColor", &VariableSet::setColor)
          .def("setPoint", &VariableSet::setPoint)
          .def("setWidget", &SetWidgetFromLua)];
}

// A controller made by the factory belongs to the script until kernel:addController hands
// it to the manager; one never added is collected with its Lua value.
IController* CreateController(TControllerFactory& factory, const std::string& name,
                              VariableSet& variables) {
  return factory.Create(name, variables);
}

void RegisterControllers(lua_State* L) {
  // adopt(result) gives Lua ownership of each new controller. adopt(_2) on addController releases
  // it again: _1 is the manager itself and _2 the controller passed in.
  module(L)[
      class_<IController>("IController"),
      class_<TControllerFactory>("TControllerFactory")
          .def("Create", &CreateController, adopt(result)),
      class_<Core::ControllerManager>("ControllerManager")
          .def("addController", &Core::ControllerManager::addController, adopt(_2))];
}

// Small wrappers let scripts reach the single faerie from GetFaerie without any binding of its
// class.
void HideFaerieForLua() { GetFaerie().Hide(false, false); }
void EndInitFaerie() { GetFaerie().LoadSkeletons(); }
void LoadFaerieAnimations(const std::string& file) { GetFaerie().LoadAnimations(file); }
void LoadFaerieJobPresets(const std::string& file) { GetFaerie().LoadJobPresets(file); }

void RegisterFreeFunctions(lua_State* L) {
  // Only getPeriod, ease and lerp of the numeric helpers are exposed; LerpInt and the random
  // functions stay in C++.
  module(L)[
      def("LoadFaerieJobPresets", &LoadFaerieJobPresets),
      def("LoadFaerieAnimations", &LoadFaerieAnimations),
      def("HideFaerie", &HideFaerieForLua),
      def("EndInitFaerie", &EndInitFaerie),
      def("getPeriod", &getPeriod),
      def("ease", &ease),
      def("lerp", &lerp),
      def("LoadResource", &LoadResource),
      def("SetCustomCursor", &SetCustomCursor),
      def("ResetSplash", &ResetSplash),
      def("SetWindowedMode", &SetWindowedMode),
      def("SetFullscreenMode", &SetFullscreenMode),
      def("CloseApplication", &CloseApplication)];
}

void RegisterMessageManager(lua_State* L) {
  // Scripts can only queue messages or clear both queues; popping and deferred dispatch are left
  // to the frame loop.
  module(L)[
      class_<Core::MessageManagerImpl>("MessageManager")
          .def("ClearAll", &Core::MessageManagerImpl::ClearAll)
          .def("putMessage", &Core::MessageManagerImpl::putMessage)];
}

void SetControlFactoryGlobal(lua_State* L) {
  // Each global holds a pointer to the instance the getter returns, so scripts act on that object
  // rather than on a copy.
  luabind::globals(L)["controlFactory"] = &GetControllerFactory();
}
void SetKernelGlobal(lua_State* L) {
  luabind::globals(L)["kernel"] = &Core::GetControllerManager();
}
void SetMessageManagerGlobal(lua_State* L) {
  luabind::globals(L)["messageManager"] = &Core::GetMessageManager();
}

}  // namespace

// The order of these calls does not matter. RegisterLuaBindings runs steps in LuaStep order, so
// the class steps run before the global steps that assign objects of those classes. Calling this
// again adds nothing, as duplicates are ignored.
void AddKernelLuaBindings() {
  AddLuaRegistration(LuaStep::kValueTypes, &RegisterValueTypes);
  AddLuaRegistration(LuaStep::kMessages, &RegisterMessages);
  AddLuaRegistration(LuaStep::kControllers, &RegisterControllers);
  AddLuaRegistration(LuaStep::kFreeFunctions, &RegisterFreeFunctions);
  AddLuaRegistration(LuaStep::kMessageManager, &RegisterMessageManager);
  AddLuaRegistration(LuaStep::kGlobalControlFactory, &SetControlFactoryGlobal);
  AddLuaRegistration(LuaStep::kGlobalKernel, &SetKernelGlobal);
  AddLuaRegistration(LuaStep::kGlobalMessageManager, &SetMessageManagerGlobal);
}

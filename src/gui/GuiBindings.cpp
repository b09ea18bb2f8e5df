// The GUI as scripts see it: the classes "Widget", "Layer", "GUIManager" and "ScreenImpl",
// the globals "GUI" and "Screen", and widgets inside variable sets.
#include "gui/GUIManager.h"
#include "gui/GuiEngineHooks.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "gui/Widget.h"
#include "kernel/LuaBindings.h"
#include "render/Effects.h"

namespace {

using luabind::class_;
using luabind::module;

// Free-function adapters let luabind expose field writes and member calls as methods of the Lua
// class Widget.
void SetWidgetColor(Widget& widget, const Color& colour) { widget.color = colour; }
void SetWidgetUpdate(Widget& widget, bool on) { widget.updateFlag = on; }
void AcceptWidgetMessage(Widget& widget, const Message& message) { widget.AcceptMessage(message); }
Message QueryWidgetState(Widget& widget, const Message& message) {
  return widget.QueryState(message);
}
ParticleEffect* AddWidgetEffect(Widget& widget, const std::string& name) {
  return widget.AddEffect(name);
}
// The widget's handle number, for messages that name a widget in their integer parameter.
int WidgetHandleNumber(Widget& widget) { return widget.GetHandle().Id(); }

// One module call registers all four classes; scripts see only the members listed here.
void RegisterGuiClasses(lua_State* L) {
  module(L)[class_<Widget>("Widget")
                .def("AcceptMessage", &AcceptWidgetMessage)
                .def("QueryState", &QueryWidgetState)
                .def("AddEffect", &AddWidgetEffect)
                .def("setColor", &SetWidgetColor)
                .def("setUpdate", &SetWidgetUpdate)
                .def("GetHandle", &WidgetHandleNumber),
            class_<Layer>("Layer")
                .def("getWidget", &Layer::getWidget)
                .def("setUpdate", &Layer::setUpdate),
            class_<Core::GUIManager>("GUIManager")
                .def("getLayer", &Core::GUIManager::getLayer)
                .def("LoadLayers", &Core::GUIManager::LoadLayers)
                .def("LoadText", &Core::GUIManager::LoadText)
                .def("setTextVariable", &Core::GUIManager::setTextVariable),
            class_<Core::ScreenImpl>("ScreenImpl")
                .def("pushLayer", &Core::ScreenImpl::pushLayer)
                .def("popLayer", &Core::ScreenImpl::popLayer)
                .def("setMainLayer", &Core::ScreenImpl::setMainLayer)
                .def("Clear", &Core::ScreenImpl::Clear)
                .def("RemoveLayer", &Core::ScreenImpl::RemoveLayer)];
}

// Setting GUI creates the manager if none exists yet; both globals hold pointers to the shared
// instances.
void SetGuiGlobal(lua_State* L) { luabind::globals(L)["GUI"] = &Core::GetGUIManager(); }
void SetScreenGlobal(lua_State* L) { luabind::globals(L)["Screen"] = &Core::GetScreen(); }

void InstallWidgetBridge() {
  LuaWidgetBridge bridge;
  // A null widget becomes an empty luabind object rather than a userdata.
  bridge.toLua = [](lua_State* L, Widget* widget) {
    return widget ? luabind::object(L, widget) : luabind::object();
  };
  bridge.fromLua = [](const luabind::object& value, Widget*& out) {
    // An invalid object or nil converts successfully to null, so scripts may pass nil where a
    // widget is expected.
    if (!value.is_valid() || luabind::type(value) == LUA_TNIL) {
      out = nullptr;
      return true;
    }
    boost::optional<Widget*> widget = luabind::object_cast_nothrow<Widget*>(value);
    // Any other value that is not a Widget makes the conversion fail.
    if (!widget) return false;
    out = *widget;
    return true;
  };
  SetLuaWidgetBridge(bridge);
}

}  // namespace

void AddGuiLuaBindings() {
  AddEffectsLuaBindings();  // "Effect" opens the GUI's group
  // The three steps are queued under their LuaStep keys here and run when the bindings are
  // registered.
  AddLuaRegistration(LuaStep::kGuiClasses, &RegisterGuiClasses);
  AddLuaRegistration(LuaStep::kGlobalGui, &SetGuiGlobal);
  AddLuaRegistration(LuaStep::kGlobalScreen, &SetScreenGlobal);
  // The widget bridge is installed at once, not through a registration step.
  InstallWidgetBridge();
}

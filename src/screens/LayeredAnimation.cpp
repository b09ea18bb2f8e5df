// The cut-scene widget and its player: the first "Upload", the window the layers are drawn
// into, the frame and the title; the script calls whose errors go to the log.
#include "screens/LayeredAnimation.h"

#include <tinyxml.h>

#include <exception>

#include "gui/GUIManager.h"
#include "gui/WidgetFactory.h"
#include "kernel/ControllerManager.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/LuaBindings.h"
#include "kernel/LuaInclude.h"
#include "kernel/MessageManager.h"
#include "kernel/ScriptRunner.h"
#include "kernel/Xml.h"
#include "render/FormattedText.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "screens/FinalScreen.h"

// A single title state, written by the script functions below and read by DrawTitle and
// QueryState.
CutSceneTitle& GetCutSceneTitle() {
  static CutSceneTitle title;
  return title;
}

std::string SceneTitleId(int scene) {
  // Scenes 1 to 7 map directly, 8 and 9 swap titles, and 30 uses "Scene_3a"; any other number
  // gives an empty id, which DrawTitle treats as no title.
  if (scene >= 1 && scene <= 7) return "Scene_" + std::to_string(scene);
  switch (scene) {
    case 8: return "Scene_9";
    case 9: return "Scene_8";
    case 10: return "Scene_10";
    case 30: return "Scene_3a";
    default: return std::string();
  }
}

namespace {
void LogScriptError(const std::string& caller, const std::string& error) {
  // Nothing is logged for an empty error string.
  if (!error.empty()) Log().WriteError("LUA Error calling [" + caller + "]", error);
}
}  // namespace

void CallCutSceneScript(const std::string& caller, const std::string& function) {
  LogScriptError(caller, GetScriptRunner().CallLuaFunctionForError(function));
}

void CallCutSceneScript(const std::string& caller, const std::string& function, float dt) {
  LogScriptError(caller, GetScriptRunner().CallLuaFunctionForError(function, double(dt)));
}

// ---------------------------------------------------------------- player

LayeredAnimationPlayer::LayeredAnimationPlayer(LayeredAnimation& widget)
    : IController("LayeredAnimationPlayer"), widget_(widget.GetHandle()) {
  // Constructing the player runs the script's AnimationReset, so in Upload that function runs once
  // before AnimationInit and again after it.
  Reset();
}

void LayeredAnimationPlayer::Reset() { CallCutSceneScript(kErrorName, "AnimationReset"); }

// The player counts as finished once the widget behind the handle is gone.
bool LayeredAnimationPlayer::IsFinished() { return !widget_.IsAlive(); }

void LayeredAnimationPlayer::Update(float dt) {
  if (stopped) return;
  auto* widget = dynamic_cast<LayeredAnimation*>(widget_.Get());
  if (!widget) return;
  time_ += dt;
  // All objects of all layers advance, hidden ones included, before the script's AnimationDo runs;
  // EffectObject checks its own visibility.
  for (auto& layer : widget->layerSet.layers)
    for (auto& object : layer->objects) object->Update(dt);
  CallCutSceneScript(kErrorName, "AnimationDo", dt);
}

// ---------------------------------------------------------------- widget

LayeredAnimation::LayeredAnimation(const std::string& name, const TiXmlElement& /*element*/)
    : LayeredAnimation(name) {}

LayeredAnimation::LayeredAnimation(const std::string& name)
    : Widget(name, IntRect(0, 0, 800, 600)) {}

// The player stays with the controller manager (which may have deleted it already): its
// handle to this widget dies here, and it answers finished at the manager's next pass.
LayeredAnimation::~LayeredAnimation() = default;

void LayeredAnimation::AcceptMessage(const Message& m) {
  if (m.is("Upload")) {
    // Only the first "Upload" loads; later ones are ignored.
    if (!initialised) Upload();
  } else if (!player) {
    // Before the first "Upload" there is nothing to play.
  } else if (m.is("Play")) {
    player->stopped = false;
  } else if (m.is("Stop")) {
    player->stopped = true;
  } else if (m.is("Reset")) {
    player->Reset();
  }
}

Message LayeredAnimation::QueryState(const Message& m) {
  // The reply carries the scene number the script last set; other queries get an empty message.
  if (m.is("GetCurrentScene")) return Message("SceneNumber", GetCutSceneTitle().sceneNumber);
  return Message();
}

bool LayeredAnimation::MouseDown(const Point& p) {
  // A press skips the scene: the layer's script decides what follows.
  if (player && !player->stopped && HitTest(p))
    Core::GetMessageManager().putMessage(Message("SkipScene"));
  return Widget::MouseDown(p);
}

void LayeredAnimation::Upload() {
  // The flag is set first, so a failed load is never retried and Draw still runs.
  initialised = true;
  TiXmlDocument document;
  // A missing or unreadable file leaves the set empty, but the script and the player are still set
  // up.
  if (LoadXmlFile(document, setFile) && document.RootElement()) {
    if (const TiXmlElement* set = document.RootElement()->FirstChildElement("LayerSet"))
      layerSet.Load(*set);
    else
      LogError(setFile + ": no LayerSet");
  }
  // The set is entered before the script file runs, so the file can refer to it as it loads.
  EnterSetIntoScript();
  GetScriptRunner().DoFile(scriptFile);
  // The controller manager takes the player; the widget keeps only a pointer for its messages.
  player = new LayeredAnimationPlayer(*this);
  Core::GetControllerManager().addController(player);
  background = GetLayerResources().FindTexture("#MultBackground");
  CallCutSceneScript(name, "AnimationInit");
  CallCutSceneScript(name, "AnimationReset");
}

void LayeredAnimation::EnterSetIntoScript() {
  lua_State* L = GetScriptRunner().State();
  // Without a state or a set name, nothing is entered.
  if (!L || layerSet.name.empty()) return;
  try {
    luabind::object set = luabind::newtable(L);
    for (auto& layer : layerSet.layers) {
      luabind::object entry = luabind::newtable(L);
      entry["layer"] = layer.get();
      for (auto& object : layer->objects) entry[object->name] = object.get();
      // Each layer's table holds the layer under "layer" and each object under its own name; a
      // later layer or object of the same name replaces an earlier one.
      set[layer->name] = entry;
    }
    luabind::globals(L)[layerSet.name] = set;
  } catch (const std::exception& e) {
    LogError("LayeredAnimation: the layer set could not be entered into the script: " +
             std::string(e.what()));
  }
}

void LayeredAnimation::Draw() {
  if (!initialised) return;
  RenderDevice& device = GetRenderDevice();
  Viewport window;
  window.x = kWindowX, window.y = kWindowTop;
  window.width = kWindowWidth, window.height = kWindowHeight;
  // The layers are drawn into the cut-scene window alone: the viewport and both matrices are set
  // for it here and restored afterwards.
  device.SetViewport(window);
  device.SetMatrixMode(RenderDevice::kProjection);
  device.PushMatrix();
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PushMatrix();
  device.SetTransform(TransformKind::Projection,
                      Matrix::OrthoLH(float(kWindowWidth), float(kWindowHeight), -100.0f, 100.0f));
  // Moving the world by half the window puts (0, 0) at the window's corner.
  device.SetTransform(TransformKind::World,
                      Matrix::Translation(-kWindowWidth / 2.0f, -kWindowHeight / 2.0f, 0.0f));
  device.SetTransform(TransformKind::View, Matrix::Identity());
  for (auto& layer : layerSet.layers) layer->Draw();
  // The full viewport and the saved matrices come back before the background, which is drawn after
  // the layers and so over them.
  device.SetViewport(Viewport());
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PopMatrix();
  device.SetMatrixMode(RenderDevice::kProjection);
  device.PopMatrix();
  device.SetMatrixMode(RenderDevice::kWorld);
  device.SetBlendMode(0);
  device.SetWhite();
  if (background && background->imageWidth > 0) {
    device.BindTexture(*background);
    device.DrawRect(0, 0, background->paddedWidth, background->paddedHeight);
  }
  DrawTitle();
}

void LayeredAnimation::DrawTitle() {
  const CutSceneTitle& title = GetCutSceneTitle();
  const std::string id = SceneTitleId(title.sceneNumber);
  if (id.empty()) return;
  FormattedText* text = FindFormattedText(id);
  if (!text) return;
  // Only the low 8 bits of the alpha are used: 300 becomes 44.
  text->SetColor(Color(255, 255, 255, title.titleAlpha & 0xFF));
  GetRenderDevice().DrawFormattedText(Point(title.titleX, title.titleY), *text);
  GetRenderDevice().SetWhite();
}

// ---------------------------------------------------------------- script interface

namespace {

// Stored for DrawTitle with no range check.
void SetAlpha(int alpha) { GetCutSceneTitle().titleAlpha = alpha; }

void SetIdTextScene(int scene, int x, int y) {
  CutSceneTitle& title = GetCutSceneTitle();
  title.sceneNumber = scene;
  title.titleX = x;
  title.titleY = y;
}

// Accepted; playback does not depend on it.
void SetSpeed(int /*speed*/) {}

}  // namespace

void RegisterLayeredAnimationBindings(lua_State* L) {
  using namespace luabind;
  // Scripts read and write these fields directly on the objects, and Do reaches each object's own
  // commands.
  module(L)[class_<LayerSet>("LayerSet").def("getLayer", &LayerSet::getLayer),
            class_<AnimLayer>("AnimLayer")
                .def_readwrite("x", &AnimLayer::x)
                .def_readwrite("y", &AnimLayer::y)
                .def_readwrite("scale", &AnimLayer::scale)
                .def_readwrite("isVisible", &AnimLayer::isVisible)
                .def("getObject", &AnimLayer::getObject),
            class_<LayerObject>("LayerObject")
                .def_readwrite("x", &LayerObject::x)
                .def_readwrite("y", &LayerObject::y)
                .def_readwrite("rotX", &LayerObject::rotX)
                .def_readwrite("rotY", &LayerObject::rotY)
                .def_readwrite("scale", &LayerObject::scale)
                .def_readwrite("scaleX", &LayerObject::scaleX)
                .def_readwrite("scaleY", &LayerObject::scaleY)
                .def_readwrite("angle", &LayerObject::angle)
                .def_readwrite("isVisible", &LayerObject::isVisible)
                .def_readwrite("color", &LayerObject::color)
                .def("Do", &LayerObject::Do),
            def("SetAlpha", &SetAlpha), def("SetIdTextScene", &SetIdTextScene),
            def("SetSpeed", &SetSpeed)];
}

void RegisterCutSceneFactories() {
  WidgetFactory::Register("LayeredAnimation", &CreateNamedWidget<LayeredAnimation>);
  WidgetFactory::Register("FinalScreen", &CreateNamedWidget<FinalScreen>);
}

void AddCutSceneLuaBindings() {
  // The bindings are registered under the cut-scene step of the Lua registrations.
  AddLuaRegistration(LuaStep::kCutScenes, &RegisterLayeredAnimationBindings);
}

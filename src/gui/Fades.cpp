/*
 * Runs screen transitions as controllers. The factory builds each one from a VariableSet, calls
 * Update every frame and asks IsFinished, which also does the closing work once the time is up.
 * Fader recolours one widget, CrossFade hides a screen rebuild behind a black layer, and the push
 * and pop sliders move a menu layer with the fairy's hand along spline paths built in their
 * constructors. All of them act on the shared screen stack and reach scripts, sound and resources
 * only through GetFadeServices. A controller whose required keys are missing logs one error and
 * finishes at once.
 */
#include "gui/Fades.h"

#include <algorithm>

#include "gameinfo/GameInfo.h"
#include "gui/ControlSounds.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "gui/Widget.h"
#include "kernel/ControllerFactory.h"
#include "kernel/Faerie.h"
#include "kernel/FrameLog.h"
#include "kernel/HtmlLog.h"
#include "kernel/Input.h"
#include "kernel/ScriptRunner.h"
#include "kernel/VariableSet.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"

// ---- services ----

void FadeServices::CallLuaFunction(const std::string& name) {
  // The default services only forward to the global script runner, sound system, resource manager
  // and store.
  GetScriptRunner().CallLuaFunction(name);
}
void FadeServices::FadeOutTrack(const std::string& name, float seconds) {
  Sound::GetSoundSystem().FadeOutTrack(name, seconds);
}
void FadeServices::UploadResourceGroup(const std::string& group) {
  GetResourceManager().UploadResourceGroup(group);
}
void FadeServices::PrepareResourceGroup(const std::string& group) {
  GetResourceManager().PrepareResourceGroup(group);
}
void FadeServices::HoldPreparedUploads(bool held) {
  GetResourceManager().HoldPreparedUploads(held);
}
bool FadeServices::PreparedUploadsPending() { return GetResourceManager().HasPreparedUploads(); }
void FadeServices::DropPreparedPictureFiles() { GetResourceManager().DropPreparedPictureFiles(); }
void FadeServices::SaveGameInfo() { GetGameInfo().SaveGameInfo(); }

namespace {
// The installed services, which are not owned here; null means the static defaults are used.
FadeServices* g_services = nullptr;

// Typed lookups that tolerate a missing key or a value of another kind.
template <class T>
bool Read(const VariableSet& params, const char* key, T& out) {
  // On a missing key or a value of another type, out is left untouched, so the caller's default
  // stands.
  const VariableSet::Value* value = params.Find(key);
  if (!value) return false;
  const T* held = std::get_if<T>(value);
  if (!held) return false;
  out = *held;
  return true;
}

Layer* FindLayer(const std::string& name) { return Core::GetGUIManager().getLayer(name); }

Widget* FindWidget(const std::string& layerName, const std::string& widgetName) {
  return Core::GetGUIManager().FindWidget(layerName, widgetName);
}

void Send(Widget* widget, const char* name) {
  if (widget) widget->AcceptMessage(Message(name));
}

void LogFadeError(const char* controller, const std::string& what) {
  Log().WriteError(controller, what);
}

void DispatchAtPointer() {
  const MouseState& mouse = Mouse();
  // Sends a mouse move at the pointer, with y flipped as 600 - y, so the changed screen sees the
  // pointer where it is.
  DispatchMouseMove(Point(mouse.x, 600 - mouse.y));
}

Core::ScreenImpl& Screen() { return Core::GetScreen(); }
}  // namespace

FadeServices& GetFadeServices() {
  static FadeServices defaults;
  return g_services ? *g_services : defaults;
}
void SetFadeServices(FadeServices* services) { g_services = services; }

// Each channel, including alpha, goes through LerpColorByte with the same t.
Color LerpColor(const Color& from, const Color& to, float t) {
  Color c;
  c.r = LerpColorByte(from.r, to.r, t);
  c.g = LerpColorByte(from.g, to.g, t);
  c.b = LerpColorByte(from.b, to.b, t);
  c.a = LerpColorByte(from.a, to.a, t);
  return c;
}

// ---- Fader ----

Fader::Fader(VariableSet& params) : IController("Fader varset") {
  // A null widget value counts as missing.
  const bool hasWidget = Read(params, "Widget", widget_) && widget_;
  const bool hasColour = Read(params, "To", toColor_);
  Read(params, "PopLayer", popAtEnd_);
  hasEndHandler_ = Read(params, "EndHandler", endHandler_);
  std::string type;
  // Any type other than "Scaled" leaves scaling off.
  if (Read(params, "FaderType", type)) scaled_ = type == "Scaled";
  hasLayer_ = Read(params, "Layer", layerName_);
  // When invalid, Update does nothing and IsFinished reports true at once, with no pop and no
  // handler.
  if (!hasWidget || !hasColour) {
    LogFadeError("Fader", !hasWidget ? "no \"Widget\" to fade" : "no \"To\" colour");
    return;
  }
  valid_ = true;
  ClearActiveWidgets();  // no widget takes input until the screen next refreshes the set
  // The start colour is taken now, so the fade begins from whatever colour the widget has when the
  // controller is built.
  fromColor_ = widget_->color;
  if (scaled_) PlayControlSound("WindowFade");
}

void Fader::SetColourOnWidget(const Color& c) {
  widget_->color = c;
  for (Widget* child : widget_->children) child->color = c;
}

void Fader::Update(float dt) {
  if (!valid_) return;
  if (scaled_) {
    // With a pop at the end, the layer grows from 1 to 1.2; otherwise it shrinks from 1.2 to 1. At
    // time 0.5 both give 1.1, and the clamp holds the range once time passes 1.
    float s = popAtEnd_ ? 1.0f + 0.2f * time_ : 1.2f - 0.2f * time_;
    s = std::clamp(s, 1.0f, 1.2f);
    if (Layer* current = Screen().CurrentLayer()) current->scale = s;
  }
  // The colour uses the time before this step's advance, so the last frame can stop short of
  // toColor_; IsFinished then sets it exactly.
  SetColourOnWidget(LerpColor(fromColor_, toColor_, time_));
  // kSpeed 3 finishes in 1/3 s, which is 20 frames at dt 1/60.
  time_ += dt * kSpeed;
}

bool Fader::IsFinished() {
  if (!valid_) return true;
  if (time_ < 1.0f) return false;
  // Final work, in this order: scale back to 1, the named layer removed (or the top one popped),
  // the handler run, the final colour set and a pointer move sent.
  if (Layer* current = Screen().CurrentLayer()) current->scale = 1.0f;
  if (popAtEnd_) {
    if (hasLayer_)
      Screen().RemoveLayer(layerName_);
    else
      Screen().popLayer();
  }
  if (hasEndHandler_) GetFadeServices().CallLuaFunction(endHandler_);
  SetColourOnWidget(toColor_);
  DispatchAtPointer();
  return true;
}

// ---- CrossFade ----

CrossFade::CrossFade(VariableSet& params) : IController("CrossFade varset") {
  // Up to three layers. A name that finds no layer leaves its slot null, and later code skips null
  // slots after the first.
  static const char* const keys[3] = {"Layer1", "Layer2", "Layer3"};
  for (int i = 0; i < 3; ++i) {
    std::string name;
    if (Read(params, keys[i], name)) layers_[i] = FindLayer(name);
  }
  Read(params, "EndHandler", endHandler_);
  Read(params, "CrossHandler", crossHandler_);
  Layer* cross = FindLayer("Cross");
  blackScreen_ = cross ? cross->getWidget("BlackScreen") : nullptr;
  // Layer1 and the BlackScreen widget of the Cross layer are required. Without them the fade
  // finishes at once, and the end handler is cleared so IsFinished calls nothing.
  if (!layers_[0] || !blackScreen_) {
    LogFadeError("CrossFade", !layers_[0] ? "\"Layer1\" names no loaded layer"
                                          : "no layer \"Cross\" with a widget \"BlackScreen\"");
    finished_ = true;
    endHandler_.clear();  // nothing happened that a script could go on from
    return;
  }
  // Cross goes on top of the current screen, black at alpha 0, and darkens over the first half.
  Screen().pushLayer(cross);
  blackScreen_->color = Color(0, 0, 0, 0);
  // Decoding of the new layers' pictures starts now, but their upload is held until Empty.
  for (Layer* layer : layers_)
    if (layer) GetFadeServices().PrepareResourceGroup(layer->GetName());
  HoldUploads(true);
}

// Releases a hold that is still in place if the controller is destroyed before Empty; HoldUploads
// ignores a repeated release.
CrossFade::~CrossFade() { HoldUploads(false); }

void CrossFade::HoldUploads(bool held) {
  // Only a change reaches the services, so they see each hold and each release once.
  if (held == uploadsHeld_) return;
  uploadsHeld_ = held;
  GetFadeServices().HoldPreparedUploads(held);
}

void CrossFade::Empty() {
  // layers_[0] is non-null here: otherwise the constructor marks the fade finished, and Update
  // never reaches Empty.
  FrameLog::Scope noted([&] { return "cross-fade emptied the screen for " + layers_[0]->GetName(); });
  emptied_ = true;
  Screen().ReleaseStackedLayerGroups();
  Screen().Reset();  // empty stack, no current layer
  Screen().pushLayer(FindLayer("Cross"));  // black while the pictures come
  GetFadeServices().CallLuaFunction("ResetFadeScreens");
  // Only now, with the old screen released, may the prepared pictures upload.
  HoldUploads(false);
}

void CrossFade::Cross() {
  FrameLog::Scope noted([&] { return "cross-fade midpoint to " + layers_[0]->GetName(); });
  // Update normally empties the screen first; this call keeps that order if it has not.
  if (!emptied_) Empty();
  FadeServices& services = GetFadeServices();
  crossed_ = true;
  // Clears the Cross layer that Empty pushed before the new stack is built.
  Screen().Reset();
  services.UploadResourceGroup(layers_[0]->GetName());
  services.FadeOutTrack("LockedBookSnake", 0.5f);
  Send(FindWidget("Hint", "Hint"), "Reset");
  if (!crossHandler_.empty()) {
    services.CallLuaFunction(crossHandler_);
    services.CallLuaFunction("ResetFadeScreens");
  }
  // The store is saved after any cross handler has run and before the new layers are set up.
  services.SaveGameInfo();
  // Layer1 becomes the main layer; Layer2 and Layer3, if found, are uploaded and stacked above it
  // in that order.
  Screen().setMainLayer(layers_[0]);
  for (int i = 1; i < 3; ++i) {
    if (!layers_[i]) continue;
    services.UploadResourceGroup(layers_[i]->GetName());
    Screen().pushLayer(layers_[i]);
  }
  Screen().Refresh();
  // Cross goes back on top, still black, so the second half can fade it out over the new screen.
  Screen().pushLayer(FindLayer("Cross"));
  // The new screen is built: what its loaders did not take is not coming.
  services.DropPreparedPictureFiles();
}

void CrossFade::Update(float dt) {
  if (finished_) return;
  // Time runs at 2 per second: 0 to 1 darkens in 0.5 s and 1 to 2 clears in 0.5 s, so each half is
  // 30 frames at dt 1/60.
  time_ += 2.0f * dt;
  if (!crossed_ && time_ >= 1.0f) {
    // The first frame past 1 only sets full black and returns, so one fully black frame is shown
    // before the screen is emptied.
    if (!blackHeld_) {
      blackScreen_->color = Color(0, 0, 0, 255);
      blackHeld_ = true;
      return;
    }
    if (!emptied_) Empty();
    // While pictures are still pending, the fade waits with time pinned at 1, for at most 1.5 s of
    // accumulated dt; after that, Cross runs with whatever is left.
    if (blackSeconds_ < kMaxBlackSeconds && GetFadeServices().PreparedUploadsPending()) {
      blackSeconds_ += dt;
      time_ = 1.0f;
      return;
    }
    Cross();
  }
  // At 2 the Cross layer is removed, so the colour need not be set again.
  if (time_ >= 2.0f) {
    finished_ = true;
    Screen().RemoveLayer("Cross");
    return;
  }
  // In the first half alpha goes from 0 to 255 over time 0..1, and in the second half from 255
  // back to 0 over time 1..2; time 1.5 gives about half alpha.
  if (time_ < 1.0f)
    blackScreen_->color = LerpColor(Color(0, 0, 0, 0), Color(0, 0, 0, 255), time_);
  else
    blackScreen_->color = LerpColor(Color(0, 0, 0, 255), Color(0, 0, 0, 0), time_ - 1.0f);
}

bool CrossFade::IsFinished() {
  if (finished_ && !endHandler_.empty()) {
    // The handler is copied and cleared before the call, so a call that reaches IsFinished again
    // does not run it twice.
    const std::string handler = endHandler_;
    endHandler_.clear();  // a manager that asks twice runs it once
    GetFadeServices().CallLuaFunction(handler);
  }
  return finished_;
}

// ---- sliders ----

void SliderPaths::Finish() {
  // Called after all four paths have their keys.
  layerX.CalculateGradient(false);
  layerY.CalculateGradient(false);
  handX.CalculateGradient(false);
  handY.CalculateGradient(false);
}

namespace {
// Both sliders last kSlideTime. The push slider spends 1 s reaching and then 1.75 s carrying; the
// pop slider carries first and then returns for 1 s. The 0.5714286 below is 1 / kCarryTime, which
// maps carry time onto 0..1.
constexpr float kCarryTime = 1.75f;
constexpr float kSlideTime = 2.75f;

// Each value is entered twice; the sliders sample these paths at 0 for the first value and at 1
// for the second.
void AddHeld(SplinePath<float>& path, float first, float second) {
  path.addKey(first, 0.0f);
  path.addKey(first, 0.0f);
  path.addKey(second, 0.0f);
  path.addKey(second, 0.0f);
}

// The keys every slider reads; reports what is missing.
bool ReadSliderKeys(const char* controller, VariableSet& params, bool needLayer,
                    Layer*& layer, Point& handPoint, Point& appearOffset, Widget*& hideWidget,
                    Widget*& showWidget, Widget*& blackScreen) {
  // The layer comes from "Layer" only when needLayer is set; otherwise the layer the caller preset
  // is checked.
  std::string layerName;
  if (needLayer) {
    if (Read(params, "Layer", layerName)) layer = FindLayer(layerName);
  }
  int type = 0;
  Read(params, "Type", type);  // only the one kind of path exists; every type moves so
  Read(params, "FaerieHandPoint", handPoint);
  Read(params, "AppearOffset", appearOffset);
  Read(params, "HideFaerie", hideWidget);
  Read(params, "ShowFaerie", showWidget);
  // The dimming widget is the BlackScreen of fadeLayer, which is "MainMenuFade" unless given.
  std::string fadeLayer = "MainMenuFade";
  Read(params, "fadeLayer", fadeLayer);
  blackScreen = FindWidget(fadeLayer, "BlackScreen");
  std::string missing;
  // Only the first missing item is reported.
  if (!layer) missing = needLayer ? "\"Layer\" names no loaded layer" : "no current layer";
  else if (!hideWidget) missing = "no \"HideFaerie\" widget";
  else if (!showWidget) missing = "no \"ShowFaerie\" widget";
  else if (!blackScreen) missing = "no widget \"BlackScreen\" in the layer \"" + fadeLayer + "\"";
  if (missing.empty()) return true;
  LogFadeError(controller, missing);
  return false;
}
}  // namespace

FadePushSlider::FadePushSlider(VariableSet& params) : IController("FadePushSlider") {
  valid_ = ReadSliderKeys("FadePushSlider", params, true, layer_, faerieHandPoint_,
                          appearOffset_, hideFaerieWidget_, showFaerieWidget_, blackScreen_);
  if (!valid_) return;
  std::string fadeLayer = "MainMenuFade";
  Read(params, "fadeLayer", fadeLayer);
  // The dimming layer goes underneath and the slid layer on top; a pop slider later pops these
  // two.
  Screen().pushLayer(FindLayer(fadeLayer));
  Screen().pushLayer(layer_);
  Send(hideFaerieWidget_, "HideFaerie");
  Send(showFaerieWidget_, "ShowFaerie");
  blackScreen_->color = Color(0, 0, 0, 0);

  Faerie& faerie = GetFaerie();
  const Faerie::Position hand = faerie.GetHandPosition();
  // The layer starts appearOffset.y - 600 below its rest at 0: appearOffset.y 100 starts it at
  // -500. layerX has two zero keys, so the layer does not move sideways.
  const float a = static_cast<float>(appearOffset_.y - 600);
  paths_.layerX.addKey(0.0f, 0.0f);
  paths_.layerX.addKey(0.0f, 0.0f);
  AddHeld(paths_.layerY, a, 0.0f);
  const float startX = paths_.layerX.getGlobalFrame(0.0f);
  const float startY = paths_.layerY.getGlobalFrame(0.0f);
  // The hand path runs from the fairy's current hand to the hand point on the layer's start
  // position.
  AddHeld(paths_.handX, hand.x, startX + faerieHandPoint_.x);
  AddHeld(paths_.handY, hand.y, startY + faerieHandPoint_.y);
  paths_.Finish();
  PlaceLayer(startX, startY);

  faerie.ClearJobs();
  faerie.EnableWingSound(true);
  faerie.AddPlayJob("BeginMenuAnim", 1);
  faerie.AddPlayJob("SitandUpMove", 1);
  faerie.NextJob();
}

void FadePushSlider::PlaceLayer(float x, float y) {
  layer_->position = Vec3{x, y, 0.0f};
}

void FadePushSlider::Update(float dt) {
  if (!valid_) return;
  time_ += dt;
  Faerie& faerie = GetFaerie();
  // In the first second the hand reaches along its path while the layer stays put.
  if (time_ < 1.0f) {
    faerie.SetHandPosition(paths_.handX.getGlobalFrame(time_), paths_.handY.getGlobalFrame(time_));
    return;
  }
  // Carry: a runs from 0 to 1 over 1.75 s, dimming towards alpha 128 while the hand rides the
  // layer. At time 1.875, a is 0.5 and alpha is 64.
  const float a = std::min(time_ - 1.0f, kCarryTime) * 0.5714286f;
  blackScreen_->color = Color(0, 0, 0, static_cast<int>(a * 128.0f));
  PlaceLayer(paths_.layerX.getGlobalFrame(a), paths_.layerY.getGlobalFrame(a));
  faerie.SetHandPosition(faerieHandPoint_.x + layer_->position.x,
                         faerieHandPoint_.y + layer_->position.y);
}

bool FadePushSlider::IsFinished() {
  if (!valid_) return true;
  // At 2.75 s everything snaps to its end: alpha 128, the layer at the path's end (0, 0), and the
  // hand at faerieHandPoint_.
  if (time_ < kSlideTime) return false;
  blackScreen_->color = Color(0, 0, 0, 128);
  PlaceLayer(paths_.layerX.getGlobalFrame(1.0f), paths_.layerY.getGlobalFrame(1.0f));
  Faerie& faerie = GetFaerie();
  faerie.AddPlayJob("UpMove", -1);
  faerie.EnableWingSound(true);
  faerie.NextJob();
  faerie.SetHandPosition(static_cast<float>(faerieHandPoint_.x),
                         static_cast<float>(faerieHandPoint_.y));
  Send(showFaerieWidget_, "IdleFaerie");
  // The layer rests in place from here until a pop slider takes it out again.
  Log().Print("FadePushSlider: " + layer_->GetName() + " in place");
  return true;
}

FadePopSlider::FadePopSlider(VariableSet& params) : IController("FadePopSlider") {
  // Preset because ReadSliderKeys does not look the layer up here; having no current layer is
  // reported as an error.
  layer_ = Screen().CurrentLayer();
  valid_ = ReadSliderKeys("FadePopSlider", params, false, layer_, faerieHandPoint_,
                          appearOffset_, hideFaerieWidget_, showFaerieWidget_, blackScreen_);
  if (!valid_) return;
  Read(params, "SourceHandPoint", sourceHandPoint_);
  hasEndHandler_ = Read(params, "EndHandler", endHandler_);
  Send(hideFaerieWidget_, "UnidleFaerie");
  // Starts at alpha 128, where a push slider leaves the dimming.
  blackScreen_->color = Color(0, 0, 0, 128);
  ClearActiveWidgets();

  const float a = static_cast<float>(appearOffset_.y - 600);
  paths_.layerX.addKey(0.0f, 0.0f);
  paths_.layerX.addKey(0.0f, 0.0f);
  // The reverse path runs from rest at 0 down to appearOffset.y - 600; the hand path then goes
  // from the hand point at that end position to sourceHandPoint_.
  AddHeld(paths_.layerY, 0.0f, a);
  const float endX = paths_.layerX.getGlobalFrame(1.0f);
  const float endY = paths_.layerY.getGlobalFrame(1.0f);
  AddHeld(paths_.handX, endX + faerieHandPoint_.x, static_cast<float>(sourceHandPoint_.x));
  AddHeld(paths_.handY, endY + faerieHandPoint_.y, static_cast<float>(sourceHandPoint_.y));
  paths_.Finish();
  PlaceLayer(paths_.layerX.getGlobalFrame(0.0f), paths_.layerY.getGlobalFrame(0.0f));

  Faerie& faerie = GetFaerie();
  faerie.ClearJobs();
  faerie.EnableWingSound(true);
  faerie.AddPlayJob("SitandUpMove", 1);
  faerie.AddPlayJob("BeginMenuAnim", 1);
  faerie.NextJob();
}

void FadePopSlider::PlaceLayer(float x, float y) { layer_->position = Vec3{x, y, 0.0f}; }

void FadePopSlider::Update(float dt) {
  if (!valid_) return;
  time_ += dt;
  Faerie& faerie = GetFaerie();
  // The carry comes first: c = time / 1.75, alpha falls from 128 towards 0, and the hand rides the
  // layer. At time 0.875, c is 0.5 and alpha is 64.
  if (time_ < kCarryTime) {
    const float c = time_ * 0.5714286f;
    blackScreen_->color = Color(0, 0, 0, 128 - static_cast<int>(c * 128.0f));
    PlaceLayer(paths_.layerX.getGlobalFrame(c), paths_.layerY.getGlobalFrame(c));
    faerie.SetHandPosition(faerieHandPoint_.x + layer_->position.x,
                           faerieHandPoint_.y + layer_->position.y);
    return;
  }
  // Afterwards the layer is held at its end while the hand returns along its path over the last
  // second.
  PlaceLayer(paths_.layerX.getGlobalFrame(1.0f), paths_.layerY.getGlobalFrame(1.0f));
  faerie.SetHandPosition(paths_.handX.getGlobalFrame(time_ - kCarryTime),
                         paths_.handY.getGlobalFrame(time_ - kCarryTime));
}

bool FadePopSlider::IsFinished() {
  if (!valid_) return true;
  if (time_ < kSlideTime) return false;
  for (int i = 0; i < 2; ++i) {
    // Pops at most two layers, matching the dimming and slid layers a push slider pushes; an empty
    // stack or a null top is left alone.
    if (!Screen().LayerStack().empty() && Screen().LayerStack().back()) Screen().popLayer();
  }
  Faerie& faerie = GetFaerie();
  faerie.SetHandPosition(paths_.handX.getGlobalFrame(1.0f), paths_.handY.getGlobalFrame(1.0f));
  faerie.ClearJobs();
  faerie.AddPlayJob("001 Siting  02", -1);
  faerie.NextJob();
  faerie.EnableWingSound(true);
  faerie.SetWand(false);
  Send(hideFaerieWidget_, "HideFaerie");
  Send(showFaerieWidget_, "ShowFaerie");
  if (hasEndHandler_) {
    // Cleared before the call, so a repeated IsFinished runs the handler once.
    hasEndHandler_ = false;
    GetFadeServices().CallLuaFunction(endHandler_);
  }
  return true;
}

// ---- registration ----

namespace {
template <class C>
void RegisterController(const char* name) {
  // Each name maps to a function that heap-allocates the controller from the params.
  GetControllerFactory().Register(
      name, [](VariableSet& params) -> IController* { return new C(params); });
}
}  // namespace

void RegisterFadeControllers() {
  RegisterController<Fader>("Fader");
  RegisterController<FadePushSlider>("FadePushSlider");
  RegisterController<FadePopSlider>("FadePopSlider");
  RegisterController<CrossFade>("CrossFade");
}

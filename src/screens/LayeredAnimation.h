#pragma once
#include <string>

#include "gui/Widget.h"
#include "kernel/Controller.h"
#include "kernel/Handle.h"
#include "screens/LayerSet.h"

class TiXmlElement;
class Texture2D;
struct lua_State;

// What the cut-scene script sets for the title: the scene number (which chooses the title
// text) and where and how opaque the title stands.
struct CutSceneTitle {
  int sceneNumber = 0;
  int titleX = 0, titleY = 0;
  int titleAlpha = 255;  // only its low byte counts
};
CutSceneTitle& GetCutSceneTitle();
// The text id of a scene's title; empty for a scene without one (8 and 9 are crossed).
std::string SceneTitleId(int sceneNumber);

// Calls the cut-scene script's global functions; an error becomes an error line of the
// HTML log ("LUA Error calling [" + caller + "]") and never a box.
void CallCutSceneScript(const std::string& caller, const std::string& function);
void CallCutSceneScript(const std::string& caller, const std::string& function, float dt);

class LayeredAnimation;

// Plays the cut-scenes: while not stopped it advances every object of every layer and then
// the script's "AnimationDo". It stays in the controller manager for the rest of the run;
// it reaches its widget's layer set through the widget's handle.
class LayeredAnimationPlayer : public IController {
 public:
  static constexpr const char* kErrorName = "LayeredAnimationPlayer";
  explicit LayeredAnimationPlayer(LayeredAnimation& widget);
  void Update(float dt) override;
  // Never while its widget lives.
  bool IsFinished() override;
  // Asks the script to set the scene back ("AnimationReset").
  void Reset();

  bool stopped = true;

 private:
  Handle<Widget> widget_;
};

// The cut-scene widget ("Mult" of the layer "Mult"): on its first "Upload" it reads the
// layer set of "mults.xml", enters it into the script, runs "mult.lua" and makes the player;
// it draws the set into a 500 x 340 window, the frame picture over the screen and the
// scene's title. A press while it plays posts "SkipScene" for the layer's script.
class LayeredAnimation : public Widget {
 public:
  static constexpr int kWindowX = 150, kWindowTop = 28, kWindowWidth = 500, kWindowHeight = 340;

  LayeredAnimation(const std::string& name, const TiXmlElement& element);
  explicit LayeredAnimation(const std::string& name);
  ~LayeredAnimation() override;

  void Draw() override;
  void AcceptMessage(const Message& message) override;
  Message QueryState(const Message& message) override;
  bool MouseDown(const Point& p) override;

  bool Initialised() const { return initialised; }
  LayeredAnimationPlayer* Player() const { return player; }

  // The file names the first "Upload" reads (tests point them at fixtures).
  std::string setFile = "mults.xml";
  std::string scriptFile = "mult.lua";

  LayeredAnimationPlayer* player = nullptr;  // owned by the controller manager
  bool initialised = false;
  LayerSet layerSet;
  Texture2D* background = nullptr;

 private:
  void Upload();
  void EnterSetIntoScript();
  void DrawTitle();
};

// Enters "LayeredAnimation" and "FinalScreen" into the widget factory.
void RegisterCutSceneFactories();
// The script interface of the cut-scenes at its step of the registration.
void AddCutSceneLuaBindings();
void RegisterLayeredAnimationBindings(lua_State* state);

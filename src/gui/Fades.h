#pragma once
#include <string>

#include "kernel/Color.h"
#include "kernel/Controller.h"
#include "kernel/Point.h"
#include "kernel/Spline.h"

class Layer;
class VariableSet;
class Widget;

// What the screen transitions call outside the GUI: global Lua functions, music tracks,
// resource groups and the store's save. Tests install a recording one.
class FadeServices {
 public:
  virtual ~FadeServices() = default;
  virtual void CallLuaFunction(const std::string& name);
  virtual void FadeOutTrack(const std::string& name, float seconds);
  virtual void UploadResourceGroup(const std::string& group);
  // Pictures prepared to come a few a frame (ResourceManager::PrepareResourceGroup), held
  // back while the screen before is still shown, and whether some are still to come.
  virtual void PrepareResourceGroup(const std::string& group);
  virtual void HoldPreparedUploads(bool held);
  virtual bool PreparedUploadsPending();
  // Forgets the picture files decoded ahead that the screen's loaders did not take.
  virtual void DropPreparedPictureFiles();
  virtual void SaveGameInfo();
};
FadeServices& GetFadeServices();
// nullptr restores the default (the script runner, sound system, resource manager, store).
void SetFadeServices(FadeServices* services);

// Per byte: from + trunc(t x (to - from)).
Color LerpColor(const Color& from, const Color& to, float t);

// Fades a widget and its direct children to a colour in 1/3 s, optionally growing or
// shrinking the current layer, then pops or removes a layer and calls a Lua function.
// Without its widget it does nothing and finishes at once.
class Fader : public IController {
 public:
  explicit Fader(VariableSet& params);
  void Update(float dt) override;
  bool IsFinished() override;

  static constexpr float kSpeed = 3.0f;

 private:
  void SetColourOnWidget(const Color& c);

  Widget* widget_ = nullptr;
  Color fromColor_, toColor_;
  bool popAtEnd_ = false;
  std::string endHandler_;
  bool hasEndHandler_ = false;
  bool scaled_ = false;
  std::string layerName_;
  bool hasLayer_ = false;
  bool valid_ = false;
};

// Covers the screen with the black layer "Cross", rebuilds it from up to three layers
// while it is black (saving the store on the way), then uncovers it. The layers' groups are
// prepared from the start, so that their pictures are decoded while the screen darkens; they
// are uploaded only once the screen before is emptied and its groups released, a few a
// frame, the screen staying black meanwhile (kMaxBlackSeconds at most: what is left then
// comes at once).
class CrossFade : public IController {
 public:
  static constexpr float kMaxBlackSeconds = 1.5f;

  explicit CrossFade(VariableSet& params);
  ~CrossFade() override;
  void Update(float dt) override;
  bool IsFinished() override;

 private:
  // The midpoint's first half: the screen before is released and emptied ("ResetFadeScreens")
  // and the prepared pictures may come.
  void Empty();
  void Cross();
  void HoldUploads(bool held);

  Layer* layers_[3] = {nullptr, nullptr, nullptr};
  std::string endHandler_, crossHandler_;
  Widget* blackScreen_ = nullptr;
  bool emptied_ = false;
  bool crossed_ = false;
  bool blackHeld_ = false;
  bool uploadsHeld_ = false;
  float blackSeconds_ = 0.0f;  // held black while the prepared pictures come
  bool finished_ = false;
};

// The paths a slider moves its layer and the fairy's hand along.
struct SliderPaths {
  SplinePath<float> layerX, layerY, handX, handY;
  void Finish();  // tangents of all four
};

// Slides a menu layer up into the screen over a dimming layer; the fairy first reaches for
// it, then carries it by the hand.
class FadePushSlider : public IController {
 public:
  explicit FadePushSlider(VariableSet& params);
  void Update(float dt) override;
  bool IsFinished() override;

 private:
  void PlaceLayer(float x, float y);

  Layer* layer_ = nullptr;
  Point faerieHandPoint_, appearOffset_;
  Widget* hideFaerieWidget_ = nullptr;
  Widget* showFaerieWidget_ = nullptr;
  Widget* blackScreen_ = nullptr;
  SliderPaths paths_;
  bool valid_ = false;
};

// The reverse: the fairy carries the current layer down out of the screen, the dimming
// fades away and both layers are popped.
class FadePopSlider : public IController {
 public:
  explicit FadePopSlider(VariableSet& params);
  void Update(float dt) override;
  bool IsFinished() override;

 private:
  void PlaceLayer(float x, float y);

  Layer* layer_ = nullptr;
  Point faerieHandPoint_, appearOffset_, sourceHandPoint_;
  Widget* hideFaerieWidget_ = nullptr;
  Widget* showFaerieWidget_ = nullptr;
  Widget* blackScreen_ = nullptr;
  std::string endHandler_;
  bool hasEndHandler_ = false;
  SliderPaths paths_;
  bool valid_ = false;
};

// Enters "Fader", "FadePushSlider", "FadePopSlider" and "CrossFade" into the controller
// factory, each only when its name is free.
void RegisterFadeControllers();

#pragma once
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/Widget.h"
#include "kernel/Spline.h"
#include "render/Effects.h"
#include "render/ReducedAdditiveLayer.h"
#include "gui/GuiTextures.h"
#include "render/Texture.h"
#include "screens/WindAnimation.h"

class TiXmlElement;
class Texture2D;

// The fly-in's eased curves at a progress s (0..1): a the eased progress, h twice as fast,
// q reaching 1 halfway, r the scene's zoom, e the scale of the book menu behind.
struct FlyInCurves {
  float a, h, q, r, e;
  static FlyInCurves At(float s);
  // The white flash 0..1: rises with h, falls after a = 0.5.
  float Flash() const { return a >= 0.5f ? 2.0f - 2.0f * a : h; }
};

// One speck of light drifting on closed loops.
struct MenuMote {
  SplinePath<float> xPath, yPath, depthPath;
  float x = 0.0f, y = 0.0f, depth = 0.0f;
  float life = 0.0f, lifeSpeed = 0.0f;
  Color colour;
  float pathPhase = 0.0f, pathSpeed = 0.0f;
  float angle = 0.0f, angleSpeed = 0.0f;
  float boost = 0.0f, boostSpeed = 0.0f;
};

// A candle's flickering light: a picture whose alpha follows a new random curve every 2 s,
// each curve starting where the last one ended.
struct CandleGlow {
  int x = 0, y = 0;
  GuiTexture picture;
  SplinePath<float> alphaCurve;
  float phase = 0.0f;

  void Reset();
  void Update(float dt);
  int Alpha() const;
  void Draw() const;
};

// The title screen: the painted study with its swaying pictures, light rays, specks, candles
// and the seated fairy, the welcome lines and the menu buttons (drawn here in the menu's own
// order), and the fly-in through the emblem into the book menu behind it.
class MainMenu : public PointerlessWidget {
 public:
  static constexpr int kMotes = 200;
  static constexpr int kRays = 200;
  static constexpr int kTableSide = 256;
  static constexpr float kHalfPi = 1.570795f;
  static constexpr float kPi = 3.14159f;

  MainMenu(const std::string& name, const TiXmlElement& element);
  explicit MainMenu(const std::string& name);
  ~MainMenu() override;

  // The buttons are the layer's own widgets: the menu takes no input.
  void Update(float dt) override;
  void Draw() override;
  void AcceptMessage(const Message& message) override;
  void DrawBackground();

  // ---- background pieces ----
  void LoadCentreColours();
  // Fills the table from pixels as the image loader leaves them (BGRA, rows from the
  // bottom); a picture of another size is reported and read only where both overlap.
  void FillCentreColours(const uint8_t* bgra, int width, int height, int rowPixels);
  void CreateMotes();
  void UpdateMotes(float dt);
  void UpdateCandleGlows(float dt);
  void DrawLightRays();
  void DrawMotes();
  void DrawCandleGlows();
  // How much coarser than the view the rays are drawn: soft light, at rest they lose nothing
  // seen at half the resolution; as the fly-in grows them, coarser as they grow (up to an
  // eighth), keeping the detail they have at rest.
  int RayDivisor(const FlyInCurves& c) const;
  // The table entry a ray at (X, Y) reads, indices held inside the table.
  const uint8_t* CentreColour(int X, int Y) const;
  // The welcome line's text id for the active player ("" without players).
  const char* WelcomeLine() const;

  // ---- fields, in order ----
  std::string welcomeText;
  std::string welcomeBackText;
  GuiTexture backgroundPicture;
  GuiTexture lecternPicture;
  GuiTexture handPicture;
  GuiTexture frontPicture;
  std::unique_ptr<Texture2D> rayTexture;
  GuiTexture logoPicture;
  std::vector<Widget*> interfaceWidgets;
  std::vector<uint8_t> centreColours;  // [x][y] -> 3 bytes red, green, blue
  Widget* booksWidget = nullptr;
  Widget* levelStartButton = nullptr;
  EffectList candleFlames;
  EffectList realmEffects;
  std::vector<MenuMote> motes;
  std::unique_ptr<Texture2D> moteTexture;
  std::vector<CandleGlow> candleGlows;
  float startPhase = 0.0f;
  bool starting = false;
  float rayScale = 1.0f;
  float clock = 0.0f;
  Widget* faerieTalkButton = nullptr;
  Widget* profileButton = nullptr;
  float idleTimer = 0.0f;
  WindAnimation windAnimation;
  float realmTimer = 0.0f;
  float interfaceShown = 1.0f;
  float interfaceSpeed = 0.0f;
  // At rest the study's opaque picture is copied without blending and the front's clear
  // middle is left out (the picture is the same; off only to compare).
  bool cheaperPixels = true;
  // The rays, drawn coarser than the view (off only to compare).
  ReducedAdditiveLayer rayLayer;
  bool reducedRays = true;

  bool Initialised() const { return initialised_; }

 private:
  void Init();
  // Has the welcome line's and the buttons' fonts decoded ahead: read when first drawn, they
  // would hold up the screen's first frame.
  void PrepareFonts();
  void PrepareRayLayerAfterLoading();
  void SitFaerieDown();
  void Start();
  void UpdateFlyIn(float dt);
  void UpdateIdleGesture(float dt);
  void UpdateRealmEffects(float dt);
  void UpdateInterfaceZoom(float dt);
  // The steps of Draw; the background leaves the flames out and the group when hidden.
  void DrawBooksBehind(const FlyInCurves& c);
  void DrawScene(const FlyInCurves& c);
  void DrawStudy();
  void DrawFront();
  void DrawInterface(const FlyInCurves& c, bool withFlames);
  void DrawFlash(const FlyInCurves& c);
  void DrawWelcome();
  // Draws a widget the layer leaves to the menu: visible only for its own Draw.
  static void DrawOwnedWidget(Widget* widget);
  Widget* Find(const std::string& layer, const std::string& widget);
  void RebirthMote(MenuMote& mote);

  bool initialised_ = false;  // "Init" has filled the references
  std::set<std::string> reportedMissing_;
};

// Enters "MainMenu" and the side screens it opens into the widget factory (when absent).
void RegisterMainMenuFactory();

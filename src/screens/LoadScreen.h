#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gui/Widget.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "render/TiledPicture.h"

class TiXmlElement;

// The seven pictures of the load screen, made once at start-up. A picture that could not
// be read stays null and is left out of every drawing. The two full-window pictures are
// tiled: both are on the device together while they cross-fade.
struct LoadScreenTextures {
  std::unique_ptr<TiledPicture> picture;   // the plain load screen
  std::unique_ptr<TiledPicture> picture2;  // the click-to-start picture
  std::unique_ptr<Texture2D> label;
  std::unique_ptr<Texture2D> name;      // under the shine fan
  std::unique_ptr<Texture2D> panel;     // the bar's frame
  std::unique_ptr<Texture2D> fill;
  std::unique_ptr<Texture2D> empty;
};

// Where the bar and its frame stand (lower-left corners, y up).
constexpr int kLoadBarX = 228, kLoadBarY = 129;
constexpr int kLoadPanelX = 218, kLoadPanelY = 119;

void CreateLoadScreenTextures();
// A picture file of the load screen; a tiled one is read unpadded.
struct LoadScreenPictureFile {
  const char* name;
  bool tiled;
};
// The files of what the click-to-start picture draws (with the plain picture it fades out,
// when asked): the bar's pictures are not among them.
std::vector<LoadScreenPictureFile> ClickToStartPictureFiles(bool withPlainPicture);
// Makes only those pictures, in place of any set made before.
void CreateClickToStartTextures(bool withPlainPicture);
// Makes a prepared set the current one (tests, tools).
void InstallLoadScreenTextures(LoadScreenTextures textures);
// Only the first call releases; afterwards the load screen is not drawn any more.
void ReleaseLoadScreenTextures();
bool LoadScreenTexturesReleased();
LoadScreenTextures& GetLoadScreenTextures();

// Progress steps of this run.
int& LoadProgressCount();
// count / expected, at most 1; an expected count of 0 or less counts as done.
float LoadProgressFraction(int count, int expected);

// The picture at 1:1 with its lower-left corner at (x, y) in the current colour; nothing
// when it is missing.
void DrawLoadPicture(Texture2D* texture, int x, int y);
void DrawLoadPicture(TiledPicture* picture, int x, int y);
// The empty bar, its left part filled to p, and the frame; ends in opaque white.
void DrawLoadBar(float p);
// One step of the loaders' progress, counted: a whole load-screen frame is drawn and
// presented when the last one is at least a frame interval (16 ms) old, and the window's
// events are pumped. The GUI's progress hook calls it while the application allows it.
void DrawLoadScreenFrame();

// The load screen of the layer "LoadScreen": the filling bar, then on "SetMode" a short
// quick fill and the click-to-start picture with its glows, the shine over the name and the
// pulsing "ClickToStart" line; a click then posts "Start".
class LoadScreenWidget : public Widget {
 public:
  static constexpr int kFanSlices = 128;
  static constexpr int kFanVertices = kFanSlices * 3;

  LoadScreenWidget(const std::string& name, const TiXmlElement& element);
  explicit LoadScreenWidget(const std::string& name);
  ~LoadScreenWidget() override;

  bool MouseDown(const Point& p) override;
  void MouseDoubleClick(const Point& /*p*/) override {}
  void Draw() override;
  void Update(float dt) override;
  void AcceptMessage(const Message& message) override;

  bool ShowsClickToStart() const { return mode == 1 && countdown <= 0.0f; }
  // Alpha of the fan slice j at the current shine phase.
  int ShineAlpha(int slice) const;
  // Moves the shine on (Update calls it once the picture shows).
  void UpdateShine(float dt);
  // The plain load screen still shows under the click-to-start picture.
  bool FadesPlainPicture() const { return crossFade < 1.0f; }
  // The presentation's last step draws the click-to-start picture. Once the pictures were
  // released after the start, only what that picture draws is made again (the plain one
  // while it still fades out): when prepared, decoded ahead on the resource worker and made
  // in the prepared uploads' frames, so that making them at the show's start finds them made.
  void PreparePresentationPictures();
  void MakePresentationPictures();

  float clock = 0.0f;
  float textFade = -2.0f;
  float crossFade = 0.0f;
  std::string clickText;
  // Copies of the effect prototypes, advanced and drawn by the widget itself.
  std::unique_ptr<ParticleEffect> glow;
  std::unique_ptr<ParticleEffect> labelGlow;
  // The 128 slices of the shine with their colours now, kept in memory only.
  Mesh shineFan;
  // The fan's slices that show now (the others are transparent and drawn no more).
  Mesh shineWedge;
  float shineWait = 0.0f;
  float shinePhase = 1.0f;
  float countdown = 0.0f;
  float stepTime = 0.0f;
  int mode = 0;

 private:
  void BuildShineFan();
  void UploadShineWedge();
  void DrawClickToStartPicture();
  void DrawClickText();
  bool clickToStartLogged_ = false;  // the log notes the first frame of the picture
  // The bar's steps when the loaders were done; the log notes the whole count once the
  // bar's last stretch is over (the count the game info stores for the next start).
  int stepsWhileLoading_ = -1;
};

// The branding pictures at start, each fading in from black and out again, then the load
// screen fading in; its last step ends the application's splash loop.
class SplashesWidget : public Widget {
 public:
  static constexpr int kLoadScreenFadingIn = 100;
  static constexpr int kLoadScreenShown = 101;
  static constexpr int kMaxPictures = 3;

  SplashesWidget(const std::string& name, const TiXmlElement& element);
  // count: the branding pictures wanted (clamped to 0..3).
  SplashesWidget(const std::string& name, int count);
  ~SplashesWidget() override;

  bool MouseDown(const Point& p) override;
  void MouseDoubleClick(const Point& /*p*/) override {}
  void Draw() override;
  void Update(float dt) override;
  void AcceptMessage(const Message& message) override;

  // The veil's alpha now (0 when no fade runs).
  int VeilAlpha() const;

  int pictureCount = 0;
  float timer = 0.0f;
  // Null when missing or not wanted. Tiled: all of them are on the device from the start.
  std::unique_ptr<TiledPicture> pictures[kMaxPictures];
  int current = 0;
  bool fading = true;
  bool fadingOut = false;
  bool fadingIn = true;
  float fadePhase = 0.0f;

 private:
  void LoadPictures();
  void DrawVeil();
  bool loadScreenLogged_ = false;  // the log notes the load screen's first frame
};

// Enters "LoadScreenWidget" and "SplashesWidget" into the widget factory (when absent).
// (and "MainMenu"; "Options" and "Profiles" are the GUI's placeholders)
void RegisterScreenFactories();
// The program's wiring: the factories, the load screen as the loaders' progress drawer and
// the load-screen pictures behind the application's media hook.
void InstallScreens();

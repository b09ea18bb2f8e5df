// The title screen: construction, messages, the frame update and the drawing order.
#include "screens/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "gameinfo/GameInfo.h"
#include "gui/Button.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "gui/WidgetFactory.h"
#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "kernel/MessageManager.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"
#include "render/Texture.h"
#include "screens/SideScreens.h"

namespace {

// The welcome line's fonts: the greeting and the player's name.
constexpr const char* kWelcomeFont = "AntiquaBold14";
constexpr const char* kNameFont = "Windsor_20";
// Init and PrepareFonts look these names up in the "MainMenu" layer, and DrawInterface draws the
// widgets in this order.
constexpr const char* kMenuButtons[] = {"StartGame", "Options", "Hiscores", "Help", "Intro", "Exit"};

// The point both zooms keep fixed: the middle of kPortal, since 344 + 112 / 2 = 400 and 282 + 138
// / 2 = 351. The fly-in therefore closes in on the emblem.
constexpr float kSceneCentreX = 400.0f, kSceneCentreY = 351.0f;
// Queued after every gesture so the fairy goes back to this loop once the gesture has played.
constexpr const char* kSeatedLoop = "001 Siting  02";
constexpr const char* kGestures[2] = {"001 Siting   add   01  1", "001 Siting  add2  01"};
// UpdateRealmEffects picks one of these four by an index from 0 to 3.
constexpr const char* kRealmEffects[4] = {"EarthMenu", "FireMenu", "WaterMenu", "AirMenu"};

struct Place {
  int x, y;
};
// Where the constructor places the three "Candle" particle effects.
constexpr Place kCandleFlames[3] = {{192, 142}, {788, 173}, {45, 382}};
struct GlowPlace {
  int x, y;
  const char* picture;
};
// The constructor resizes candleGlows to 3 and fills each entry from this table by index, so the
// two counts must match.
constexpr GlowPlace kCandleGlows[3] = {
    {0, 244, "#candle_mask1"}, {68, 2, "#candle_mask2"}, {670, 0, "#candle_mask3"}};

// random a..b with the game's generator.
float RandomIn(float a, float b) { return a + float(Random::Next()) * (b - a) / 32767.0f; }

// Translate, scale, then translate back, so (X, Y) stays put while everything else scales about
// it. For example, k = 2 about (400, 351) sends (401, 351) to (402, 351).
void ScaleAbout(RenderDevice& device, float k, float X, float Y) {
  device.Translate(Vec3(X, Y, 0.0f));
  device.ScaleXYZ(k, k, 1.0f);
  device.Translate(Vec3(-X, -Y, 0.0f));
}

// A picture at (x, y) at its texture size; nothing without a picture.
void DrawPictureAt(Texture2D* picture, int x, int y) {
  if (!picture) return;
  RenderDevice& device = GetRenderDevice();
  device.BindTexture(*picture);
  // Uses the padded size, so the whole texture, 0..1 in u and v, maps onto the rectangle.
  device.DrawRect(x, y, picture->paddedWidth, picture->paddedHeight);
}

// A file picture the menu owns: loaded without hit mask and uploaded at once.
std::unique_ptr<Texture2D> OwnedPicture(const std::string& fileName, bool linear) {
  auto texture = std::make_unique<Texture2D>(fileName, false, 1);
  texture->linearFilter = linear ? 1 : 0;
  // Uploads only when the image loaded. A failed load still returns the texture with imageWidth <=
  // 0, which DrawLightRays and DrawMotes check before drawing.
  if (texture->imageWidth > 0) texture->Upload(true);
  return texture;
}

GuiTexture NamedPicture(const std::string& name) { return GetGuiTexture(name, true); }

// The portal behind the emblem: the only part of the study's picture that is not opaque.
const IntRect kPortal(344, 282, 112, 138);
// The front picture is wholly clear in its middle (a texel to spare round it): rows
// [bottom, top) are clear from left to right.
struct ClearBand {
  int bottom, top, left, right;
};
// Each band's top is the next band's bottom (150, 450), so rows 106..500 form one run. DrawFront
// uses the first bottom and the last top as the limits of the whole rows it draws.
constexpr ClearBand kFrontClearBands[] = {
    {106, 150, 213, 587}, {150, 450, 176, 624}, {450, 500, 219, 581}};

// Whether the world transform moves the 2D set-up by whole pixels and nothing else: a
// picture at its texture size then lands texel for pixel, and any part of it drawn alone
// shows the same texels on the same pixels.
bool TexelForPixel(const RenderDevice& device) {
  // Builds a pure translation from m's own translation part. m equals it only when m has no scale,
  // rotation or shear. The floor checks then reject fractional offsets: an x of 10.5 fails.
  const Matrix& m = device.GetTransform(TransformKind::World);
  return m == Matrix::Translation(m.m[3][0], m.m[3][1], m.m[3][2]) &&
         m.m[3][0] == std::floor(m.m[3][0]) && m.m[3][1] == std::floor(m.m[3][1]);
}

// The part r of a picture drawn at its texture size at (0, 0).
void DrawPicturePart(const Texture2D& picture, const IntRect& r) {
  // A part with no area is skipped, for example a strip beside the portal when the portal touches
  // the edge.
  if (r.width <= 0 || r.height <= 0) return;
  const float w = float(picture.paddedWidth), h = float(picture.paddedHeight);
  // Texture coordinates are the pixel edges over the padded size. With a padded width of 1024, the
  // portal's x range 344..456 becomes u from 0.336 to 0.445.
  GetRenderDevice().DrawRectRegion(r, float(r.x) / w, float(r.x + r.width) / w, float(r.y) / h,
                                   float(r.y + r.height) / h);
}

}  // namespace

FlyInCurves FlyInCurves::At(float s) {
  constexpr float hp = MainMenu::kHalfPi;
  FlyInCurves c;
  // Two nested cosine ease-ins. s = 0 gives a = 0, and s = 1 gives a of about 1.
  c.a = 1.0f - std::cos((1.0f - std::cos(s * hp)) * hp);
  // h reaches 1 when a reaches 0.5 and holds there, so Flash peaks at the midpoint.
  c.h = std::min(2.0f * c.a, 1.0f);
  c.q = std::max(0.0f, 1.0f - std::cos(c.h * hp));
  c.r = std::max(0.0f, 1.0f - std::cos(c.a * hp));
  // e is 0.6 at rest (s = 0 gives r = 0) and reaches 1 once r reaches 0.5. The book menu therefore
  // grows from 0.6 to full size.
  c.e = std::min(1.0f, 0.8f * c.r + 0.6f);
  return c;
}

// ---------------------------------------------------------------- construction

MainMenu::MainMenu(const std::string& name, const TiXmlElement& /*element*/) : MainMenu(name) {}

MainMenu::MainMenu(const std::string& name)
    : PointerlessWidget(name, IntRect(0, 0, 800, 600)),
      welcomeText(GetText("WelcomePlayer")),
      welcomeBackText(GetText("WelcomeBackPlayer")),
      backgroundPicture(NamedPicture("#mainmenuBG")),
      lecternPicture(NamedPicture("#pupitr")),
      handPicture(NamedPicture("#MagLeftHand")),
      frontPicture(NamedPicture("#menufront")),
      rayTexture(OwnedPicture(".\\textures\\particles\\coin.jpg", true)),
      logoPicture(NamedPicture("#center_logo")),
      moteTexture(OwnedPicture(".\\textures\\particles\\adot.png", false)),
      clock(RandomIn(0.0f, 1000.0f)),
      idleTimer(RandomIn(10.0f, 20.0f)),
      realmTimer(RandomIn(10.0f, 20.0f)) {
  for (const Place& p : kCandleFlames) {
    // CreateEffect can return null. That flame is then skipped, so there may be fewer than three
    // flames.
    if (ParticleEffect* flame = candleFlames.CreateEffect("Candle")) {
      flame->x = float(p.x);
      flame->y = float(p.y);
      flame->Reset();
    }
  }
  candleGlows.resize(3);
  for (size_t i = 0; i < candleGlows.size(); ++i) {
    CandleGlow& glow = candleGlows[i];
    glow.x = kCandleGlows[i].x;
    glow.y = kCandleGlows[i].y;
    glow.picture = NamedPicture(kCandleGlows[i].picture);
    // The curve is empty here, so Reset starts it at 128.
    glow.Reset();
  }
  windAnimation.Load("MenuAnimation.xml");
  // Only queues the rays' preparation for later. The divisor is computed when that work runs.
  PrepareRayLayerAfterLoading();
  CreateMotes();
  // Fills centreColours, which DrawLightRays reads for every ray in every frame.
  LoadCentreColours();
}

MainMenu::~MainMenu() = default;

// ---------------------------------------------------------------- messages

void MainMenu::AcceptMessage(const Message& m) {
  if (m.is("Init")) {
    Init();
  } else if (m.is("Start")) {
    Start();
  } else if (m.is("StopStarting")) {
    // Ends the fly-in, so the next Start can run again. It pops the "PushBlockLayer" that Start
    // posted.
    startPhase = 0.0f;
    starting = false;
    Core::GetMessageManager().putMessage(Message("PopBlockLayer"));
  } else if (m.is("HideFaerie")) {
    Faerie& faerie = GetFaerie();
    // Hide is not called again while the fairy is already disappearing, so an ongoing fade is not
    // restarted.
    if (faerie.VisibilityState() != Faerie::kDisappearing) faerie.Hide(false, true);
  } else if (m.is("ShowingFaerie")) {
    GetFaerie().Show(true, true);
    SitFaerieDown();
  } else if (m.is("PrepareFonts")) {
    PrepareFonts();
  } else if (m.is("UpdateBackground")) {
    const VariableSet::Value* dt = m.getVariables().Find("dt");
    // A missing "dt", or one that is not a float, updates with 0: timers and animations get the
    // call but do not advance.
    const float* seconds = dt ? std::get_if<float>(dt) : nullptr;
    Update(seconds ? *seconds : 0.0f);
  } else if (m.is("DrawBackground")) {
    DrawBackground();
  } else if (m.is("HideInterface")) {
    // From fully shown, UpdateInterfaceZoom takes 2 s to reach 0, and stops there without popping
    // a layer.
    interfaceSpeed = -0.5f;
  } else if (m.is("ShowInterface")) {
    Core::GetScreen().pushLayer(Core::GetGUIManager().getLayer("FaerieBlockFade"));
    // The layer pushed here is popped by UpdateInterfaceZoom once interfaceShown passes 1. From 0
    // that takes about 0.67 s at this speed.
    interfaceSpeed = 1.5f;
  }
}

Widget* MainMenu::Find(const std::string& layerName, const std::string& widgetName) {
  Widget* widget = Core::GetGUIManager().FindWidget(layerName, widgetName);
  // insert().second is true only the first time a layer/widget pair is seen, so each missing
  // widget is logged once even though Find runs on every Init.
  if (!widget && reportedMissing_.insert(layerName + "/" + widgetName).second)
    LogError("MainMenu: no widget " + widgetName + " in layer " + layerName);
  return widget;
}

void MainMenu::Init() {
  // Cleared first so a second "Init" does not add the buttons twice.
  interfaceWidgets.clear();
  for (const char* button : kMenuButtons)
    if (Widget* widget = Find("MainMenu", button)) interfaceWidgets.push_back(widget);
  booksWidget = Find("BooksLayer", "Books");
  levelStartButton = Find("BooksLayer", "1_LevelStart");
  faerieTalkButton = Find("MainMenu", "FaerieTalk");
  profileButton = Find("MainMenu", "ProfileButton");
  // The menu draws these itself, in its own order: the layer must not draw them too.
  for (Widget* widget : interfaceWidgets) widget->visible = false;
  for (Widget* widget : {faerieTalkButton, profileButton})
    if (widget) widget->visible = false;
  // DrawWelcome draws nothing until this is set.
  initialised_ = true;
  SitFaerieDown();
  GetFaerie().Show(true, false);
}

void MainMenu::PrepareRayLayerAfterLoading() {
  // Without viewport copies the rays are never prepared.
  if (!GetRenderDevice().CanCopyViewport()) return;
  // In the first frame after the loading (the load screen's, before click-to-start), not in
  // the loading, which it would make twice as long.
  const Handle<Widget> self = GetHandle();
  // Captures a handle, not this. If the menu is gone when the work runs, Get yields null and
  // nothing is touched.
  GetResourceManager().PrepareUploadWork("title's light rays", {}, [self] {
    if (auto* menu = static_cast<MainMenu*>(self.Get()))
      menu->rayLayer.Prepare(menu->RayDivisor(FlyInCurves::At(0.0f)));
  });
}

void MainMenu::PrepareFonts() {
  ResourceManager& resources = GetResourceManager();
  resources.PrepareFont(kWelcomeFont);
  resources.PrepareFont(kNameFont);
  for (const char* name : kMenuButtons) {
    // Widgets that are missing or are not buttons are skipped. Only buttons have the two fonts.
    const auto* button =
        dynamic_cast<const ButtonBase*>(Core::GetGUIManager().FindWidget("MainMenu", name));
    if (!button) continue;
    resources.PrepareFont(button->normalFont);
    resources.PrepareFont(button->activeFont);
  }
}

void MainMenu::SitFaerieDown() {
  Faerie& faerie = GetFaerie();
  // The fairy's seat in the study. The queue is cleared so that no earlier job runs before the
  // seated loop.
  faerie.SetPosition(330.0f, 92.0f);
  faerie.ClearJobs();
  faerie.AddPlayJob(kSeatedLoop, -1);
  faerie.NextJob();
  faerie.EnableWingSound(false);
  faerie.SetWand(false);
}

void MainMenu::Start() {
  // A repeat "Start" during the fly-in is ignored. This also absorbs the "Start" that UpdateFlyIn
  // posts every frame once the fly-in has ended.
  if (starting) return;
  GetGameInfo().setSavedInfo(2);
  startPhase = 0.0f;
  starting = true;
  Sound::GetSoundSystem().PlaySample("MainMenuStart");
  Core::GetMessageManager().putMessage(Message("PushBlockLayer"));
}

// ---------------------------------------------------------------- update

void MainMenu::Update(float dt) {
  // Every piece advances on every update, starting or not. UpdateFlyIn runs before the motes and
  // rays so they read this frame's startPhase.
  clock += dt;
  windAnimation.Update(dt);
  UpdateFlyIn(dt);
  UpdateCandleGlows(dt);
  UpdateIdleGesture(dt);
  UpdateMotes(dt);
  UpdateRealmEffects(dt);
  UpdateInterfaceZoom(dt);
}

void MainMenu::UpdateFlyIn(float dt) {
  if (!starting) return;
  // At 0.85 per second the fly-in takes about 1.18 s.
  startPhase += 0.85f * dt;
  // Rays start growing at 0.3 and double by 0.8: a startPhase of 0.55 gives 1 + 2 × 0.25 = 1.5.
  rayScale = std::clamp(1.0f + 2.0f * (startPhase - 0.3f), 1.0f, 2.0f);
  if (startPhase >= 1.0f) {
    startPhase = 1.0f;
    // Reset so the rays return to their resting length while the screen waits for "StopStarting".
    rayScale = 1.0f;
    // Until "StopStarting": the handler may need a frame or two to take it.
    Core::GetMessageManager().putMessage(Message("Start"));
  }
}

void MainMenu::UpdateIdleGesture(float dt) {
  Faerie& faerie = GetFaerie();
  // Turned off in every frame, not only when seated, so wing sound never stays on behind the menu.
  faerie.EnableWingSound(false);
  idleTimer -= dt;
  if (idleTimer >= 0.0f) return;
  idleTimer = RandomIn(10.0f, 20.0f);
  faerie.SetWand(false);
  // One of the two gestures plays, then the seated loop follows it again.
  faerie.AddPlayJob(kGestures[Random::Next() % 2], 1);
  faerie.AddPlayJob(kSeatedLoop, -1);
  faerie.NextJob();
}

void MainMenu::UpdateRealmEffects(float dt) {
  realmTimer -= dt;
  if (realmTimer >= 0.0f) return;
  realmTimer = RandomIn(10.0f, 20.0f);
  // Random::Next scaled to 0..3.999 and truncated: 16384 gives about 2.0, so "WaterMenu". The
  // clamp keeps the index inside the four names.
  const int index = std::clamp(int(float(Random::Next()) / 32767.0f * 3.999f), 0, 3);
  if (ParticleEffect* effect = realmEffects.CreateEffect(kRealmEffects[index])) {
    effect->x = 600.0f;
    effect->y = 277.0f;
    effect->Reset();
  }
}

void MainMenu::UpdateInterfaceZoom(float dt) {
  // interfaceShown stays in 0..1, and the speed drops to 0 at either end, so each show or hide
  // runs once.
  interfaceShown += dt * interfaceSpeed;
  if (interfaceShown < 0.0f) {
    interfaceShown = 0.0f;
    interfaceSpeed = 0.0f;
  } else if (interfaceShown > 1.0f) {
    interfaceShown = 1.0f;
    interfaceSpeed = 0.0f;
    // Pops only at the upper end. Hiding pushes nothing, so reaching 0 pops nothing.
    Core::GetScreen().popLayer();  // the "FaerieBlockFade" of "ShowInterface"
  }
}

// ---------------------------------------------------------------- drawing

void MainMenu::Draw() {
  // Back to front: books, study, buttons, flash, then the motes over everything. All of them read
  // the same curves for this frame.
  const FlyInCurves c = FlyInCurves::At(startPhase);
  DrawBooksBehind(c);
  DrawScene(c);
  DrawInterface(c, true);
  DrawFlash(c);
  DrawMotes();
}

void MainMenu::DrawBackground() {
  const FlyInCurves c = FlyInCurves::At(startPhase);
  DrawBooksBehind(c);
  DrawScene(c);
  // No flash, no candle flames, and no buttons at all while the interface is fully hidden.
  if (interfaceShown != 0.0f) DrawInterface(c, false);
  DrawMotes();
}

void MainMenu::DrawBooksBehind(const FlyInCurves& c) {
  RenderDevice& device = GetRenderDevice();
  device.PushMatrix();
  // At rest e = 0.6, which moves the books down by 31 - 0.1 × 62 = 24.8 px. At e = 1 they are not
  // moved, and they are drawn at full scale.
  device.Translate(Vec3(0.0f, 31.0f - (c.e - 0.5f) * 62.0f, 0.0f));
  ScaleAbout(device, c.e, 400.0f, 300.0f);
  // The books are drawn only during the fly-in, where they show through the emblem as the scene
  // zooms past it.
  if (starting) {
    if (levelStartButton) levelStartButton->Draw();
    if (booksWidget) booksWidget->AcceptMessage(Message("Draw"));
    device.SetBlendMode(0);
    device.SetWhite();
  }
  device.PopMatrix();
}

void MainMenu::DrawStudy() {
  Texture2D* picture = backgroundPicture.texture;
  RenderDevice& device = GetRenderDevice();
  // Falls back to one blended draw when the option is off or when pixels would not land texel for
  // pixel. Drawing in parts would then show seams.
  if (!picture || !cheaperPixels || !TexelForPixel(device)) {
    DrawPictureAt(picture, 0, 0);
    return;
  }
  device.BindTexture(*picture);
  // Round the portal the picture is opaque: copied without blending, the same pixels.
  const uint32_t blending = device.GetRenderState(RenderState::AlphaBlendEnable);
  device.SetAlphaBlend(false);
  const int W = picture->paddedWidth, H = picture->paddedHeight;
  const int portalTop = kPortal.y + kPortal.height, portalRight = kPortal.x + kPortal.width;
  // The top strip is rows 0..282, and the bottom strip runs from row 420. The left part is columns
  // 0..344 and the right part runs from column 456, both over the portal's rows. Together they
  // tile everything except the portal.
  DrawPicturePart(*picture, IntRect(0, 0, W, kPortal.y));
  DrawPicturePart(*picture, IntRect(0, portalTop, W, H - portalTop));
  DrawPicturePart(*picture, IntRect(0, kPortal.y, kPortal.x, kPortal.height));
  DrawPicturePart(*picture, IntRect(portalRight, kPortal.y, W - portalRight, kPortal.height));
  device.SetAlphaBlend(true);
  // Only the portal, where the picture is see-through, is blended.
  DrawPicturePart(*picture, kPortal);
  device.SetRenderState(RenderState::AlphaBlendEnable, blending);
}

void MainMenu::DrawFront() {
  Texture2D* picture = frontPicture.texture;
  if (!picture || !cheaperPixels || !TexelForPixel(GetRenderDevice())) {
    DrawPictureAt(picture, 0, 0);
    return;
  }
  GetRenderDevice().BindTexture(*picture);
  // Its clear middle is left out: rows below and above the bands whole, each band round
  // its clear span.
  const int W = picture->paddedWidth, H = picture->paddedHeight;
  // Rows 0..106 and from 500 to the bottom are drawn whole. Each band is drawn left of its left
  // edge and from its right edge onward.
  const int first = kFrontClearBands[0].bottom;
  const int last = kFrontClearBands[std::size(kFrontClearBands) - 1].top;
  DrawPicturePart(*picture, IntRect(0, 0, W, first));
  DrawPicturePart(*picture, IntRect(0, last, W, H - last));
  for (const ClearBand& band : kFrontClearBands) {
    const int rows = band.top - band.bottom;
    DrawPicturePart(*picture, IntRect(0, band.bottom, band.left, rows));
    DrawPicturePart(*picture, IntRect(band.right, band.bottom, W - band.right, rows));
  }
}

void MainMenu::DrawScene(const FlyInCurves& c) {
  RenderDevice& device = GetRenderDevice();
  device.PushMatrix();
  // The zoom goes from 1 at rest to 13 when r = 1, about the portal's middle.
  ScaleAbout(device, 12.0f * c.r + 1.0f, kSceneCentreX, kSceneCentreY);
  DrawStudy();
  windAnimation.Draw();
  if (handPicture.texture) {
    device.PushMatrix();
    device.Translate(Vec3(755.0f, 496.0f, 0.0f));
    // The hand swings between 17 and 23 degrees about (755, 496), one sway about every 6.3 s of
    // clock.
    device.Rotate(Vec3(0.0f, 0.0f, 1.0f), 20.0f + 3.0f * std::sin(clock));
    device.Translate(Vec3(-755.0f, -496.0f, 0.0f));
    DrawPictureAt(handPicture.texture, 723, 172);
    device.PopMatrix();
  }
  DrawPictureAt(lecternPicture.texture, 470, 1);
  // The layer draws the rays through the callback at the resolution chosen by RayDivisor.
  rayLayer.Draw(RayDivisor(c), [this] { DrawLightRays(); });
  realmEffects.DrawAll();
  device.SetBlendMode(0);
  // The logo fades out as q goes from 0 to 1, revealing the books through the portal.
  device.SetColor(Color(255, 255, 255, 255 - int(255.0f * c.q)));
  DrawPictureAt(logoPicture.texture, 344, 282);
  device.SetWhite();
  device.PopMatrix();
}

int MainMenu::RayDivisor(const FlyInCurves& c) const {
  // With reduced rays off, the rays are drawn at full resolution.
  if (!reducedRays) return 1;
  const float growth = (12.0f * c.r + 1.0f) * rayScale;
  // At rest growth is 1, and int(1.5) = 1 is clamped to 2: half resolution. At r = 0.3 with
  // rayScale 1.5, growth is 4.6 × 1.5 = 6.9, giving 7. At r = 1 growth is 13, clamped to 8.
  return std::clamp(int(growth + 0.5f), 2, 8);
}

void MainMenu::DrawOwnedWidget(Widget* widget) {
  if (!widget) return;
  // The layer keeps these widgets hidden. They are made visible only for their own Draw and then
  // hidden again.
  widget->visible = true;
  widget->Draw();
  widget->visible = false;
}

void MainMenu::DrawInterface(const FlyInCurves& c, bool withFlames) {
  RenderDevice& device = GetRenderDevice();
  device.PushMatrix();
  // A hidden interface (interfaceShown = 0) is drawn 5 times larger, so showing it shrinks it into
  // place. q adds the fly-in zoom on top.
  ScaleAbout(device, 4.0f * (1.0f - interfaceShown) + 12.0f * c.q + 1.0f, kSceneCentreX,
             kSceneCentreY);
  for (Widget* widget : interfaceWidgets) DrawOwnedWidget(widget);
  device.SetBlendMode(0);
  device.SetWhite();
  DrawFront();
  if (withFlames) {
    candleFlames.DrawAll();
    device.SetBlendMode(0);
    device.SetWhite();
  }
  DrawCandleGlows();
  DrawWelcome();
  device.PopMatrix();
}

void MainMenu::DrawFlash(const FlyInCurves& c) {
  if (!starting) return;
  // While h < 1, the books get "SetWhiteScreen" on every frame.
  if (c.h < 1.0f && booksWidget) booksWidget->AcceptMessage(Message("SetWhiteScreen"));
  RenderDevice& device = GetRenderDevice();
  // The flash peaks at alpha 192. At a = 0.75, Flash is 2 - 1.5 = 0.5, giving 96.
  const int alpha = int(192.0f * c.Flash());
  device.EnableTexture(false);
  device.SetColor(Color(255, 255, 255, alpha));
  device.DrawRect(0, 0, 800, 600);
  device.SetWhite();
  device.EnableTexture(true);
}

const char* MainMenu::WelcomeLine() const {
  GameInfo& info = GetGameInfo();
  // No players, or no active player, gives an empty line, so DrawWelcome draws no text.
  if (info.getNumberOfPlayers() < 1 || !info.ActivePlayer()) return "";
  const std::string back = info.ActivePlayer()->variables.getString("WelcomeBack");
  // Only "true" or "1" counts as returning. Any other value, or none, gives the first-visit
  // greeting.
  return back == "true" || back == "1" ? "WelcomeBackPlayer" : "WelcomePlayer";
}

void MainMenu::DrawWelcome() {
  // Before "Init" the buttons and the fairy's seat are not known: only the scene shows.
  if (!initialised_) return;
  RenderDevice& device = GetRenderDevice();
  Faerie& faerie = GetFaerie();
  faerie.Draw();
  device.SetBlendMode(0);
  // The fairy's fade is clamped to 0..1 before scaling. The talk button, the greeting and the
  // profile button all share it.
  const int alpha = int(255.0f * std::clamp(faerie.FadeAlpha(), 0.0f, 1.0f));
  const Color faded(255, 255, 255, alpha);
  if (faerieTalkButton) faerieTalkButton->color = faded;
  DrawOwnedWidget(faerieTalkButton);
  const char* line = WelcomeLine();
  if (*line) {
    // The id picks between the two texts loaded in the constructor.
    const bool back = std::strcmp(line, "WelcomeBackPlayer") == 0;
    const std::string& text = back ? welcomeBackText : welcomeText;
    device.BindFontAlpha(kWelcomeFont);
    device.SetColor(faded);
    // The greeting sits 20 px above the player's name at the same x.
    device.DrawString(498, 59, text + ",", 1.0f, 2, false);
    device.BindFontAlpha(kNameFont);
    device.SetColor(Color(255, 255, 192, 255));
    device.DrawString(498, 39, GetGameInfo().getName(), 1.0f, 2, false);
  }
  device.SetWhite();
  if (profileButton) profileButton->color = faded;
  DrawOwnedWidget(profileButton);
  device.SetWhite();
}

// ---------------------------------------------------------------- wiring

void RegisterMainMenuFactory() {
  // Each widget named "MainMenu" in layout data is created through this factory with its name.
  WidgetFactory::Register("MainMenu", &CreateNamedWidget<MainMenu>);
  // The side screens the title screen opens.
  RegisterSideScreenFactories();
}

/*
 * Keeps the load screen's pictures, its released flag, the frame throttle and the progress count
 * in function-local statics, shared by the loaders' frame drawer and the load-screen widget. The
 * create and install functions fill the set and reset the flag and throttle. After the single
 * release, DrawLoadScreenFrame and the widget's Draw do nothing. DrawLoadScreenFrame draws and
 * presents whole frames while loaders hold the thread. The widget first shows the bar; after
 * "SetMode" it steps quickly for 2.5 s, cross-fades to the click-to-start picture with glows and a
 * moving shine, and a click posts "Start". Once released, that picture can be made again for the
 * presentation.
 */
#include "screens/LoadScreen.h"
#include "screens/MainMenu.h"
#include "screens/Presentation.h"

#include <SDL.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/LoadProgress.h"
#include "gui/WidgetFactory.h"
#include "kernel/HtmlLog.h"
#include "kernel/Interpolation.h"
#include "kernel/MessageManager.h"
#include "platform/Clock.h"
#include "render/Effects.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

namespace {

// Function-local statics are built on first use, so any caller sees a constructed set whatever the
// order of static initialisation.
LoadScreenTextures& Textures() {
  static LoadScreenTextures textures;
  return textures;
}

bool& Released() {
  static bool released = false;
  return released;
}

// While loaders run the load screen is redrawn at most once per frame interval: a frame per
// entry would make loading cost drawing time (or, under vertical sync, a display frame) per
// entry.
constexpr double kRedrawInterval = 0.016;

struct LastLoadFrame {
  bool drawn = false;
  int64_t at = 0;  // clock counter when it was drawn
};

LastLoadFrame& LastFrame() {
  static LastLoadFrame last;
  return last;
}

// A frame is due when the counter has moved by at least 0.016 × frequency ticks since the last
// drawn frame; at 1,000,000 ticks per second that is 16,000 ticks. The first call after a reset
// (drawn false) is always due, and only a due call stamps the time.
bool LoadFrameDue() {
  Platform::Clock& clock = Platform::GetClock();
  const int64_t now = clock.Counter();
  LastLoadFrame& last = LastFrame();
  if (last.drawn && double(now - last.at) < kRedrawInterval * double(clock.Frequency()))
    return false;
  last.drawn = true;
  last.at = now;
  return true;
}

// A failed load yields null, so the slot stays empty and every drawing skips it.
std::unique_ptr<Texture2D> LoadPicture(const char* fileName, bool linear) {
  auto texture = std::make_unique<Texture2D>();
  texture->linearFilter = linear ? 1 : 0;
  if (!texture->Load(fileName)) return nullptr;  // the image loader has reported it
  texture->Upload(true);
  return texture;
}

std::unique_ptr<TiledPicture> LoadTiledPicture(const char* fileName) {
  auto picture = std::make_unique<TiledPicture>();
  if (!picture->Load(fileName)) return nullptr;  // the image loader has reported it
  return picture;
}

// While the loaders hold the thread the window must still answer the desktop: its events
// are pumped into the queue (not taken out), so the main loop handles them afterwards.
void KeepWindowResponsive() {
  // Without an initialised video subsystem there is no window to pump, so the call is skipped.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
}

}  // namespace

namespace {
const char* const kPlainPictureFile = ".\\textures\\Local\\LoadScreen\\LoadScreen.jpg";
const char* const kClickToStartFile = ".\\textures\\Local\\LoadScreen\\LoadScreen2.png";
const char* const kLabelFile = ".\\textures\\Local\\LoadScreen\\LoadLabel.png";
const char* const kNameFile = ".\\textures\\Local\\LoadScreen\\LoadName.png";

// The pictures the click-to-start picture draws besides the plain one.
void LoadClickToStartPictures(LoadScreenTextures& t) {
  t.picture2 = LoadTiledPicture(kClickToStartFile);
  t.label = LoadPicture(kLabelFile, false);
  t.name = LoadPicture(kNameFile, false);
}
}  // namespace

// Makes all seven pictures and resets the released flag and throttle, so the next loader step
// draws at once.
void CreateLoadScreenTextures() {
  LoadScreenTextures& t = Textures();
  t.picture = LoadTiledPicture(kPlainPictureFile);
  LoadClickToStartPictures(t);
  t.panel = LoadPicture(".\\textures\\Local\\LoadScreen\\LoadPanel.png", true);
  t.fill = LoadPicture(".\\textures\\Local\\LoadScreen\\LoadProgressFill.png", true);
  t.empty = LoadPicture(".\\textures\\Local\\LoadScreen\\LoadProgressEmpty.png", true);
  Released() = false;
  LastFrame() = LastLoadFrame();
}

// The two full-window pictures are the tiled ones; the order matches what
// CreateClickToStartTextures makes.
std::vector<LoadScreenPictureFile> ClickToStartPictureFiles(bool withPlainPicture) {
  std::vector<LoadScreenPictureFile> files;
  if (withPlainPicture) files.push_back({kPlainPictureFile, true});
  files.push_back({kClickToStartFile, true});
  files.push_back({kLabelFile, false});
  files.push_back({kNameFile, false});
  return files;
}

void CreateClickToStartTextures(bool withPlainPicture) {
  LoadScreenTextures& t = Textures();
  // The whole set is replaced first, so the bar's pictures and any earlier plain picture are
  // dropped.
  t = LoadScreenTextures();
  if (withPlainPicture) t.picture = LoadTiledPicture(kPlainPictureFile);
  LoadClickToStartPictures(t);
  Released() = false;
  LastFrame() = LastLoadFrame();
}

void InstallLoadScreenTextures(LoadScreenTextures textures) {
  Textures() = std::move(textures);
  Released() = false;
  LastFrame() = LastLoadFrame();
}

void ReleaseLoadScreenTextures() {
  // The guard makes repeated calls harmless; assigning an empty set destroys every owned picture.
  if (Released()) return;
  Released() = true;
  Textures() = LoadScreenTextures();  // each texture releases its device texture
}

bool LoadScreenTexturesReleased() { return Released(); }

namespace {
// The pictures only the loading shows (the click-to-start picture covers them).
void ReleaseLoadingPictures() {
  LoadScreenTextures& t = Textures();
  // Only device data is released; the objects stay, so a later draw remakes each from its file.
  if (t.picture) t.picture->Release();
  for (Texture2D* bar : {t.panel.get(), t.fill.get(), t.empty.get()})
    if (bar) bar->Release();
}
}  // namespace

LoadScreenTextures& GetLoadScreenTextures() { return Textures(); }

int& LoadProgressCount() {
  static int count = 0;
  return count;
}

// Example: count 30 of 120 gives 0.25; count 150 is clamped to 1; a negative count would give 0.
float LoadProgressFraction(int count, int expected) {
  if (expected <= 0) return 1.0f;
  return std::min(1.0f, std::max(0.0f, float(count) / float(expected)));
}

void DrawLoadPicture(Texture2D* texture, int x, int y) {
  if (!texture) return;
  texture->Bind();
  texture->DrawAt(Point(x, y));
}

void DrawLoadPicture(TiledPicture* picture, int x, int y) {
  if (picture) picture->Draw(x, y);
}

// The fill's width is p of the image width, and its texture coordinates are taken over the padded
// size, so only image texels show: p 0.5, imageWidth 300, paddedWidth 512 gives w 150 and a u end
// of about 0.293. The padded-size check keeps the division away from zero, and w 0 draws no fill.
void DrawLoadBar(float p) {
  RenderDevice& device = GetRenderDevice();
  LoadScreenTextures& t = Textures();
  DrawLoadPicture(t.empty.get(), kLoadBarX, kLoadBarY);
  if (t.fill && t.fill->paddedWidth > 0 && t.fill->paddedHeight > 0) {
    const int w = int(p * float(t.fill->imageWidth));
    const int h = t.fill->imageHeight;
    if (w > 0) {
      t.fill->Bind();
      device.DrawRectRegion(IntRect(kLoadBarX, kLoadBarY, w, h), 0.0f,
                            float(w) / float(t.fill->paddedWidth), 0.0f,
                            float(h) / float(t.fill->paddedHeight));
    }
  }
  DrawLoadPicture(t.panel.get(), kLoadPanelX, kLoadPanelY);
  device.SetWhite();
}

void DrawLoadScreenFrame() {
  if (Released()) return;
  // The call is counted in the game info whether or not a frame is drawn.
  GetGameInfo().IncLoadScreenCalls();
  if (LoadFrameDue()) {
    RenderDevice& device = GetRenderDevice();
    device.SetAlphaBlend(true);
    device.SetBlendMode(0);
    device.BeginFrame(0xFF3C3C3C, 1.0f);
    device.Begin2D();
    DrawLoadPicture(Textures().picture.get(), 0, 0);
    device.SetWhite();
    // The bar shows the count before this step, since the count rises afterwards.
    DrawLoadBar(LoadProgressFraction(LoadProgressCount(), GetGameInfo().getLoadScreenCalls()));
    device.End2D();
    device.EndScene();
    device.Present();
  }
  // Every call advances the count, so skipped frames still move the bar.
  ++LoadProgressCount();
  KeepWindowResponsive();
}

// ---- LoadScreenWidget ----

LoadScreenWidget::LoadScreenWidget(const std::string& widgetName, const TiXmlElement& /*element*/)
    : LoadScreenWidget(widgetName) {}

// The fan's radii come from the name picture, so it must exist before construction; otherwise the
// fan has zero size.
LoadScreenWidget::LoadScreenWidget(const std::string& widgetName) : Widget(widgetName) {
  clickText = Core::GetGUIManager().GetText("ClickToStart");
  BuildShineFan();
}

LoadScreenWidget::~LoadScreenWidget() = default;

// Each of the 128 slices is a triangle from the centre (uv 0.5, 0.5) to two rim points on an
// ellipse with half the name picture's padded size; uv maps cos and sin from -1..1 to 0..1. Angles
// start at 1.57 and step 0.0490625, so 128 slices cover 6.28 rad. Every colour starts with alpha
// 0, so the first wedge is empty.
void LoadScreenWidget::BuildShineFan() {
  // The whole fan never reaches the device (only its wedge does): no vertex buffer for it.
  shineFan.vertices.resize(kFanVertices);
  shineFan.vertexCount = kFanVertices;
  const Texture2D* name = Textures().name.get();
  const float rx = name ? float(name->paddedWidth) / 2.0f : 0.0f;
  const float ry = name ? float(name->paddedHeight) / 2.0f : 0.0f;
  for (int j = 0; j < kFanSlices; ++j) {
    DrawVertex* v = &shineFan.vertices[size_t(j) * 3];
    const float a0 = 1.57f + 0.0490625f * float(j);
    const float a1 = 1.57f + 0.0490625f * float(j + 1);
    v[0].x = 0.0f;
    v[0].y = 0.0f;
    v[0].u = 0.5f;
    v[0].v = 0.5f;
    const float angles[2] = {a0, a1};
    for (int k = 0; k < 2; ++k) {
      const float c = std::cos(angles[k]), s = std::sin(angles[k]);
      v[k + 1].x = rx * c;
      v[k + 1].y = ry * s;
      v[k + 1].u = (c + 1.0f) / 2.0f;
      v[k + 1].v = (s + 1.0f) / 2.0f;
    }
    for (int k = 0; k < 3; ++k) v[k].colour = 0x00FFFFFF;
  }
  shineFan.primitiveCount = kFanSlices;
  shineWedge.SetVertexCount(kFanVertices);
  UploadShineWedge();
}

// Copies only slices with a non-zero alpha byte into the wedge, which is sized for the whole fan,
// so even all slices fit; an empty wedge is skipped when drawing.
void LoadScreenWidget::UploadShineWedge() {
  shineWedge.vertexCount = 0;
  for (int j = 0; j < kFanSlices; ++j) {
    const DrawVertex* slice = &shineFan.vertices[size_t(j) * 3];
    if (slice[0].colour < 0x01000000u) continue;
    std::copy(slice, slice + 3, &shineWedge.vertices[size_t(shineWedge.vertexCount)]);
    shineWedge.vertexCount += 3;
  }
  GetRenderDevice().UploadVertices(shineWedge);
}

// The bright slice is int(128 × phase), and the nine slices on either side fade linearly. At phase
// 0.5 the centre is 64, and slice 67 gives (1 − 0.3) × 255 = 178. From phase 1 on, every slice is
// 0.
int LoadScreenWidget::ShineAlpha(int slice) const {
  if (shinePhase >= 1.0f) return 0;
  const int i = slice - int(128.0f * shinePhase);
  if (std::abs(i) >= 10) return 0;
  return int((1.0f - 0.1f * float(std::abs(i))) * 255.0f);
}

// When the wait runs out, the sweep restarts and the next wait is drawn from 5 to 10 s. The phase
// grows by 0.5 per second up to 2: 2 s of sweep, then 2 s transparent, after which colours are no
// longer rewritten or uploaded.
void LoadScreenWidget::UpdateShine(float dt) {
  shineWait -= dt;
  if (shineWait < 0.0f) {
    shinePhase = 0.0f;
    shineWait = RandomFloat(5.0f, 10.0f);
  }
  if (shinePhase >= 2.0f) return;
  shinePhase = std::min(2.0f, shinePhase + 0.5f * dt);
  for (int j = 0; j < kFanSlices; ++j) {
    const uint32_t colour = (uint32_t(ShineAlpha(j)) << 24) | 0x00FFFFFFu;
    DrawVertex* v = &shineFan.vertices[size_t(j) * 3];
    v[0].colour = v[1].colour = v[2].colour = colour;
  }
  UploadShineWedge();
}

void LoadScreenWidget::Update(float dt) {
  clock += dt;
  if (mode != 1) return;
  // During the 2.5 s countdown each call adds at most one step, once stepTime reaches 1 (about
  // every 10 ms); at 60 fps that is one step per frame.
  if (countdown >= 0.0f) {
    stepTime += 100.0f * dt;
    if (stepTime >= 1.0f) {
      stepTime = 0.0f;
      GetGameInfo().IncLoadScreenCalls();
      ++LoadProgressCount();
    }
    countdown -= dt;
    // Setting the steps to -1 makes the completion and its log line happen once per "SetMode".
    if (countdown < 0.0f && stepsWhileLoading_ >= 0) {
      GetGameInfo().CompleteLoadScreenCount();
      Log().Print("Load screen steps: " + std::to_string(GetGameInfo().getLoadScreenCallsCounted()) +
                  " (" + std::to_string(stepsWhileLoading_) + " while loading)");
      stepsWhileLoading_ = -1;
    }
    return;
  }
  // textFade starts at -2, so at 2 per second the text stays hidden for 1 s and is fully opaque
  // after 1.5 s; the cross-fade takes 1 s.
  textFade = std::min(1.0f, textFade + 2.0f * dt);
  crossFade = std::min(1.0f, crossFade + dt);
  // Faded out, the plain picture would draw nothing: its tiles leave the device before the
  // click text's font comes to it, and so does the load bar, which this picture does not
  // show (drawn again, each is made again from its file).
  if (crossFade >= 1.0f) ReleaseLoadingPictures();

  ParticleLibrary& library = GetParticleLibrary();
  // The glow is made on the first call after the countdown and advanced by a whole dt once, then
  // at half speed; the label glow always runs at full speed.
  if (!glow) {
    glow = std::make_unique<ParticleEffect>(library.FindEffect("LoadScreenGlow"));
    glow->x = 400.0f;
    glow->y = 350.0f;
    glow->Reset();
    glow->Update(dt);
  } else {
    glow->Update(0.5f * dt);
  }
  if (!labelGlow) {
    labelGlow = std::make_unique<ParticleEffect>(library.FindEffect("LoadGlow4"));
    labelGlow->x = 390.0f;
    labelGlow->y = 395.0f;
    labelGlow->Reset();
  }
  labelGlow->Update(dt);

  UpdateShine(dt);
}

void LoadScreenWidget::DrawClickToStartPicture() {
  RenderDevice& device = GetRenderDevice();
  LoadScreenTextures& t = Textures();
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);
  // At crossFade 0.25 the plain picture draws with alpha 191 and the click-to-start picture with
  // alpha 63.
  if (crossFade < 1.0f) {
    device.SetColorWord(uint32_t(int(255.0f * (1.0f - crossFade))) << 24 | 0x00FFFFFFu);
    DrawLoadPicture(t.picture.get(), 0, 0);
  }
  device.SetColorWord(uint32_t(int(255.0f * crossFade)) << 24 | 0x00FFFFFFu);
  DrawLoadPicture(t.picture2.get(), 0, 0);
  device.SetWhite();

  if (glow) glow->Draw();
  DrawLoadPicture(t.label.get(), 218, 168);
  if (labelGlow) labelGlow->Draw();

  // The wedge's uv sample the bound name picture, with the fan centred at the translated point.
  if (t.name && shineWedge.vertexCount > 0) {
    device.SetBlendMode(2);
    device.PushMatrix();
    device.Translate(Vec3(398.0f, 341.0f, 0.0f));
    t.name->Bind();
    device.DrawTriangles(shineWedge);
    device.PopMatrix();
    device.SetBlendMode(0);
  }
}

void LoadScreenWidget::DrawClickText() {
  if (textFade < 0.0f) return;
  RenderDevice& device = GetRenderDevice();
  // s = |sin(4·clock)| pulses the line: a base pass scaled 1 to 1.03, then a second pass in blend
  // mode 2, slightly larger, with alpha up to 128 × textFade.
  const float s = std::fabs(std::sin(4.0f * clock));
  device.BindFont("Windsor36");
  device.SetColorWord(uint32_t(int(255.0f * textFade)) << 24 | 0x00FFFFFFu);
  device.DrawString(400, 18, clickText, s * 0.03f + 1.0f, 2, true);
  device.SetBlendMode(2);
  device.SetColorWord(uint32_t(int(s * textFade * 128.0f)) << 24 | 0x00FFFFFFu);
  device.DrawString(400, 18, clickText, s * 0.04f + 1.01f, 2, true);
  device.SetBlendMode(0);
  device.SetWhite();
}

void LoadScreenWidget::Draw() {
  if (Released()) return;  // nothing left to draw with
  if (ShowsClickToStart()) {
    if (!clickToStartLogged_) {
      clickToStartLogged_ = true;
      Log().Print("Click-to-start shown");
    }
    DrawClickToStartPicture();
    DrawClickText();
    return;
  }
  // Unlike DrawLoadScreenFrame, this path draws inside the caller's frame and neither begins nor
  // presents one.
  RenderDevice& device = GetRenderDevice();
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);
  device.SetWhite();
  DrawLoadPicture(Textures().picture.get(), 0, 0);
  DrawLoadBar(LoadProgressFraction(LoadProgressCount(), GetGameInfo().getLoadScreenCalls()));
}

void LoadScreenWidget::AcceptMessage(const Message& message) {
  if (message.is("Release")) {
    ReleaseLoadScreenTextures();
  } else if (message.is("Draw")) {
    Draw();
  } else if (message.is("SetMode")) {
    // Data "1" returns to the bar alone; any other data starts the quick fill and records the
    // steps counted while loading.
    if (message.getData() == "1") {
      mode = 0;
    } else {
      stepTime = 0.0f;
      countdown = 2.5f;
      mode = 1;
      stepsWhileLoading_ = GetGameInfo().getLoadScreenCallsCounted();
    }
  } else if (message.is("DrawPresentation")) {
    if (!Released()) DrawClickToStartPicture();
  } else if (message.is("PreparePresentation")) {
    PreparePresentationPictures();
  }
}

void LoadScreenWidget::PreparePresentationPictures() {
  // The callback checks the flag again, so a set made in the meantime is not replaced; whether the
  // plain picture is included is fixed when this is called.
  if (!Released()) return;  // still here: the show takes them as they are
  const bool withPlainPicture = FadesPlainPicture();
  std::vector<std::string> names;
  for (const LoadScreenPictureFile& file : ClickToStartPictureFiles(withPlainPicture)) {
    GetResourceManager().PreparePictureFile(file.name, !file.tiled);
    names.push_back(file.name);
  }
  // They are made in the cross-fade's black frames; the show's start finds them there.
  GetResourceManager().PrepareUploadWork("click-to-start pictures", std::move(names), [withPlainPicture] {
    if (Released()) CreateClickToStartTextures(withPlainPicture);
  });
}

void LoadScreenWidget::MakePresentationPictures() {
  if (Released()) CreateClickToStartTextures(FadesPlainPicture());
}

bool LoadScreenWidget::MouseDown(const Point& /*p*/) {
  // A click counts only after the countdown has passed below zero.
  if (mode == 1 && countdown < 0.0f) Core::GetMessageManager().putMessage(Message("Start"));
  return false;
}

// ---- Wiring ----

void RegisterScreenFactories() {
  WidgetFactory::Register("LoadScreenWidget", &CreateNamedWidget<LoadScreenWidget>);
  WidgetFactory::Register("SplashesWidget", &CreateNamedWidget<SplashesWidget>);
  RegisterMainMenuFactory();
  RegisterPresentationFactory();
}

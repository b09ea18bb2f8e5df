/*
 * Shows up to three branding pictures in turn, each fading to black and the next fading in, then
 * fades in the load screen and hands over to the application. Update advances the shared state:
 * current names a picture slot or a load-screen state, fadingIn or fadingOut names the running
 * half of a fade while fadePhase goes from 0 to 1, and timer starts a fade-out every 3.5 s or on a
 * press. Draw reads that state, and VeilAlpha turns it into the black veil's opacity.
 */
#include <tinyxml.h>

#include <algorithm>

#include "kernel/Application.h"
#include "kernel/HtmlLog.h"
#include "kernel/StartupSettings.h"
#include "render/RenderDevice.h"
#include "render/TiledPicture.h"
#include "screens/LoadScreen.h"

namespace {

const char* const kBrandingFiles[SplashesWidget::kMaxPictures] = {
    "..\\screenbranding\\loading.jpg",
    "..\\screenbranding\\splash2.jpg",
    "..\\screenbranding\\splash3.jpg",
};

}  // namespace

SplashesWidget::SplashesWidget(const std::string& widgetName, const TiXmlElement& /*element*/)
    : SplashesWidget(widgetName, GetStartupSettings().splashPictureCount) {}

// A count outside 0..kMaxPictures is clamped; with none, the widget starts straight at the load
// screen's fade-in.
SplashesWidget::SplashesWidget(const std::string& widgetName, int count)
    : Widget(widgetName), pictureCount(std::clamp(count, 0, kMaxPictures)) {
  if (pictureCount == 0) current = kLoadScreenFadingIn;
  LoadPictures();
}

SplashesWidget::~SplashesWidget() = default;

void SplashesWidget::LoadPictures() {
  for (int k = 0; k < pictureCount; ++k) {
    auto picture = std::make_unique<TiledPicture>();
    // A branding picture that cannot be read is reported by the loader and skipped: its
    // turn shows black instead of whatever the device holds.
    if (!picture->Load(kBrandingFiles[k])) continue;
    pictures[k] = std::move(picture);
  }
}

void SplashesWidget::Update(float dt) {
  if (fading) {
    // Each half of a fade lasts 0.5 s.
    fadePhase += 2.0f * dt;
    if (fadePhase >= 1.0f) {
      if (fadingIn) {
        fading = fadingIn = fadingOut = false;
        fadePhase = 0.0f;
        if (current == kLoadScreenFadingIn) current = kLoadScreenShown;
      }
      // Reached only when the first branch did not run, since that branch clears fadingOut. An
      // ended fade-out moves to the next slot and starts its fade-in, and after the last picture
      // the load screen comes next.
      if (fadingOut) {
        ++current;
        fadingOut = false;
        fadingIn = true;
        fadePhase = 0.0f;
        if (current == pictureCount) current = kLoadScreenFadingIn;
      }
    }
  }
  timer += dt;
  // The timer also runs during fades, so the next fade-out starts 3.5 s after the previous one:
  // 0.5 s out, 0.5 s in, then 2.5 s steady.
  if (timer > 3.5f && !fading) {
    timer = 0.0f;
    fading = true;
    fadePhase = 0.0f;
    fadingIn = false;
    fadingOut = true;
  }
}

bool SplashesWidget::MouseDown(const Point& /*p*/) {
  if (!fading) {
    fading = true;
    fadePhase = 0.0f;
    fadingIn = false;
    fadingOut = true;
    timer = 0.0f;
  }
  return true;
}

// Fading in goes from opaque to clear and fading out the other way. At phase 0.5, fading out gives
// 127 and fading in gives 255 - 127 = 128.
int SplashesWidget::VeilAlpha() const {
  if (!fading) return 0;
  const float phase = std::clamp(fadePhase, 0.0f, 1.0f);
  if (fadingIn) return 255 - int(255.0f * phase);
  if (fadingOut) return int(255.0f * phase);
  return 0;
}

void SplashesWidget::DrawVeil() {
  RenderDevice& device = GetRenderDevice();
  const int alpha = VeilAlpha();
  if (alpha > 0) {
    device.SetAlphaBlend(true);
    device.SetBlendMode(0);
    device.EnableTexture(false);
    device.SetColorWord(uint32_t(alpha) << 24);
    device.DrawRect(0, 0, 800, 600);
    device.EnableTexture(true);
  }
  device.SetWhite();
}

void SplashesWidget::Draw() {
  RenderDevice& device = GetRenderDevice();
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);
  device.SetWhite();
  if (current >= 0 && current < kMaxPictures) {
    if (pictures[current]) {
      DrawLoadPicture(pictures[current].get(), 0, 0);
    } else {
      // No picture: a black screen rather than the last texture bound.
      device.EnableTexture(false);
      device.SetColorWord(0xFF000000);
      device.DrawRect(0, 0, 800, 600);
      device.EnableTexture(true);
      device.SetWhite();
    }
    DrawVeil();
    return;
  }
  if (current != kLoadScreenFadingIn && current != kLoadScreenShown) return;
  if (!loadScreenLogged_) {
    loadScreenLogged_ = true;
    Log().Print("Load screen shown");
  }
  if (!LoadScreenTexturesReleased()) {
    LoadScreenTextures& t = GetLoadScreenTextures();
    DrawLoadPicture(t.picture.get(), 0, 0);
    DrawLoadPicture(t.empty.get(), kLoadBarX, kLoadBarY);
    DrawLoadPicture(t.panel.get(), kLoadPanelX, kLoadPanelY);
  }
  if (current == kLoadScreenFadingIn) {
    DrawVeil();
  } else if (Application* app = TheApplication()) {
    // Called on every draw while the load screen is fully shown.
    app->EndSplash();
  }
}

void SplashesWidget::AcceptMessage(const Message& message) {
  if (!message.is("Release")) return;
  for (auto& picture : pictures)
    if (picture) picture->Release();
}

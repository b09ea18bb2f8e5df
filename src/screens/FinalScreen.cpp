// The final screen: clouds, sun, wandering flames, the scrolling epilogue and the seated
// fairy's pose changes.
#include "screens/FinalScreen.h"

#include <cmath>

#include "gui/GUIManager.h"
#include "kernel/Faerie.h"
#include "kernel/MessageManager.h"
#include "platform/Random.h"
#include "render/FormattedText.h"
#include "render/ParticleEffect.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "screens/LayerSet.h"

namespace {

float RandomBetween(float a, float b) { return Random::Range(a, b); }

// Looks a picture up by name in the layer resources; the result may be null, and every drawer
// below checks for that before binding.
Texture2D* Picture(const char* name) { return GetLayerResources().FindTexture(name); }

// Skips a null or zero-width picture; otherwise draws the whole padded texture with its corner at
// the position truncated to whole pixels.
void DrawFinalPicture(Texture2D* picture, float x, float y) {
  if (!picture || picture->imageWidth <= 0) return;
  RenderDevice& device = GetRenderDevice();
  device.BindTexture(*picture);
  device.DrawRect(int(x), int(y), picture->paddedWidth, picture->paddedHeight);
}

}  // namespace

// The three amplitudes sum to 140, so x stays within 517..797, inside the black panel that spans
// 515..800.
float FinalScreen::Flame::X() const {
  return 657.0f + 70.0f * std::sin(t * ax1) + 46.667f * std::sin(t * ax2) +
         23.333f * std::sin(t * ax3);
}
// The amplitudes sum to 350, so y ranges from -50 to 650 and a flame can wander past the top or
// bottom of the screen.
float FinalScreen::Flame::Y() const {
  return 300.0f + 175.0f * std::sin(t * ay1) + 116.667f * std::sin(t * ay2) +
         58.333f * std::sin(t * ay3);
}
// Ranges over 0..1, which UpdateFlames maps onto the two emitters' alpha factors.
float FinalScreen::Flame::Strength() const {
  return 0.5f + 0.25f * std::sin(t * as1) + 0.16667f * std::sin(t * as2) +
         0.083333f * std::sin(t * as3);
}

FinalScreen::FinalScreen(const std::string& name, const TiXmlElement& /*element*/)
    : FinalScreen(name) {}

FinalScreen::FinalScreen(const std::string& name)
    : PointerlessWidget(name, IntRect(0, 0, 800, 600)),
      sky(Picture("#FinalScreenSky")),
      town(Picture("#FinalScreenTown")),
      cloudPictures{Picture("#FinalScreenCloud1"), Picture("#FinalScreenCloud2")},
      frame(Picture("#FinalScreenRamka")) {
  for (size_t i = 0; i < clouds.size(); ++i) {
    Cloud& cloud = clouds[i];
    // The first three of the six clouds use the first cloud picture and the last three use the
    // second.
    cloud.picture = cloudPictures[i < 3 ? 0 : 1];
    cloud.x = RandomBetween(0.0f, 450.0f);
    cloud.y = RandomBetween(200.0f, 350.0f);
    cloud.speed = RandomBetween(5.0f, 30.0f);
  }
  // The sun has a list of its own so that Draw can put it between the sky and the clouds.
  if (ParticleEffect* sun = sunEffects.CreateEffect("CreditsSun")) {
    sun->x = 395.0f;
    sun->y = 521.0f;
    sun->Reset();
  }
  // Each flame starts off-screen at (-50, -50) until the first UpdateFlames moves it; only the
  // handle is kept, because flameEffects owns the effect.
  for (Flame& flame : flames) {
    if (ParticleEffect* effect = flameEffects.CreateEffect("CreditsFlame")) {
      effect->x = -50.0f;
      effect->y = -50.0f;
      effect->Reset();
      flame.effect = effect->GetHandle();
    }
    flame.t = RandomBetween(0.0f, 100.0f);
    for (float* rate : {&flame.ax1, &flame.ay1, &flame.as1}) *rate = RandomBetween(1.0f, 2.0f);
    for (float* rate : {&flame.ax2, &flame.ay2, &flame.as2}) *rate = RandomBetween(1.0f, 3.0f);
    for (float* rate : {&flame.ax3, &flame.ay3, &flame.as3}) *rate = RandomBetween(1.0f, 6.0f);
    // Scaling the vertical rates by 0.4 (ay1 ends up in 0.4..0.8, for example) makes the flames
    // rise and sink more slowly than they swing sideways.
    flame.ay1 *= 0.4f;
    flame.ay2 *= 0.4f;
    flame.ay3 *= 0.4f;
  }
  if (ParticleEffect* smoke = AddEffect("CreditsDym")) {
    smoke->x = 154.0f;
    smoke->y = 272.0f;
    smoke->Reset();
  }
}

FinalScreen::~FinalScreen() = default;

bool FinalScreen::MouseDown(const Point& /*p*/) {
  Core::GetMessageManager().putMessage(Message("Continue"));
  return false;
}

void FinalScreen::AcceptMessage(const Message& m) {
  // A zeroed pose countdown goes negative on the next Update with a positive dt, so the first pose
  // change starts at once.
  if (m.is("Reset")) {
    scrollPhase = 0.0f;
    poseCountdown = 0.0f;
    Faerie& faerie = GetFaerie();
    faerie.ClearJobs();
    faerie.SetPosition(kSeatX, kSeatY);
    faerie.Show(false, false);
    faerie.EnableWingSound(true);
    faerie.SetWand(false);
  } else if (m.is("ResetMoveWing")) {
    // UpdatePose sets this as the end message of each pose change, so the wing sound stops once
    // the change has played.
    GetFaerie().EnableWingSound(false);
  } else if (m.is("KeyPress")) {
    Core::GetMessageManager().putMessage(Message("Continue"));
  }
}

// ---------------------------------------------------------------- update

void FinalScreen::Update(float dt) {
  clock += dt;
  UpdateClouds(dt);
  AdvanceScroll(dt);
  UpdateFlames(dt);
  UpdatePose(dt);
}

void FinalScreen::UpdateClouds(float dt) {
  for (Cloud& cloud : clouds) {
    cloud.x += dt * cloud.speed;
    // When a cloud passes the panel's left edge, it wraps to minus its own width and drifts back
    // in from the left at its 5..30 px/s.
    if (cloud.x > kPanelLeft) cloud.x = -float(cloud.picture ? cloud.picture->imageWidth : 0);
  }
}

void FinalScreen::AdvanceScroll(float dt) {
  scrollPhase += dt / kScrollSeconds;
  // Keeps the phase in [0, 1): for example, 1.02 becomes 0.02, which restarts the epilogue from
  // its first position.
  if (scrollPhase >= 1.0f) scrollPhase -= std::floor(scrollPhase);
}

void FinalScreen::UpdateFlames(float dt) {
  for (Flame& flame : flames) {
    // The flame clock runs at half the frame time.
    flame.t += dt * 0.5f;
    ParticleEffect* effect = flame.effect.Get();
    if (!effect) continue;
    effect->x = flame.X();
    effect->y = flame.Y();
    const float s = flame.Strength();
    // A flame with fewer emitters than the flame and its glow sets what it has.
    if (effect->emitters.size() > 0) effect->emitters[0].alphaFactor = 0.2f * s + 0.1f;
    // With s in 0..1, emitter 0's alpha factor spans 0.1..0.3 and emitter 1's spans 0.5..1.0.
    if (effect->emitters.size() > 1) effect->emitters[1].alphaFactor = 0.5f * (s + 1.0f);
  }
}

void FinalScreen::UpdatePose(float dt) {
  poseCountdown -= dt;
  if (poseCountdown >= 0.0f) return;
  poseCountdown = RandomBetween(10.0f, 20.0f);
  Faerie& faerie = GetFaerie();
  // Clearing the jobs drops the queued seated loop, so the new pose change starts at once rather
  // than after it.
  faerie.ClearJobs();
  faerie.SetWand(false);
  HintRequest change;
  change.type = HintRequest::kPlay;
  // The low bit of a random number picks one of the two poses, played once and not looped; the
  // seated loop is queued behind it.
  change.SetPlay(kPoses[Random::Next() & 1], 1);
  change.looped = false;
  change.SetEndMessage(Message("ResetMoveWing"), 0.0f, GetHandle());
  faerie.AddJob(change);
  HintRequest seated;
  seated.type = HintRequest::kPlay;
  seated.SetPlay(kSeatedLoop, -1);
  faerie.AddJob(seated);
}

// ---------------------------------------------------------------- draw

void FinalScreen::Draw() {
  RenderDevice& device = GetRenderDevice();
  // Draws back to front: sky, sun, clouds, black panel, epilogue, flames, town, fairy and finally
  // the frame over everything.
  device.SetBlendMode(0);
  device.SetWhite();
  DrawFinalPicture(sky, 0.0f, 0.0f);
  sunEffects.DrawAll();
  DrawClouds();
  // The black panel.
  device.EnableTexture(false);
  device.SetColorWord(0xFF000000u);
  // The panel is 285 px wide starting at 515, so it reaches the right edge at 800.
  device.DrawRect(int(kPanelLeft), 0, 285, 600);
  device.SetWhite();
  device.EnableTexture(true);
  DrawEpilogue();
  flameEffects.DrawAll();
  device.SetWhite();
  DrawFinalPicture(town, 0.0f, 0.0f);
  GetFaerie().Draw();
  device.SetWhite();
  DrawFinalPicture(frame, 0.0f, 0.0f);
}

void FinalScreen::DrawClouds() {
  RenderDevice& device = GetRenderDevice();
  const float c = clock;
  for (const Cloud& cloud : clouds) {
    if (!cloud.picture || cloud.picture->imageWidth <= 0) continue;
    device.PushMatrix();
    device.Translate(Vec3(cloud.x, cloud.y, 0.0f));
    device.BindTexture(*cloud.picture);
    // Each cloud is drawn four times at alpha 0x60, each copy shifted by up to 2 px along its own
    // sine, so the overlapping copies shimmer.
    device.SetColorWord(0x60FFFFFFu);
    for (int k = 0; k < 4; ++k) {
      const float dx = 2.0f * std::sin(3.0f * float(k) + c);
      const float dy = 2.0f * std::sin(0.3f * float(k + 1) * c - 4.0f * float(k));
      device.PushMatrix();
      device.Translate(Vec3(dx, dy, 0.0f));
      device.DrawRect(0, 0, cloud.picture->paddedWidth, cloud.picture->paddedHeight);
      device.PopMatrix();
    }
    device.SetWhite();
    device.PopMatrix();
  }
}

void FinalScreen::DrawEpilogue() {
  FormattedText* text = FindFormattedText("Epilogue");
  if (!text || text->rows.empty()) return;
  RenderDevice& device = GetRenderDevice();
  device.PushMatrix();
  // The offset grows from 0 to the text's height plus 600 over one cycle; for a 400-px text at
  // phase 0.5, the offset is 500.
  device.Translate(Vec3(657.0f, (float(text->height) + 600.0f) * scrollPhase, 0.0f));
  device.DrawFormattedText(Point(0, 0), *text);
  device.PopMatrix();
  device.SetWhite();
}

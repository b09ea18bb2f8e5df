/*
 * Runs the key-found sequence after a hidden-object level: a start message logs the level's time
 * and hints, then loads the realm's key and aura and moves through the states appearing, waiting,
 * flying and shown. Update advances the state on a timer, MouseDown turns a press on the waiting
 * key into a flight, and Draw renders the key through the same rotation and zoom that KeyHit
 * inverts. The flight follows splines built at Start, darkens the BlackScreen widget, and ends by
 * starting a glow and a fairy hint whose close posts "FinishISpyLevelComplete". Effects are held
 * by handles, so they are only touched while still alive.
 */
#include "ispy/ISpyLevelComplete.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "ispy/ISpyLevel.h"
#include "ispy/ISpyPictureData.h"
#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "kernel/HintRequest.h"
#include "kernel/HtmlLog.h"
#include "kernel/Interpolation.h"
#include "kernel/MessageManager.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"
#include "render/RenderDevice.h"
#include "render/SoundSystem.h"
#include "render/Texture.h"

namespace {

// Degrees to radians: pi times 1/180.
constexpr float kDegrees = 3.1415925f * 0.0055555557f;
constexpr float kStartXZoom = 0.169898f, kStartYZoom = 0.255765f;

// Per realm: the folder word, the file prefix, the key's starting centre and its starting angle in
// degrees.
struct KeyPlace {
  const char* word;
  const char* lower;
  Point centre;
  float angle;
};

const KeyPlace kKeys[4] = {
    {"Earth", "earth", Point(425, 355), 90.19503f},
    {"Fire", "fire", Point(439, 340), 99.19503f},
    {"Air", "air", Point(450, 320), 99.19503f},
    {"Water", "water", Point(505, 315), 85.19503f},
};

// For realm 1 and "_key.png" this gives textures\ISpyLevels\FireLevel\fire_key.png.
std::string KeyFile(const KeyPlace& place, const char* suffix) {
  return std::string("textures\\ISpyLevels\\") + place.word + "Level\\" + place.lower + suffix;
}

// Replaces the curve's keys in order and recomputes its gradients, so each curve is rebuilt from
// scratch on every Start.
void SetKeys(SplinePath<float>& curve, std::initializer_list<float> keys) {
  curve.Clear();
  for (float key : keys) curve.addKey(key);
  curve.CalculateGradient(false);
}

Widget* FindCompleteLayerWidget(const std::string& layerName, const std::string& widgetName) {
  return Core::GetGUIManager().FindWidget(layerName, widgetName);
}


}  // namespace

ISpyLevelComplete::ISpyLevelComplete(const std::string& name, const TiXmlElement& element)
    : PointerlessWidget(name) {
  // Without a rectangle child the widget keeps its default rect.
  if (const TiXmlElement* rectangle = element.FirstChildElement("rectangle")) {
    const Rect r = ReadRectAttributes(rectangle);
    SetRect(IntRect(r.x, r.y, r.width, r.height));
  }
}

ISpyLevelComplete::ISpyLevelComplete(const std::string& name) : PointerlessWidget(name) {}

ISpyLevelComplete::~ISpyLevelComplete() = default;

void ISpyLevelComplete::PlaySample(const std::string& sample) {
  Sound::GetSoundSystem().PlaySample(sample);
}

void ISpyLevelComplete::ReportOnce(const std::string& text) {
  // The set's insert succeeds only for new text, so each distinct problem is logged once per
  // widget.
  if (reported_.insert(text).second) LogError("ISpyLevelComplete: " + text);
}

std::string ISpyLevelComplete::LogLine(int completedLevels, float levelTime, int hintsUsed) {
  return W("Уровень I Spy-") + std::to_string(completedLevels) + W(" , время прохождения = ") +
         std::to_string(int(levelTime)) + W(" секунд; подсказкой воспользовались ") +
         std::to_string(hintsUsed) + W(" раз.");
}

void ISpyLevelComplete::WriteLogLine() {
  // The time and hint count come from the level widget; if it is missing, zeros are logged rather
  // than failing.
  const auto* level = dynamic_cast<ISpyLevel*>(FindCompleteLayerWidget("ISpyLevel", "ISpyLevel"));
  if (!level) ReportOnce("no level ISpyLevel in layer ISpyLevel to read its time from");
  Log().Print(LogLine(GetGameInfo().getCompletedISpyLevels(), level ? level->levelTime : 0.0f,
                      level ? level->hintsUsed : 0));
}

void ISpyLevelComplete::AcceptMessage(const Message& m) {
  if (m.is("StartISpyLevelComplete")) {
    // The log line is written before Start so it records the level that just ended.
    WriteLogLine();
    Start(m.getIntegerParam());
  } else if (m.is("KeyClicked")) {
    KeyClicked();
  } else if (m.is("CloseISpyLevelComplete")) {
    // The glow is finished before its handle is dropped; otherwise it would keep running unowned.
    if (ParticleEffect* glow = glowEffect.Get()) glow->Finish();
    glowEffect = Handle<ParticleEffect>();
    GetFaerie().Hide(false, false);
    Core::GetMessageManager().putMessage(Message("FinishISpyLevelComplete"));
  }
}

ParticleEffect* ISpyLevelComplete::StartEffect(const std::string& name, const Point& at) {
  ParticleEffect* effect = AddEffect(name);
  // A failed AddEffect yields null, and callers then leave their handle empty.
  if (!effect) return nullptr;
  effect->x = float(at.x);
  effect->y = float(at.y);
  effect->Reset();
  return effect;
}

void ISpyLevelComplete::Start(int newRealm) {
  // The textures and curves are cleared first, so a realm outside 0..3 leaves no key and Draw,
  // KeyHit and the flight skip it.
  key.reset();
  aura.reset();
  realm = newRealm;
  for (SplinePath<float>* curve : {&xCurve, &yCurve, &angleCurve, &xZoomCurve, &yZoomCurve})
    curve->Clear();
  state = kAppearing;
  timer = 0.0f;
  keyAlpha = 0.0f;
  auraAlpha = 0.0f;
  appearEffect = moveEffect = glowEffect = Handle<ParticleEffect>();
  if (realm >= 0 && realm < 4) {
    const KeyPlace& place = kKeys[realm];
    key = std::make_unique<Texture2D>(KeyFile(place, "_key.png"), true, 10);
    // The opaque pixels are collected here because the flight samples them to place the flame.
    key->CollectOpaquePixels();
    key->Upload(true);
    aura = std::make_unique<Texture2D>(KeyFile(place, "_key_aura.png"), false, 0);
    aura->linearFilter = 1;
    aura->Upload(true);
    angle = place.angle;
    xZoom = kStartXZoom;
    yZoom = kStartYZoom;
    centre = place.centre;
    corner = Point(centre.x - key->imageWidth / 2, centre.y - key->imageHeight / 2);
    // The x path ends at 400 minus half the width, so the key's centre lands on x 400; the middle
    // key is random per start.
    SetKeys(xCurve, {float(corner.x), RandomFloat(500.0f, 600.0f), float(400 - key->imageWidth / 2)});
    const float y1 = RandomFloat(200.0f, 300.0f);
    const float y2 = RandomFloat(0.0f, 100.0f);
    // Two random middle keys make the vertical path wander; the end centres the key on y 300.
    SetKeys(yCurve, {float(corner.y), y1, y2, float(300 - key->imageHeight / 2)});
    SetKeys(angleCurve, {angle, 0.0f});
    // The zoom rises past the final size to 1.3 and settles at 1.0.
    SetKeys(xZoomCurve, {xZoom, 1.3f, 1.0f});
    SetKeys(yZoomCurve, {yZoom, 1.3f, 1.0f});
    if (ParticleEffect* effect = StartEffect("KeyAppear", centre)) appearEffect = effect->GetHandle();
  } else {
    ReportOnce("no key for realm " + std::to_string(realm));
  }
  Widget* black = FindCompleteLayerWidget("ISpyLevelComplete", "BlackScreen");
  if (!black) ReportOnce("no widget BlackScreen in layer ISpyLevelComplete");
  // A missing BlackScreen leaves an empty handle, and SetBlackScreenAlpha then does nothing.
  blackScreen = HandleOf(black);
  SetBlackScreenAlpha(0);
  GetFaerie().Hide(true, false);
  PlaySample("ISpyKeyAppear");
}

void ISpyLevelComplete::SetBlackScreenAlpha(int alpha) {
  // The alpha is clamped to 0..255 before narrowing to a byte.
  if (Widget* black = blackScreen.Get()) black->color = Color{0, 0, 0, uint8_t(std::clamp(alpha, 0, 255))};
}

void ISpyLevelComplete::ExplainKey() {
  Faerie& faerie = GetFaerie();
  faerie.SetPosition(530.0f, 420.0f);
  faerie.ClearJobs();
  HintRequest explain;
  explain.type = HintRequest::kPlay;
  explain.SetPlay("KeyFoundHelp", -1);
  explain.SetHint(0.2f, "ISpyKeyFoundHelp1", false, Handle<Widget>(), Message());
  faerie.AddJob(explain);
  faerie.NextJob();
  faerie.Show(false, false);
}

void ISpyLevelComplete::Congratulate() {
  Faerie& faerie = GetFaerie();
  faerie.SetPosition(450.0f, 130.0f);
  faerie.SetWand(true);
  faerie.EnableWingSound(true);
  faerie.ClearJobs();
  faerie.AddJobPreset("ISpyKeyFound");
  // The preset's last step gets the realm-specific hint text and sends "CloseISpyLevelComplete" to
  // this widget when closed.
  if (HintRequest* last = faerie.LastJob())
    last->SetHint(0.2f, "ISpyKeyFound" + std::to_string(realm), false, HandleOf(this),
                  Message("CloseISpyLevelComplete"));
  else
    ReportOnce("the fairy has no step for the hint ISpyKeyFound");
  faerie.NextJob();
  faerie.Show(false, false);
}

void ISpyLevelComplete::Update(float dt) {
  switch (state) {
    case kAppearing:
      timer += dt;
      if (timer <= 2.0f) {
        // The key fades in over 2 s: at 1 s keyAlpha is 0.5.
        keyAlpha = timer * 0.5f;
      } else {
        keyAlpha = 1.0f;
        timer = 0.0f;
        state = kWaiting;
        // Only the earth realm gets the fairy's explanation.
        if (realm == 0) ExplainKey();
      }
      break;
    case kWaiting:
      // Advances 2 radians per second; Draw uses its sine for the pulse.
      glowPhase += 2.0f * dt;
      break;
    case kFlying:
      UpdateFlight(dt);
      break;
    case kShown:
      auraAlpha = std::min(1.0f, auraAlpha + dt);
      break;
    default:
      break;
  }
}

void ISpyLevelComplete::UpdateFlight(float dt) {
  timer += dt;
  if (timer > 2.0f) {
    EndFlight();
    return;
  }
  // p runs 0..1 over the 2 s flight; at 1 s it is 0.5 and the screen alpha is 64, reaching 128 at
  // the end.
  const float p = timer * 0.5f;
  SetBlackScreenAlpha(int(p * 128.0f));
  if (!key) return;
  corner = Point(int(xCurve.getGlobalFrame(p)), int(yCurve.getGlobalFrame(p)));
  centre = Point(corner.x + key->imageWidth / 2, corner.y + key->imageHeight / 2);
  angle = angleCurve.getGlobalFrame(p);
  xZoom = xZoomCurve.getGlobalFrame(p);
  yZoom = yZoomCurve.getGlobalFrame(p);
  if (ParticleEffect* flame = moveEffect.Get()) {
    Point at = centre;
    if (!key->opaquePixels.empty()) {
      // Each opaque pixel packs x in its low 16 bits and y in its high 16 bits; the chosen one is
      // zoomed and rotated about the centre like the drawn key, so the flame sits on the key.
      const uint32_t pixel = key->opaquePixels[size_t(Random::Next()) % key->opaquePixels.size()];
      const float dx = float(corner.x + int(pixel & 0xFFFF) - centre.x) * xZoom;
      const float dy = float(corner.y + int(pixel >> 16) - centre.y) * yZoom;
      const float a = angle * kDegrees;
      const float c = std::cos(a), s = std::sin(a);
      at = Point(centre.x + RoundHalfAway(c * dx - s * dy), centre.y + RoundHalfAway(c * dy + s * dx));
    }
    flame->x = float(at.x);
    flame->y = float(at.y);
  }
  // Held at zero during the flight so the aura fades in from nothing once shown.
  auraAlpha = 0.0f;
}

void ISpyLevelComplete::EndFlight() {
  if (key) {
    // The key snaps to the curves' ends, since the last frame's time rarely lands on p = 1.
    corner = Point(int(xCurve.getGlobalFrame(1.0f)), int(yCurve.getGlobalFrame(1.0f)));
    angle = angleCurve.getGlobalFrame(1.0f);
    xZoom = xZoomCurve.getGlobalFrame(1.0f);
    yZoom = yZoomCurve.getGlobalFrame(1.0f);
  }
  SetBlackScreenAlpha(128);
  state = kShown;
  timer = 0.0f;
  if (ParticleEffect* flame = moveEffect.Get()) flame->Finish();
  moveEffect = Handle<ParticleEffect>();
  // Glow effects are numbered from 1: realm 2 starts "ISpyKeyGlow3", 67 pixels from the centre in
  // y.
  if (ParticleEffect* glow =
          StartEffect("ISpyKeyGlow" + std::to_string(realm + 1), Point(centre.x, centre.y + 67)))
    glowEffect = glow->GetHandle();
  Congratulate();
}

bool ISpyLevelComplete::KeyHit(const Point& p) const {
  // A zero zoom would divide by zero below, so it counts as a miss.
  if (!key || xZoom == 0.0f || yZoom == 0.0f) return false;
  const float a = angle * -kDegrees;
  const float c = std::cos(a), s = std::sin(a);
  // Checks an 11 by 11 square of points around the press, each undone by the inverse rotation and
  // the zoom back into texture pixels.
  for (int i = -5; i <= 5; ++i)
    for (int j = -5; j <= 5; ++j) {
      const float dx = float(p.x + i - centre.x), dy = float(p.y + j - centre.y);
      const float rx = (c * dx - s * dy) / xZoom, ry = (c * dy + s * dx) / yZoom;
      const int ux = RoundHalfAway(float(centre.x) + rx), uy = RoundHalfAway(float(centre.y) + ry);
      if (key->HitTest(ux - corner.x, uy - corner.y)) return true;
    }
  return false;
}

bool ISpyLevelComplete::MouseDown(const Point& p) {
  if (state == kWaiting && KeyHit(p)) {
    PlaySample("ISpyKeyFly");
    AcceptMessage(Message("KeyClicked"));
  }
  // Always true: the panel takes every press, hit or not.
  return true;
}

void ISpyLevelComplete::KeyClicked() {
  keyAlpha = 1.0f;
  // The appear effect is only released, not finished.
  appearEffect = Handle<ParticleEffect>();
  state = kFlying;
  timer = 0.0f;
  if (ParticleEffect* flame = StartEffect("ISpyKeyMove", centre)) moveEffect = flame->GetHandle();
  GetFaerie().Hide(false, false);
}

void ISpyLevelComplete::DrawKey(int alpha) const {
  RenderDevice& device = GetRenderDevice();
  device.SetColorWord(WhiteWithAlpha(alpha));
  key->DrawAt(corner);
}

// The aura is drawn before the matrix is pushed, so it stays unrotated and unzoomed at the corner.
void ISpyLevelComplete::Draw() {
  RenderDevice& device = GetRenderDevice();
  if (key) {
    if (state == kShown && aura) {
      device.SetColorWord(WhiteWithAlpha(int(auraAlpha * 255.0f)));
      aura->Bind();
      aura->DrawAt(corner);
      device.SetWhite();
    }
    key->Bind();
    device.PushMatrix();
    device.Translate(Vec3(float(centre.x), float(centre.y), 0.0f));
    device.Rotate(Vec3(0.0f, 0.0f, 1.0f), angle);
    device.Translate(Vec3(float(-centre.x), float(-centre.y), 0.0f));
    device.ScaleXYZ(xZoom, yZoom, 1.0f);
    // With the matrix steps above, the key is scaled about its centre and then rotated about it.
    device.Translate(Vec3((1.0f / xZoom - 1.0f) * float(centre.x), (1.0f / yZoom - 1.0f) * float(centre.y), 0.0f));
    DrawKey(int(keyAlpha * 255.0f));
    if (state == kWaiting) {
      device.SetBlendMode(2);
      // A second additive-style pass while waiting pulses between 0 and 100 alpha, a cycle of
      // about 1.57 s at 2 radians per second.
      DrawKey(int(std::fabs(std::sin(glowPhase)) * 100.0f));
      device.SetBlendMode(0);
    }
    device.SetWhite();
    device.PopMatrix();
  }
  GetFaerie().Draw();
}

/*
 * Runs a credits screen: labels read from XML, each with a time, an optional text and an optional
 * picture, are shown one after another on a countdown, looping. A fixed pool of particles drifts
 * as twinkling lights. ShowLabel turns successive particles into letters that fly from the light's
 * place, through a random point, to the letter's spot in text centred on an 800 x 600 screen, and
 * fly back when the label ends. Update advances the fade, the background, the countdown and every
 * particle; Draw paints the background, the label picture, then the lights, letters and glows. A
 * "Reset" message restarts and fades in; a mouse press fades out, and once the fade drops below
 * zero an "Exit" message is posted.
 */
#include "screens/Credits.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "gui/GUIManager.h"
#include "gui/GuiTextures.h"
#include "gui/Layer.h"
#include "kernel/ErrorReport.h"
#include "kernel/MessageManager.h"
#include "kernel/Xml.h"
#include "platform/Random.h"
#include "render/FormattedText.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

// Fractional part, also for negatives: Frac(-0.25) is 0.75.
float Frac(float v) { return v - std::floor(v); }

// A channel between lo and hi as the colour formula draws it (lo .. hi - 1).
uint8_t RandomChannel(int lo, int hi) {
  // When Next returns 32767, lo 128 and hi 255 give 128 + int(126.999) = 254. With lo == hi the
  // small negative product truncates to 0, giving exactly lo.
  return uint8_t(lo + int(float(Random::Next()) / 32767.0f * (float(hi - lo) - 0.001f)));
}

void DrawCentred(RenderDevice& device, const Texture2D& picture) {
  // Centres the image part, not the padding: a 100 x 60 image padded to 128 x 64 is drawn from
  // (-50, -30) at 128 x 64, so the picture spans -50..50.
  device.DrawRect(-picture.imageWidth / 2, -picture.imageHeight / 2, picture.paddedWidth,
                  picture.paddedHeight);
}

// Example: 0.5 gives 127; negative factors give 0, and factors above 1 give 255.
int Alpha(float factor) { return std::clamp(int(factor * 255.0f), 0, 255); }

}  // namespace

// ---------------------------------------------------------------- particles

CreditsParticle CreditsParticle::MakeLight() {
  CreditsParticle p;
  const float x0 = Random::Range(0.0f, 800.0f);
  const float y0 = Random::Range(0.0f, 600.0f);
  const float w0 = Random::Range(-0.1f, 0.1f);
  // The first and last of the 12 keys are equal, so the path closes and the wrap of pathPhase from
  // 1 back to 0 makes no jump.
  p.pathX.addKey(x0), p.pathY.addKey(y0), p.wobble.addKey(w0);
  for (int k = 0; k < 10; ++k) {
    p.pathX.addKey(x0 + Random::Range(-50.0f, 50.0f));
    p.pathY.addKey(y0 + Random::Range(-50.0f, 50.0f));
    p.wobble.addKey(Random::Range(-0.1f, 0.1f));
  }
  p.pathX.addKey(x0), p.pathY.addKey(y0), p.wobble.addKey(w0);
  p.pathX.CalculateGradient(false);
  p.pathY.CalculateGradient(false);
  p.wobble.CalculateGradient(false);
  p.size = Random::Range(0.1f, 0.4f);
  p.pathPhase = Random::Range(0.0f, 0.5f);
  p.pathSpeed = Random::Range(0.001f, 0.009f);
  p.twinkle = Random::Range(0.0f, 7.0f);
  p.twinkleRate = Random::Range(1.0f, 2.0f);
  p.x = x0, p.y = y0;
  // The wobble runs 100 times per path loop: phase 0.237 samples it at Frac(23.7) = 0.7.
  p.scale = p.size * std::max(0.0f, p.wobble.getGlobalFrame(Frac(100.0f * p.pathPhase)) + w0);
  p.NewColour();
  return p;
}

void CreditsParticle::NewColour() {
  r = RandomChannel(128, 255);
  g = RandomChannel(128, 255);
  b = RandomChannel(128, 255);
  a = RandomChannel(255, 255);
}

void CreditsParticle::UpdateLight(float dt, float visibility) {
  pathPhase += dt * pathSpeed;
  // Keeps the phase in 0..1, the range the path keys are sampled over.
  if (pathPhase > 1.0f) pathPhase -= std::floor(pathPhase);
  x = pathX.getGlobalFrame(pathPhase);
  y = pathY.getGlobalFrame(pathPhase);
  twinkle += dt * twinkleRate;
  // Each pass of twinkle beyond 6.28318 gives the light a new colour and size.
  if (twinkle > 6.28318f) {
    twinkle -= std::floor(twinkle);  // the whole part, not 2 pi
    NewColour();
    size = Random::Range(0.1f, 0.25f);
  }
  // The negative half of the sine is clamped to 0, so the light is dark for part of each cycle and
  // scaled by the screen's fade.
  const float s = std::max(0.0f, std::sin(twinkle));
  a = uint8_t(Alpha(s * visibility));
  scale = size * std::max(0.0f, wobble.getGlobalFrame(Frac(100.0f * pathPhase)) + s);
}

void CreditsParticle::UpdateLetter(float dt, float T, float C) {
  // T is the label's time and C its countdown: once more than a second of the label has passed (T
  // 5, C below 4), a letter gets a speed just under 1, so its flight from progress 0 to 1 takes
  // about a second.
  if (C < T - 1.0f && speed == 0.0f) speed = 1.0f - float(Random::Next()) * 0.001f / 32767.0f;
  if (C < 1.0f && speed > 0.0f) {
    speed = -speed;
    // Starting the return above 1 holds the letter in place for up to half a second, since
    // progress is read through the clamp in the draw code.
    progress = Random::Range(1.0f, 1.5f);
  }
  progress += dt * speed;
  if (speed > 0.0f && progress > 1.0f) progress = 1.0f;
  // The particle becomes a light again; Update checks letter again afterwards, so it moves as a
  // light in that same frame.
  if (speed < 0.0f && progress < 0.0f) letter = false;
  // Before the start of its flight a letter waits at the first key (its light's place).
  flightXPos = flightX.getGlobalFrame(progress);
  flightYPos = flightY.getGlobalFrame(progress);
  // glow starts at its group's negative delay and rises at glowRate, capped at 1. Only values
  // above 0 are drawn.
  if (C < T - 1.0f) glow = std::min(1.0f, glow + dt * glowRate);
}

// ---------------------------------------------------------------- the screen

Credits::Credits(const std::string& name, const TiXmlElement& element) : Widget(name) {
  // Every Label child becomes one label; a missing attribute keeps the label's default.
  for (const TiXmlElement* child = element.FirstChildElement("Label"); child;
       child = child->NextSiblingElement("Label")) {
    CreditsLabel label;
    ReadFloatAttribute(child, "time", label.time);
    if (const char* text = child->Attribute("text")) label.text = FindFormattedText(text);
    if (const char* image = child->Attribute("image")) {
      label.picture = GetGuiTexture(image, true);
      ReadIntAttribute(child, "x", label.x);
      ReadIntAttribute(child, "y", label.y);
    }
    labels_.push_back(std::move(label));
  }
  light_ = GetGuiTexture("#CreditsLight", true).texture;
  Restart();
  Layer* menuLayer = Core::GetGUIManager().getLayer("MainMenu");
  background_ = HandleOf(menuLayer ? menuLayer->getWidget("zMenu") : nullptr);
  if (background_.IsNone()) LogError("Credits " + name + ": no \"zMenu\" in layer \"MainMenu\"; no background");
  if (labels_.empty()) LogError("Credits " + name + ": no Label; only the lights are shown");
}

Credits::~Credits() = default;

void Credits::Restart() {
  current_ = 0;
  // With no labels the countdown stays 0 and only the lights run.
  countdown_ = labels_.empty() ? 0.0f : labels_[0].time;
  // Every particle is made again, so letters of an earlier label vanish.
  MakeLights();
  ShowLabel(0);
}

void Credits::MakeLights() {
  particles_.clear();
  particles_.reserve(kParticles);
  for (int i = 0; i < kParticles; ++i) particles_.push_back(CreditsParticle::MakeLight());
}

void Credits::ShowLabel(int index) {
  // A label with no text shows only its picture, if it has one.
  if (index < 0 || index >= int(labels_.size()) || !labels_[size_t(index)].text) return;
  const CreditsLabel& label = labels_[size_t(index)];
  const FormattedText& text = *label.text;
  RenderDevice& device = GetRenderDevice();
  // Centres the text block on y 300. Each row moves y down by its scaled height first, so y is
  // that row's bottom: text 100 high starts at 350, and a first row 40 high sits at 310.
  float y = float(text.height / 2 + 300);
  int taken = 0;
  float groupDelay = 0.0f, groupRate = 0.0f;
  for (int row = 0; row < int(text.rows.size()); ++row) {
    const TextParagraph& paragraph = text.rows[size_t(row)];
    const float L = paragraph.scale * float(paragraph.height);
    y -= L;
    const std::string rowText = text.GetRowText(row);
    const std::string font = text.GetRowFont(row);
    float x = float(400 - device.GetFontTextWidth(rowText, font) / 2);
    for (char c : rowText) {
      // Each group of four letters shares one delay and one rate. Within a group, each next
      // letter's glow starts 0.25 lower, so it glows 0.25 / rate seconds later.
      if (taken % 4 == 0) {
        groupDelay = Random::Range(-label.time / 2.0f, 0.0f);
        groupRate = Random::Range(0.5f, 1.0f);
      }
      ++taken;
      CreditsParticle& p = particles_[size_t(nextParticle_)];
      // The pool index persists across labels and wraps at kParticles, so a text with more letters
      // takes over particles that are already letters.
      nextParticle_ = (nextParticle_ + 1) % kParticles;
      p.letter = true;
      p.speed = 0.0f;
      // A negative start makes the letter wait at the first key for up to half a second.
      p.progress = Random::Range(-0.5f, 0.0f);
      p.character.assign(1, c);
      p.font = font;
      const float width = float(device.GetFontTextWidth(p.character, font));
      p.flightX.Clear(), p.flightY.Clear();
      // Three keys: the light's present place, a random point on screen, and the letter's place in
      // its row.
      p.flightX.addKey(p.x), p.flightX.addKey(Random::Range(0.0f, 800.0f)), p.flightX.addKey(x);
      p.flightY.addKey(p.y), p.flightY.addKey(Random::Range(0.0f, 600.0f)), p.flightY.addKey(y);
      p.flightX.CalculateGradient(false);
      p.flightY.CalculateGradient(false);
      p.flightXPos = p.x, p.flightYPos = p.y;
      p.halfWidth = width / 2.0f;
      p.halfHeight = L / 2.0f;
      p.glow = groupDelay;
      groupDelay -= 0.25f;
      p.glowRate = groupRate;
      x += width;
    }
  }
}

void Credits::AcceptMessage(const Message& message) {
  if (!message.is("Reset")) return;
  Restart();
  // The screen fades in from black over one second.
  visibility_ = 0.0f;
  fadingIn_ = true;
}

bool Credits::MouseDown(const Point& /*p*/) {
  // The fade out runs in Update; the "Exit" message follows once visibility would drop below 0.
  fadingIn_ = false;
  return false;
}

void Credits::Update(float dt) {
  // A full fade in or out takes one second.
  visibility_ += fadingIn_ ? dt : -dt;
  if (visibility_ > 1.0f) visibility_ = 1.0f;
  if (visibility_ < 0.0f) {
    visibility_ = 0.0f;
    Core::GetMessageManager().putMessage(Message("Exit"));
  }
  if (Widget* background = background_.Get()) {
    Message step("UpdateBackground");
    step.getVariables().setFloat("dt", dt);
    background->AcceptMessage(step);
  }
  if (!labels_.empty()) {
    countdown_ -= dt;
    if (countdown_ <= 0.0f) {
      // After the last label the cycle starts again at the first one.
      current_ = (current_ + 1) % int(labels_.size());
      countdown_ = labels_[size_t(current_)].time;
      ShowLabel(current_);
    }
  }
  // Read after the switch, so letters compare the countdown with the time of the label now shown.
  const float T = labels_.empty() ? 0.0f : labels_[size_t(current_)].time;
  for (CreditsParticle& p : particles_) {
    if (p.letter) p.UpdateLetter(dt, T, countdown_);
    if (!p.letter) p.UpdateLight(dt, visibility_);
  }
}

float Credits::PictureFactor() const {
  if (labels_.empty()) return 0.0f;
  const float C = countdown_, T = labels_[size_t(current_)].time;
  // The picture fades out over the last second of its label and fades in over the first: T 5, C
  // 4.5 gives 1 - (4.5 - 4) = 0.5; C 0.4 gives 0.4.
  if (C <= 1.0f) return C * visibility_;
  if (C >= T - 1.0f) return visibility_ * (1.0f - (C - (T - 1.0f)));
  return visibility_;
}

void Credits::Draw() {
  RenderDevice& device = GetRenderDevice();
  if (Widget* background = background_.Get()) background->AcceptMessage(Message("DrawBackground"));
  if (!labels_.empty()) {
    if (Texture2D* picture = labels_[size_t(current_)].picture.texture) {
      const CreditsLabel& label = labels_[size_t(current_)];
      device.SetColor(Color(255, 255, 255, Alpha(PictureFactor())));
      device.BindTexture(*picture);
      device.DrawRect(label.x - picture->imageWidth / 2, label.y - picture->imageHeight / 2,
                      picture->paddedWidth, picture->paddedHeight);
    }
  }
  // Three passes instead of three state changes a letter: the additive lights (which add up
  // in any order), the letters, their additive glow. Only a letter over a light later in the
  // list is drawn in another order than particle by particle.
  device.SetBlendMode(2);
  // The lights pass draws every particle, including letters, whose light shrinks as they arrive.
  if (light_) {
    device.BindTexture(*light_);
    for (const CreditsParticle& p : particles_) DrawLight(p);
  }
  device.SetBlendMode(0);
  for (const CreditsParticle& p : particles_)
    if (p.letter) DrawLetter(p, false);
  device.SetBlendMode(2);
  for (const CreditsParticle& p : particles_)
    if (p.letter && p.glow > 0.0f) DrawLetter(p, true);
  device.SetBlendMode(0);
  // Leaves normal blending and white colour for whatever draws next.
  device.SetWhite();
}

void Credits::DrawLight(const CreditsParticle& p) {
  RenderDevice& device = GetRenderDevice();
  float x = p.x, y = p.y, scale = p.scale;
  if (p.letter) {
    // The light shrinks into the middle of its character as it arrives.
    const float d = std::clamp(p.progress, 0.0f, 1.0f);
    // The light brightens to full as its letter arrives, still scaled by the fade.
    device.SetColor(Color(p.r, p.g, p.b, Alpha(std::min(1.0f, float(p.a) / 255.02f + d) * visibility_)));
    // The letter's position is its lower-left corner, so moving by d half-sizes puts the shrinking
    // light on the character's middle.
    x = p.flightXPos + d * p.halfWidth;
    y = p.flightYPos + d * p.halfHeight;
    scale = (1.0f - d) * p.scale;
  } else {
    device.SetColor(Color(p.r, p.g, p.b, p.a));
  }
  device.PushMatrix();
  device.Translate(Vec3(x, y, 0.0f));
  device.ScaleXYZ(scale, scale, 1.0f);
  DrawCentred(device, *light_);
  device.PopMatrix();
}

void Credits::DrawLetter(const CreditsParticle& p, bool glow) {
  RenderDevice& device = GetRenderDevice();
  const float d = std::clamp(p.progress, 0.0f, 1.0f);
  device.BindFont(p.font);
  device.PushMatrix();
  device.Translate(Vec3(p.flightXPos, p.flightYPos, 0.0f));
  if (!glow) {
    device.SetColor(Color(255, 255, 255, Alpha(d * visibility_)));
    // The letter grows from nothing at its lower-left corner as it flies: d 0.5 draws it at half
    // size.
    device.ScaleXYZ(d, d, 1.0f);
  } else {
    // glow 0.5 gives A = 1, so B = 0.075 and the glow is drawn 7.5 percent larger than the letter.
    // At glow 1, A falls back to about 0.
    const float A = std::sin(3.14159f * p.glow);
    device.SetColor(Color(255, 255, 255, Alpha(A * visibility_)));
    const float B = 0.075f * A;
    device.ScaleXYZ(B + d, B + d, 1.0f);
    // Moves the enlarged copy back by B half-sizes, so the glow spreads round the letter instead
    // of only up and to the right.
    device.Translate(Vec3(-B * p.halfWidth, -B * p.halfHeight, 0.0f));
  }
  device.DrawString(0, 0, p.character, 1.0f, 0, false);
  device.PopMatrix();
}

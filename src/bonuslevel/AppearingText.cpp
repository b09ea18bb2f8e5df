/*
 * Builds and plays a text whose letters each move along their own splines. SetLetters measures the
 * whole string in the font to centre it, then gives every character keys for x, y, alpha, angle
 * and scale plus a random negative start phase. Update advances all phases at one common rate and
 * sets finished_ once every letter has passed 1. Draw evaluates each shown letter's splines at its
 * phase and draws it scaled and turned about its own centre. Letters are appended, so a second
 * SetLetters adds to the letters already there.
 */
#include "bonuslevel/AppearingText.h"

#include <algorithm>

#include "gui/GUIManager.h"
#include "kernel/Interpolation.h"
#include "kernel/Vec3.h"
#include "platform/Random.h"
#include "render/RenderDevice.h"

namespace {

// A letter's life runs at this rate: about 6.7 seconds.
constexpr float kPhaseRate = 0.15f;

// -0.1 .. -0.001: the letter waits up to two thirds of a second before it shows.
float StartPhase() { return static_cast<float>(Random::Next()) * 3.0213325e-6f - 0.1f; }

void AddKey(SplinePath<float>& spline, float value) { spline.addKey(value, value); }

// Two random keys, twelve keys about the rest value, two random keys: the letter comes from
// somewhere, stands trembling and leaves for somewhere.
void FlightKeys(SplinePath<float>& spline, float screen, float rest, float tremble) {
  // Sixteen keys in all, with the flight ends drawn anywhere from 0 up to the screen size given
  // (800 for x, 600 for y).
  for (int i = 0; i < 2; ++i) AddKey(spline, RandomFloat(0.0f, screen));
  for (int i = 0; i < 12; ++i) AddKey(spline, rest + RandomFloat(-tremble, tremble));
  for (int i = 0; i < 2; ++i) AddKey(spline, RandomFloat(0.0f, screen));
}

}  // namespace

void AppearingText::SetText(const std::string& textId, int centreX, int centreY) {
  SetLetters(GetText(textId), centreX, centreY);
}

void AppearingText::SetLetters(const std::string& text, int centreX, int centreY) {
  centre_ = Point(centreX, centreY);
  text_ = text;
  finished_ = false;
  RenderDevice& device = GetRenderDevice();
  const int width = device.GetFontTextWidth(text, font_);
  const int height = device.fontMap.LineHeight(font_);
  // The left edge centres the whole string: with a centre of 400 and a width of 300, penX starts
  // at 250. Each letter then moves penX on by its own single-character width.
  float penX = static_cast<float>(centreX - width / 2);
  const float lineY = static_cast<float>(centreY - height / 2);
  for (char c : text) {
    AppearingLetter letter;
    letter.character = std::string(1, c);
    letter.width = static_cast<float>(device.GetFontTextWidth(letter.character, font_));
    letter.height = static_cast<float>(height);
    letter.phase = StartPhase();
    // The tremble is 1% of the letter's size: a letter 40 pixels wide wanders at most 0.4 pixels
    // about its rest x.
    FlightKeys(letter.x, 800.0f, penX, 0.01f * letter.width);
    FlightKeys(letter.y, 600.0f, lineY, 0.01f * letter.height);
    // Alpha runs 0, 0.5, twelve 1s, then 0.5, 0, fading in and out over the first and last keys.
    for (float a : {0.0f, 0.5f}) AddKey(letter.alpha, a);
    for (int i = 0; i < 12; ++i) AddKey(letter.alpha, 1.0f);
    for (float a : {0.5f, 0.0f}) AddKey(letter.alpha, a);
    AddKey(letter.angle, RandomFloat(0.0f, 360.0f));
    for (int i = 0; i < 12; ++i) AddKey(letter.angle, RandomFloat(-5.0f, 5.0f));
    AddKey(letter.angle, RandomFloat(0.0f, 360.0f));
    for (float s : {0.0f, 0.5f}) AddKey(letter.scale, s);
    for (int i = 0; i < 12; ++i) AddKey(letter.scale, RandomFloat(1.0f, 1.1f));
    for (float s : {0.5f, 0.0f}) AddKey(letter.scale, s);
    for (SplinePath<float>* s : {&letter.x, &letter.y, &letter.scale, &letter.angle, &letter.alpha})
      s->CalculateGradient(false);
    letters_.push_back(std::move(letter));
    // The letter was moved from, so its width is read back from the stored copy.
    penX += letters_.back().width;
  }
}

void AppearingText::Start() {
  finished_ = false;
  // Only the delays change: the splines drawn at SetLetters stay, so the same flight paths play
  // again.
  for (AppearingLetter& letter : letters_) letter.phase = StartPhase();
}

void AppearingText::Update(float dt) {
  bool allPast = true;
  for (AppearingLetter& letter : letters_) {
    // At 0.15 per second, a letter starting at -0.1 needs 1.1 / 0.15 ≈ 7.3 s to pass 1.
    letter.phase += dt * kPhaseRate;
    // The test comes before the clamp, so a letter landing exactly on 1 passes only on the next
    // call. With no letters, the first Update already sets finished_.
    if (letter.phase <= 1.0f) allPast = false;
    letter.phase = std::min(letter.phase, 1.0f);
  }
  if (allPast) finished_ = true;
}

void AppearingText::Draw() const {
  RenderDevice& device = GetRenderDevice();
  device.BindFont(font_);
  for (const AppearingLetter& letter : letters_) {
    if (letter.phase < 0.0f) continue;
    const float t = letter.phase;
    // The spline may overshoot below 0 between its keys: no alpha wraps round.
    const float alpha = std::clamp(letter.alpha.getGlobalFrame(t), 0.0f, 1.0f);
    // The alpha scaled to 0..255 and truncated: 0.5 gives 127.
    device.SetColor(Color(static_cast<int>(alpha * 255.0f)));
    device.PushMatrix();
    // Moving to the letter's centre before scaling and rotating, then back, makes it grow and turn
    // about its centre instead of its top-left corner.
    device.Translate(Vec3(letter.x.getGlobalFrame(t), letter.y.getGlobalFrame(t), 0.0f));
    device.Translate(Vec3(letter.width / 2, letter.height / 2, 0.0f));
    device.Scale(letter.scale.getGlobalFrame(t));
    device.Rotate(Vec3(0.0f, 0.0f, 1.0f), letter.angle.getGlobalFrame(t));
    device.Translate(Vec3(-letter.width / 2, -letter.height / 2, 0.0f));
    device.DrawString(0, 0, letter.character, 1.0f, 0, false);
    device.PopMatrix();
  }
  device.SetWhite();
}

// The statistics panel of a won level: its title's letters, the value lines and their glitter.
#include "fieldview/LevelStatsPanel.h"

#include <algorithm>
#include <cmath>

#include "fieldview/CurveKeys.h"
#include "fieldview/FieldDrawing.h"
#include "fieldview/FieldSound.h"
#include "fieldview/LetterTexts.h"
#include "fieldview/LoseLifeText.h"
#include "gameinfo/GameInfo.h"
#include "gui/Widget.h"
#include "platform/Random.h"
#include "render/FormattedText.h"
#include "render/ParticleEffect.h"

using namespace field_draw;

namespace {

// Used for the half-circle angles, the value lines' wobble and the divider's easing.
constexpr float kPi = 3.14159265f;
constexpr char kValueFont[] = "Windsor30Scores";
// Index 5 of the six value lines, the total score: it alone gets the shimmer, its own sound and
// the panel-held glitter instead of a burst in the field.
constexpr int kLastLine = LevelStatsPanel::kValueCount - 1;

// A value from lo to hi by the panel's formula (lo + rand x (hi - lo) / 32767).
float RandomIn(float lo, float hi) {
  // With lo = -20 and hi = 20, a draw of half of Random::kMax gives 0, and a draw of Random::kMax
  // gives 20.
  return lo + static_cast<float>(Random::Next()) * (hi - lo) / static_cast<float>(Random::kMax);
}

}  // namespace

LevelStatsPanel::LevelStatsPanel(FormattedText* panelTitle, int px, int py, Widget* owner)
    : title(panelTitle), x(px), y(py), field(owner) {
  // The glow dot is kept as a TextureRef, while the divider is kept only as a raw pointer to the
  // named resource.
  glowTexture = GetResourceManager().GetResource(".\\textures\\particles\\adot.png", true);
  dividerTexture = GetResourceManager().GetResource("#StatDivizor", true).get();
  // The pop-up scale goes from 0 to 1 along the grow value, so a new value line starts from
  // nothing.
  SetCurveKeys(growCurve, {0.0f, 1.0f, 1.0f, 1.0f});
}

LevelStatsPanel::~LevelStatsPanel() = default;

// The texts are only read by BuildValueLines, which Show calls, so they must be set before Show.
void LevelStatsPanel::SetValues(const std::vector<std::string>& texts) { values = texts; }

void LevelStatsPanel::Show(const Point& shift) {
  // Show resets every clock, the divider and the letters, so it can restart from any state; clock
  // is left running.
  showClock = 0;
  dividerFade = 0;
  dividerShown = false;
  letters.clear();
  RenderDevice& device = Device();
  // With no title there are no letters, but the six value lines are still built.
  const int rows = title ? static_cast<int>(title->rows.size()) : 0;
  int characters = 0;
  for (int r = 0; r < rows; ++r) characters += static_cast<int>(title->GetRowText(r).size());
  // Blanks count too, so a text with blanks does not reach the bottom of the half circle;
  // a one-letter title starts at the top.
  const float n = static_cast<float>(std::max(characters - 1, 1));
  // The half circle's centre, moved by the shift; its radius is 80.
  const float centreX = 600.0f + static_cast<float>(shift.x);
  const float centreY = 200.0f + static_cast<float>(shift.y);
  int k = 0;
  // Rows are stacked by lowering rowY by each row's height (see the end of the row loop).
  float rowY = static_cast<float>(y);
  for (int r = 0; r < rows; ++r) {
    const std::string row = title->GetRowText(r);
    const std::string font = title->GetRowFont(r);
    // Widths and height below are measured in this row's font; nothing is bound until DrawLetters
    // binds it at the row's first letter.
    device.SelectFontForMeasuring(font);  // the letters bind it when drawn
    const int rowWidth = device.GetTextWidth(row);
    const int height = device.GetFontHeight();
    bool first = true;
    for (size_t i = 0; i < row.size(); ++i) {
      if (row[i] == ' ') continue;
      // The width of everything before the letter, blanks included, gives its x inside the row.
      const int before = device.GetTextWidth(row.substr(0, i));
      // The title is centred on x, the labels end at x + 50.
      const int placeX = r == 0 ? x - rowWidth / 2 + before : x + 50 - rowWidth + before;
      // Example: for "AB CD", characters = 5 and n = 4; the four letters get k = 0..3 and angles
      // pi/2, 3pi/4, pi and 5pi/4, so the last one stops a quarter turn short of 3pi/2.
      const float a = static_cast<float>(k) / n * kPi + kPi / 2.0f;
      const float sx = std::cos(a) * 80.0f + centreX;
      const float sy = std::sin(a) * 80.0f + centreY;
      // A jitter of up to 20 in each axis moves the point where the flight starts away from the
      // circle.
      const float jx = RandomIn(-20.0f, 20.0f);
      const float jy = RandomIn(-20.0f, 20.0f);
      StatLetter letter;
      // The approach runs from the circle point to the jittered point, and the flight from there
      // to the letter's place; repeated end keys hold the end value.
      SetCurveKeys(letter.approachX, {sx, sx + jx, sx + jx});
      SetCurveKeys(letter.approachY, {sy, sy + jy, sy + jy});
      SetCurveKeys(letter.flightX, {sx + jx, sx + jx, static_cast<float>(placeX), static_cast<float>(placeX)});
      SetCurveKeys(letter.flightY, {sy + jy, sy + jy, rowY, rowY});
      // The tilt is zero at both ends of the flight and random within ±30 degrees near its middle.
      SetCurveKeys(letter.tilt, {0.0f, 0.0f, RandomIn(-30.0f, 30.0f), 0.0f, 0.0f});
      // Each later row waits 0.2 longer. Example: at speed 2 a waiting letter advances by 3 per
      // second, so -2 reaches 0 after about 0.67 s.
      letter.progress = -2.0f - 0.2f * static_cast<float>(r);
      letter.speed = RandomIn(1.3f, 2.2f);
      letter.alphaSpeed = RandomIn(1.0f, 2.0f);
      // Letters are drawn in push order, so the rest of a row reuses the font bound by its first
      // letter.
      letter.bindsFont = first;
      letter.font = font;
      letter.text = row.substr(i, 1);
      letter.width = device.GetTextWidth(letter.text);
      letter.height = height;
      letters.push_back(std::move(letter));
      first = false;
      // k counts only the letters that are drawn, not the blanks.
      ++k;
    }
    rowY -= static_cast<float>(title->rows[static_cast<size_t>(r)].height);
  }
  BuildValueLines();
}

void LevelStatsPanel::BuildValueLines() {
  valueLines.clear();
  RenderDevice& device = Device();
  for (int i = 0; i < kValueCount; ++i) {
    StatValueLine line;
    line.spin = RandomIn(30.0f, 50.0f);
    // Next() * 1.999 / kMax truncates to 0 or 1, so the wobble's sign is chosen at random.
    if (static_cast<int>(static_cast<float>(Random::Next()) * 1.999f / Random::kMax) == 0) line.spin = -line.spin;
    line.spinFrequency =
        static_cast<float>(3 + static_cast<int>(static_cast<float>(Random::Next()) * 3.999f / Random::kMax)) * kPi;
    // Missing values become empty strings, so there are always six lines.
    line.text = i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : "";
    // Centring plus half the width puts the text's left edge at 465. Example: a width of 100 gives
    // x = 515.
    line.x = 465 + device.GetFontTextWidth(line.text, kValueFont) / 2;
    // Lines are 35 apart, from 418 down to 243.
    line.y = 418 - 35 * i;
    // Waiting lines advance by dt, so line i shows after 2.5 + 0.1 i seconds.
    line.progress = -2.5f - 0.1f * static_cast<float>(i);
    valueLines.push_back(line);
  }
  // kValueCount is 6, so back() is valid.
  StatValueLine& last = valueLines.back();
  // The effect is made in the panel's own list and placed on the total line; Reset is called after
  // it is placed.
  totalScoreEffect = effects.CreateEffect("StatTotalScore");
  if (totalScoreEffect) {
    totalScoreEffect->x = static_cast<float>(last.x);
    totalScoreEffect->y = static_cast<float>(last.y);
    totalScoreEffect->Reset();
  }
  // The total waits longer than the others.
  last.progress -= 1.5f;
}

void LevelStatsPanel::Update(float dt) {
  clock += dt;
  showClock += dt;
  // The divider comes after 2 s and fully fades in over 0.4 s (2.5 per second).
  if (showClock > 2.0f) {
    dividerShown = true;
    dividerFade = std::min(1.0f, dividerFade + 2.5f * dt);
  }
  UpdateValueLines(dt);
  for (StatLetter& letter : letters) {
    // Waiting and approaching run 1.5 times faster than the flight; the flight stops at 1 and
    // marks the letter arrived.
    if (letter.progress < 0.0f) {
      letter.progress += dt * letter.speed * 1.5f;
    } else {
      letter.progress = std::min(letter.progress + dt * letter.speed, 1.0f);
      if (letter.progress >= 1.0f) letter.arrived = true;
    }
    // Opacity stays unchanged below -0.8, is capped at 0.3 while approaching, and rises to 1 once
    // flying.
    if (letter.progress >= 0.0f)
      letter.alpha = std::min(1.0f, letter.alpha + dt * letter.alphaSpeed);
    else if (letter.progress >= -0.8f)
      letter.alpha = std::min(0.3f, letter.alpha + dt * letter.alphaSpeed);
  }
}

void LevelStatsPanel::UpdateValueLines(float dt) {
  for (size_t i = 0; i < valueLines.size(); ++i) {
    StatValueLine& line = valueLines[i];
    const bool last = static_cast<int>(i) == kLastLine;
    // Waiting ignores speed; after that, speed defaults to 1, so a line takes 1 s to arrive and
    // its grow reaches 1 in 0.25 s.
    if (line.progress < 0.0f) {
      line.progress += dt;
    } else {
      line.progress += dt * line.speed;
      line.grow = std::min(1.0f, line.grow + 4.0f * dt);
      // The burst is made once per showing. With no field, no burst is made.
      if (!line.effectStarted) {
        line.effectStarted = true;
        // The total has its own glitter in the panel's list.
        if (!last && field) {
          if (ParticleEffect* burst = field->AddEffect("StatValue")) {
            burst->x = static_cast<float>(line.x);
            burst->y = static_cast<float>(line.y - 4);
            burst->Reset();
          }
        }
      }
    }
    // The sound comes a moment before the value.
    if (!line.soundPlayed && line.progress >= -0.1f) {
      line.soundPlayed = true;
      FieldSound::Play(last ? "StatTotalScore" : "StatValue");
    }
    // The clamp comes after the sound check, so progress never passes 1.
    line.progress = std::min(line.progress, 1.0f);
  }
}

void LevelStatsPanel::Draw() {
  Device().SetMatrixMode(RenderDevice::kWorld);
  // The glow dots go first because they compute glowX, glowY and glowAlpha, which DrawLetters
  // reads for waiting letters.
  DrawGlowDots();
  DrawLetters();
  SetOpaqueWhite();
  DrawValueLines();
  DrawDivider();
  // The panel's effects, such as the total's glitter, are drawn over everything else.
  effects.Draw();
}

void LevelStatsPanel::DrawGlowDots() {
  Additive();
  if (glowTexture) glowTexture->Bind();
  for (size_t k = 0; k < letters.size(); ++k) {
    StatLetter& letter = letters[k];
    const float p = letter.progress;
    // Brightening while it waits, fading out in the first tenth of the flight.
    float brightness = p < -2.0f ? 0.0f : p < -1.0f ? p + 2.0f : 1.0f;
    if (p >= 0.0f) brightness = p <= 0.1f ? (0.1f - p) * 10.0f : 0.0f;
    if (p < 0.0f) {
      // u runs from 0 at p = -2 to 1 at p = 0, so the dot reaches the jittered point just as the
      // flight begins.
      const float u = 1.0f + p / 2.0f;
      letter.glowX = letter.approachX.getGlobalFrame(u);
      letter.glowY = letter.approachY.getGlobalFrame(u);
    } else {
      // After the first tenth the dot stays at the flight's start, but its brightness is 0 there.
      const float u = p <= 0.1f ? p : 0.0f;
      letter.glowX = letter.flightX.getGlobalFrame(u);
      letter.glowY = letter.flightY.getGlobalFrame(u);
    }
    // Twinkle takes the letter's index, so each dot gets its own value.
    const float q = Twinkle(static_cast<int>(k), clock);
    letter.glowAlpha = q * brightness;
    // The position and alpha are still stored without a texture, because the letters need them.
    if (!glowTexture) continue;
    const Texture2D& glow = *glowTexture.get();
    Push();
    Translate(letter.glowX + static_cast<float>(letter.width) / 2.0f,
              letter.glowY + static_cast<float>(letter.height) / 2.0f);
    Scale(0.15f + 0.3f * q);
    SetWhite(static_cast<int>(q * brightness * 255.0f));
    Device().DrawRect(-glow.paddedWidth / 2, -glow.paddedHeight / 2, glow.paddedWidth, glow.paddedHeight);
    Pop();
  }
}

void LevelStatsPanel::DrawLetters() {
  AlphaBlending();
  for (const StatLetter& letter : letters) {
    if (letter.bindsFont) Device().BindFont(letter.font);
    const float p = letter.progress;
    const float f = p < 0.0f ? 0.0f : std::min(p, 1.0f);
    // A waiting letter sits on its glow dot and pulses with its alpha.
    const float px = p < 0.0f ? letter.glowX : letter.flightX.getGlobalFrame(f);
    const float py = p < 0.0f ? letter.glowY : letter.flightY.getGlobalFrame(f);
    SetWhite(AlphaOf(p < 0.0f ? letter.alpha * letter.glowAlpha : letter.alpha));
    const float halfWidth = static_cast<float>(letter.width) / 2.0f;
    const float halfHeight = static_cast<float>(letter.height) / 2.0f;
    Push();
    Translate(px, py);
    // Scale and tilt act about the letter's centre; alpha doubles as scale, so a letter grows as
    // it fades in.
    Translate(halfWidth, halfHeight);
    Scale(letter.alpha);
    RotateZ(letter.tilt.getGlobalFrame(f));
    Translate(-halfWidth, -halfHeight);
    DrawGlyphs(letter.text);
    Pop();
  }
}

void LevelStatsPanel::DrawValueLines() {
  RenderDevice& device = Device();
  device.BindFont(kValueFont);
  for (size_t i = 0; i < valueLines.size(); ++i) {
    const StatValueLine& line = valueLines[i];
    // Waiting lines are not drawn.
    if (line.progress < 0.0f) continue;
    Push();
    Translate(static_cast<float>(line.x), static_cast<float>(line.y));
    // Negative spline values are held at 0.
    Scale(std::max(0.0f, growCurve.getGlobalFrame(line.grow)));
    // A wobble that dies out as the line arrives.
    const float c = std::cos(line.progress * kPi / 2.0f);
    RotateZ(c * c * line.spin * std::sin(line.spinFrequency * line.progress));
    SetWhite(static_cast<int>(line.progress * 255.0f));
    device.DrawString(0, 0, line.text, 1.0f, 2, true);
    // The shimmer is drawn inside the line's transform, so it wobbles and grows with it.
    if (static_cast<int>(i) == kLastLine) DrawShimmer(line.text);
    Pop();
  }
  SetOpaqueWhite();
}

void LevelStatsPanel::DrawShimmer(const std::string& text) {
  RenderDevice& device = Device();
  Additive();
  device.BindFontAlpha(kValueFont);
  const float t = clock;
  // Six additive copies are drawn from the largest and faintest (v = 5: d = 1, alpha 8) to the
  // smallest and strongest (v = 0: scale 1.1, alpha 72).
  for (int v = 5; v >= 0; --v) {
    const float d = 0.2f * static_cast<float>(v);
    const float g = 0.9f * static_cast<float>(v);
    Push();
    Scale(((std::sin(3.0f * (t + 1.0f)) * std::sin(4.0f * t) + std::sin(3.0f * t) * std::sin(5.0f * t + 3.0f)) * 0.06f +
           0.4f) * d + 1.1f);
    RotateZ(2.0f * std::sin(2.0f * t + 4.0f * static_cast<float>(v)));
    const int alpha = 72 - static_cast<int>(64.0f * d);
    // Each channel is 150 plus at most ±105, then clamped to 0..255.
    const int red = static_cast<int>(std::sin(g + 3 * t) * std::sin(g + 4 * t) * 50 +
                                     std::sin(g + 2 * t) * std::sin(g + 5 * t) * 55 + 150);
    const int green = static_cast<int>(std::sin(g + 4 * t + 3) * std::sin(g + 3 * t) * 50 +
                                       std::sin(g + 3 * t) * std::sin(g + 2 * t) * 55 + 150);
    const int blue = static_cast<int>(std::sin(g + 3.5f * t + 7) * std::sin(g + 3 * t) * 50 +
                                      std::sin(g + 7 * t) * std::sin(g + 6 * t) * 55 + 150);
    device.SetColorWord(ColourWord(Color(static_cast<uint8_t>(std::clamp(red, 0, 255)),
                                         static_cast<uint8_t>(std::clamp(green, 0, 255)),
                                         static_cast<uint8_t>(std::clamp(blue, 0, 255))),
                                   alpha));
    device.DrawString(0, 0, text, 1.0f, 2, true);
    Pop();
  }
  // The plain font and alpha blending are restored for the drawing that follows.
  device.BindFont(kValueFont);
  AlphaBlending();
}

void LevelStatsPanel::DrawDivider() {
  if (!dividerShown) return;
  Push();
  Translate(400.0f, 461.0f);
  // g eases in slowly. Example: at a fade of 0.5, c ≈ 0.293 and g ≈ 0.086, so the divider is still
  // turned about 82 degrees and scaled about 4.66.
  const float c = 1.0f - std::cos(dividerFade * kPi / 2.0f);
  const float g = std::clamp(c * c, 0.0f, 1.0f);
  SetWhite(static_cast<int>(g * 255.0f));
  // It spins upright and shrinks to its size as it arrives.
  RotateZ(90.0f - 90.0f * g);
  Scale(5.0f - 4.0f * g);
  // The rectangle is drawn only when the texture binds.
  if (Bind(dividerTexture))
    Device().DrawRect(-dividerTexture->paddedWidth / 2, -dividerTexture->paddedHeight / 2,
                      dividerTexture->paddedWidth, dividerTexture->paddedHeight);
  Pop();
  SetOpaqueWhite();
}

bool LevelStatsPanel::HoldsTotalScoreEffect() const {
  bool held = false;
  // The addresses are only compared and never followed, so a pointer whose effect has left the
  // list can still be tested.
  effects.ForEach([&](const ParticleEffect& effect) { held = held || &effect == totalScoreEffect; });
  return held;
}

void LevelStatsPanel::FinishAnimation() {
  dividerShown = true;
  dividerFade = 1.0f;
  // The glitter plays to its end at once; an effect that already ended is not touched.
  if (totalScoreEffect && HoldsTotalScoreEffect())
    for (int i = 0; i < 50; ++i) totalScoreEffect->Update(0.1f);
  // The pointer is dropped so that a second call does not run it again.
  totalScoreEffect = nullptr;
  for (StatLetter& letter : letters) {
    if (!letter.arrived) letter.progress = 1.0f;
    letter.alpha = 1.0f;
  }
  for (StatValueLine& line : valueLines) {
    // Setting these flags keeps UpdateValueLines from making bursts or playing sounds afterwards.
    line.progress = 1.0f;
    line.grow = 1.0f;
    line.effectStarted = true;
    line.soundPlayed = true;
  }
}

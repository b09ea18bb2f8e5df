// The level's flying letter lines: "Level Complete" when a level is won and the level's
// title when it starts.
#include "fieldview/LetterTexts.h"

#include <algorithm>
#include <cmath>

#include "fieldview/CurveKeys.h"
#include "fieldview/FieldDrawing.h"
#include "fieldview/FieldPictures.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"

using namespace field_draw;

namespace {

constexpr char kCompleteFont[] = "Windsor72";
// The letter eases in over its first 0.23 s: 1 - cos of this times the clock reaches 1.
constexpr float kEaseRate = 6.829544f;
constexpr float kEaseTime = 0.23f;
// A dot keeps the text going this long after its letter began to shrink.
constexpr float kDotTime = 0.55f;

const char kDotPicture[] = ".\\textures\\particles\\adot.png";

}  // namespace

// The spin keys hold the angle at 0 until the last key's 150 degrees, and the shrink keys hold the
// scale at 1 until the last key's 0.
LetterText::LetterText() {
  dotTexture = GetResourceManager().GetResource(kDotPicture, true);
  SetCurveKeys(spinCurve, {0.0f, 0.0f, 0.0f, 150.0f});
  SetCurveKeys(shrinkCurve, {1.0f, 1.0f, 1.0f, 0.0f});
}

LetterText::~LetterText() = default;

// Measures with whatever font is selected, so Start selects it first. Offsets give each letter's
// left edge from the line's centre. Spaces leave gaps but no letters, and only the line's first
// letter binds the font when drawn.
void LetterText::LayOutLine(const std::string& line, const std::string& font, float yOffset,
                            float zoom) {
  RenderDevice& device = Device();
  const int n = static_cast<int>(line.size());
  const int half = device.GetTextWidth(line) / 2;
  const int height = device.GetFontHeight();
  bool first = true;
  for (int i = 0; i < n; ++i) {
    if (line[static_cast<size_t>(i)] == ' ') continue;
    Letter letter;
    letter.xOffset = static_cast<float>(device.GetTextWidth(line.substr(0, static_cast<size_t>(i))) - half);
    letter.yOffset = yOffset;
    // Both ends start first, the middle last.
    letter.spin = std::max(-1.0f - 0.08f * static_cast<float>(i), -1.0f - 0.08f * static_cast<float>(n - 1 - i));
    letter.shrinkDelay = letter.spin - Random::Range(0.5f, 0.8f);
    letter.glyph = line.substr(static_cast<size_t>(i), 1);
    letter.zoom = zoom;
    letter.bindFont = first;
    letter.fontName = font;
    letter.width = device.GetTextWidth(letter.glyph);
    letter.fontHeight = height;
    letters.push_back(letter);
    first = false;
  }
}

void LetterText::Advance(Letter& letter, float dt) {
  // spin runs at full rate while waiting and at 0.7 a second once turning, stopping at 1.
  // shrinking latches on, and shrink then grows 2 a second, passing 1 half a second later.
  letter.spin = std::min(letter.spin + (letter.spin < 0.0f ? dt : 0.7f * dt), 1.0f);
  letter.shrinkDelay += dt;
  if (letter.shrinkDelay >= 0.0f) letter.shrinking = true;
  if (letter.shrinking) letter.shrink += 2.0f * dt;
}

float LetterText::CentreX(const Letter& letter) const {
  return static_cast<float>(centreX) + static_cast<float>(letter.width) * 0.5f;
}

float LetterText::CentreY(const Letter& letter) const {
  return static_cast<float>(centreY) + static_cast<float>(letter.fontHeight) * 0.5f;
}

float LetterText::Angle(const Letter& letter) const {
  return letter.spin >= 0.0f ? spinCurve.getGlobalFrame(letter.spin) : 0.0f;
}

float LetterText::ShrinkScale(const Letter& letter) const {
  return std::max(0.0f, shrinkCurve.getGlobalFrame(std::min(letter.shrink, 1.0f)));
}

bool LetterText::DrawDot(const Letter& letter, int j, float k, bool rotated) {
  // going marks a dot still within kDotTime of its shrink's start, which keeps the text from
  // counting as finished.
  const bool going = letter.shrinking && letter.shrinkDelay < kDotTime;
  Push();
  Translate(CentreX(letter), CentreY(letter));
  if (rotated) RotateZ(Angle(letter));
  Translate(k * letter.xOffset, k * letter.yOffset);
  // Largest when the shrink begins, smallest and brightest as it ends.
  const float b = ShrinkScale(letter);
  const float a = Twinkle(j, clock);
  // k places the dot at the letter's scaled offset. Its size and alpha mix the shrink scale with
  // the twinkle at the text's clock.
  Scale(b * 0.6f + a * 0.3f + 0.15f);
  SetWhite(AlphaOf(a * (1.0f - b)));
  // Not drawn while the shrink curve overshoots 1.
  if (b <= 1.0f && dotTexture) {
    const Texture2D& dot = *dotTexture.get();
    Device().DrawRect(-(dot.imageWidth / 2), -(dot.imageHeight / 2), dot.paddedWidth, dot.paddedHeight);
  }
  Pop();
  return going;
}

// ---------------------------------------------------------------- LevelCompleteText

LevelCompleteText::LevelCompleteText() {
  text = "Level Complete";
  Start();
}

void LevelCompleteText::Start() {
  finished = false;
  letters.clear();
  Device().SelectFontForMeasuring(kCompleteFont);  // Draw binds it
  LayOutLine(text, kCompleteFont, 0.0f, 0.0f);
}

void LevelCompleteText::Update(float dt) {
  clock += dt;
  for (Letter& letter : letters) {
    letter.zoom += dt;
    Advance(letter, dt);
  }
}

float LevelCompleteText::SizeFactor(float zoom) {
  // Eases from 0 to 1 over 0.23 s, then grows 0.075 a second, so zoom 1.23 gives 1.075.
  if (zoom >= 0.0f && zoom < kEaseTime) return 1.0f - std::cos(kEaseRate * zoom);
  return 1.0f + 0.075f * (zoom - kEaseTime);
}

void LevelCompleteText::Draw() {
  RenderDevice& device = Device();
  device.SetMatrixMode(RenderDevice::kWorld);
  // finished starts true and each pass can clear it: the shadow pass for a letter not yet shrunk
  // past 1, the dot pass for a dot still going.
  finished = true;
  // The shadow, larger and off to the lower right; it decides whether letters are left.
  for (const Letter& letter : letters) {
    if (letter.bindFont) device.BindFont(letter.fontName);
    const float k = SizeFactor(letter.zoom);
    Push();
    // The offset follows the rotation, so each letter swings about a point near the line's centre,
    // not its own. The shadow lies 40 * k off and fades as it grows: alpha 64 at k 1, none from k
    // 2.
    Translate(CentreX(letter) + 40.0f * k, CentreY(letter) - 40.0f * k);
    Scale(1.1f * k);
    RotateZ(Angle(letter));
    Translate(letter.xOffset, letter.yOffset);
    if (letter.shrinking) {
      Scale(ShrinkScale(letter));
      if (!(letter.shrink > 1.0f)) finished = false;
    } else {
      finished = false;
    }
    Translate(-0.5f * static_cast<float>(letter.width), -0.5f * static_cast<float>(letter.fontHeight));
    device.SetColorWord(ColourWord(Color(0, 0, 0), std::max(0, static_cast<int>(128.0f - 64.0f * k))));
    DrawGlyphs(letter.glyph);
    Pop();
  }
  SetOpaqueWhite();
  for (const Letter& letter : letters) {
    if (letter.bindFont) device.BindFont(letter.fontName);
    const float k = SizeFactor(letter.zoom);
    Push();
    Translate(CentreX(letter), CentreY(letter));
    Scale(k);
    RotateZ(Angle(letter));
    Translate(letter.xOffset, letter.yOffset);
    if (letter.shrinking) Scale(ShrinkScale(letter));
    Translate(-0.5f * static_cast<float>(letter.width), -0.5f * static_cast<float>(letter.fontHeight));
    DrawGlyphs(letter.glyph);
    Pop();
  }
  Additive();
  if (dotTexture) dotTexture->Bind();
  for (size_t j = 0; j < letters.size(); ++j)
    if (DrawDot(letters[j], static_cast<int>(j), SizeFactor(letters[j].zoom), true)) finished = false;
  AlphaBlending();
  SetOpaqueWhite();
  effects.Draw();
}

// ---------------------------------------------------------------- LevelTitleText

LevelTitleText::LevelTitleText() {
  text = GetText("LevelCompleteText");
  Start();
}

void LevelTitleText::Start() {
  finished = false;
  letters.clear();
  Device().SelectFontForMeasuring(kLevelTitleFont);  // Draw binds it
  const int level = GetGameInfo().getLevel();
  // The book's name, then the match-3 level's number as the player counts them (every
  // fifth level is a differences level).
  LayOutLine(GetText("LevelName" + std::to_string(level / 5)), kLevelTitleFont, 16.0f, -0.5f);
  // The two lines sit 32 apart on y, and zoom -0.5 makes every letter wait half a second. Level 6
  // reads "LevelName1" and "Level 6".
  LayOutLine(GetText("Level") + " " + std::to_string(level - level / 5 + 1), kLevelTitleFont,
             -16.0f, -0.5f);
  for (Letter& letter : letters) {
    // Each letter fades in from its own random floor between 0 and 0.5.
    letter.fadeFloor = Random::Range(0.0f, 0.5f);
    letter.dotEmitted = false;
  }
}

void LevelTitleText::Update(float dt) {
  clock += dt;
  for (Letter& letter : letters) {
    // The letter waits, unseen, for its first half second.
    if (letter.zoom < 0.0f) {
      letter.zoom += dt;
      continue;
    }
    letter.zoom += dt;
    const float shrinkBefore = letter.shrink;
    Advance(letter, dt);
    // Emits one "OneWildDot" per letter, the frame after shrink has passed 0.5. It lands at the
    // letter's offset scaled by z, which equals SizeFactor of the zoom.
    if (letter.shrinking && !letter.dotEmitted && shrinkBefore > 0.5f) {
      letter.dotEmitted = true;
      const float z = 0.8f + 0.075f * (letter.zoom - kEaseTime);
      if (ParticleEffect* dot = effects.CreateEffect("OneWildDot")) {
        dot->x = CentreX(letter) + z * letter.xOffset;
        dot->y = CentreY(letter) + z * letter.yOffset;
        dot->Reset();
      }
    }
  }
}

bool LevelTitleText::IsFinished() const {
  for (const Letter& letter : letters)
    if (!letter.shrinking || !(letter.shrink > 1.0f) || letter.shrinkDelay < kDotTime) return false;
  return effects.Empty();
}

// Gives 0.8 at the end of the fade-in and 0.075 more each second after; before then it is below
// 0.8.
float LevelTitleText::SizeFactor(float zoom) { return 0.8f + 0.075f * (zoom - kEaseTime); }

float LevelTitleText::Fade(const Letter& letter) {
  if (letter.zoom >= 0.0f && letter.zoom < kEaseTime)
    return letter.fadeFloor + (1.0f - letter.fadeFloor) * (1.0f - std::cos(kEaseRate * letter.zoom));
  return 1.0f;
}

void LevelTitleText::Draw() {
  RenderDevice& device = Device();
  device.SetMatrixMode(RenderDevice::kWorld);
  // The shadow: the glyphs' alpha shapes a soft black, down and to the right.
  for (const Letter& letter : letters) {
    // The font binds before a waiting letter is skipped, so the line's later letters still draw in
    // it.
    if (letter.bindFont) device.BindFontAlpha(letter.fontName);
    if (letter.zoom < 0.0f) continue;
    const float k = SizeFactor(letter.zoom);
    Push();
    Translate(CentreX(letter), CentreY(letter));
    Scale(k);
    // The offset comes before the turn, so each title letter spins about its own centre. The
    // shadow shifts by 10 * k + 20 and 15 * k - 25, with alpha 64 times the fade.
    Translate(letter.xOffset + 10.0f * k + 20.0f, letter.yOffset + 15.0f * k - 25.0f);
    RotateZ(Angle(letter));
    if (letter.shrinking) Scale(ShrinkScale(letter));
    Translate(-0.5f * static_cast<float>(letter.width), -0.5f * static_cast<float>(letter.fontHeight));
    device.SetColorWord(ColourWord(Color(0, 0, 0), static_cast<int>(64.0f * Fade(letter))));
    DrawGlyphs(letter.glyph);
    Pop();
  }
  for (const Letter& letter : letters) {
    if (letter.bindFont) device.BindFont(letter.fontName);
    if (letter.zoom < 0.0f) continue;
    const float k = SizeFactor(letter.zoom);
    Push();
    Translate(CentreX(letter), CentreY(letter));
    Scale(k);
    Translate(letter.xOffset, letter.yOffset);
    RotateZ(Angle(letter));
    if (letter.shrinking) Scale(ShrinkScale(letter));
    Translate(-0.5f * static_cast<float>(letter.width), -0.5f * static_cast<float>(letter.fontHeight));
    SetWhite(AlphaOf(Fade(letter)));
    DrawGlyphs(letter.glyph);
    Pop();
  }
  Additive();
  if (dotTexture) dotTexture->Bind();
  // Unrotated dots sit at the letters' centres, since title letters turn in place.
  for (size_t j = 0; j < letters.size(); ++j)
    DrawDot(letters[j], static_cast<int>(j), SizeFactor(letters[j].zoom), false);
  AlphaBlending();
  SetOpaqueWhite();
  effects.Draw();
}

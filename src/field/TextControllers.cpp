/*
 * Timed captions and pictures that live on the field as controllers and draw over it. Each is set
 * up by its constructor or, when restored, by Load; both paths end in SetUp, which rebuilds
 * whatever is not saved: curves, random colours or tiles, textures and looked-up text (StartText
 * has no SetUp). Update advances the shared progress clock and DrawOverlay shapes each frame from
 * it. Save and Load must write and read the same fields in the same order, after the clock.
 */
#include "field/TextControllers.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "field/GameField.h"
#include "fieldview/FieldDrawing.h"
#include "fieldview/FieldSound.h"
#include "gui/GUIManager.h"
#include "gui/PopupFrame.h"
#include "kernel/Input.h"
#include "platform/Random.h"
#include "render/FormattedText.h"
#include "render/ParticleEffect.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

using namespace field_draw;

namespace {

Handle<Texture2D> Picture(const char* id) {
  Texture2D* texture = GetResourceManager().GetResource(id, false).get();
  return texture ? texture->GetHandle() : Handle<Texture2D>();
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// ---------------------------------------------------------------- ScoreLevi

ScoreLevi::ScoreLevi(int px, int py, GameField* owner, const std::string& shown,
                     const std::string& fontName, int noGlow, float delay)
    : FieldController("ScoreLevi", 1.0f, owner),
      x(px),
      y(py),
      font(fontName),
      text(shown),
      glowOff(noGlow) {
  // A negative progress is a start delay. Update counts it up in real time, unscaled by speed, and
  // DrawOverlay draws nothing until it reaches 0; a delay of 0.5 keeps the text hidden and still
  // for half a second.
  progress = -delay;
  SetUp();
}

ScoreLevi::ScoreLevi(GameField* owner) : FieldController("ScoreLevi", 1.0f, owner) {}

void ScoreLevi::SetUp() {
  drawX = static_cast<float>(x);
  drawY = static_cast<float>(y);
  SetCurveKeys(scaleCurve, {0.0f, 1.0f, 1.0f, 1.0f, 0.0f});
  SetCurveKeys(glowCurve, {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f});
  // Each glow channel is 128 plus a random share of 126.999, so for Next in 0..32767 it lands in
  // 128..254. Load calls SetUp too, so a restored score rolls a new colour and restarts its rise
  // from y.
  for (int32_t* channel : {&glowRed, &glowGreen, &glowBlue})
    *channel = 128 + static_cast<int>(static_cast<float>(Random::Next()) * 126.999f / 32767.0f);
}

void ScoreLevi::Update(float dt) {
  if (progress < 0.0f) {
    progress += dt;
    return;
  }
  progress += dt * speed;
  drawY += 24.0f * dt;
}

void ScoreLevi::DrawOverlay() {
  if (progress < 0.0f) return;
  const float t = std::min(progress, 1.0f);
  RenderDevice& device = Device();
  Push();
  Translate(drawX, drawY);
  Scale(scaleCurve.getGlobalFrame(t));
  device.BindFont(font);
  SetOpaqueWhite();
  device.DrawString(0, 0, text, 1.0f, 2, true);
  // glowOff 0 means the glow is on. The glow pass redraws the string additively in the random
  // colour, at 255 times the clamped glow curve and up to 3% larger; a glow that truncates to 0
  // skips the pass.
  if (glowOff == 0) {
    const float g = Clamp01(glowCurve.getGlobalFrame(t));
    const int glow = static_cast<int>(255.0f * g);
    if (glow > 0) {
      device.SetColorWord(ColourWord(Color(glowRed, glowGreen, glowBlue), glow));
      Additive();
      Scale(1.0f + 0.03f * g);
      device.DrawString(0, 0, text, 1.0f, 2, true);
      AlphaBlending();
      SetOpaqueWhite();
    }
  }
  Pop();
}

void ScoreLevi::Save(ByteWriter& out) const {
  SaveClock(out);
  out.Int(x);
  out.Int(y);
  out.Int(glowOff);
  out.String(font);
  out.String(text);
}

// Any failed read, or a string over kMaxRecordString, rejects the whole record.
bool ScoreLevi::Load(ByteReader& in) {
  if (!LoadClock(in) || !in.Int(x) || !in.Int(y) || !in.Int(glowOff) ||
      !in.String(font, kMaxRecordString) || !in.String(text, kMaxRecordString))
    return false;
  SetUp();
  return true;
}

// ---------------------------------------------------------------- ShowTimeUp

ShowTimeUp::ShowTimeUp(const char* name, const char* id, GameField* owner)
    : FieldController(name, 0.3f, owner), textId_(id) {
  SetUp();
}

ShowTimeUp::ShowTimeUp(GameField* owner) : ShowTimeUp("ShowTimeUp", "TimeUp", owner) {}

ShowNoMovesReshuffle::ShowNoMovesReshuffle(GameField* owner)
    : ShowTimeUp("ShowNoMovesReshuffle", "NoMovesReshuffle", owner) {}

// SetUp also runs on Load, so a restored caption looks its text up again and plays the sound
// again; the no-moves caption plays the same "TimeUp" sound.
void ShowTimeUp::SetUp() {
  text = GetText(textId_);
  FieldSound::Play("TimeUp");
}

// The shape has three phases of a, and the scale is continuous at both joins. Over 0..0.1 it
// bursts in: scale 0 to 0.95, alpha 0 to 1, shadow 0 to 0.5. Over 0.1..0.9 it breathes twice
// (12.56636 is 4π): scale drifts from 0.95 to 1.05 with a ±0.05 wobble while the glow rises and
// falls twice. Over 0.9..1 it widens and flattens; at a = 0.95, b = 0.5 and d ≈ 0.293 give sx ≈
// 2.70, sy ≈ 0.94, alpha 0.5, shadow 0.75.
ShowTimeUp::Shape ShowTimeUp::ShapeAt(float a) {
  a = Clamp01(a);
  Shape s;
  if (a < 0.1f) {
    s.sx = s.sy = 9.5f * a;
    s.alpha = 10.0f * a;
    s.glow = 0.0f;
    s.shadow = 5.0f * a;
  } else if (a < 0.9f) {
    const float b = (a - 0.1f) * 1.25f;
    s.sx = s.sy = 0.05f * std::sin(12.56636f * b) + 0.1f * b + 0.95f;
    s.alpha = 1.0f;
    s.glow = 0.5f - 0.5f * std::cos(12.56636f * b);
    s.shadow = 0.5f;
  } else {
    const float b = (a - 0.9f) * 10.0f;
    const float c = 0.95f * b + 1.05f;
    const float d = 1.0f - std::cos(1.570795f * b);
    s.sx = c + 4.0f * d;
    s.sy = c - 2.0f * d;
    s.alpha = s.glow = 1.0f - b;
    s.shadow = (b + 1.0f) * 0.5f;
  }
  return s;
}

// The text is drawn three times: in white at the shape's alpha, then additively in orange at up to
// half strength, stretched on top of the first scale, and last as a black shadow in its own
// transform.
void ShowTimeUp::DrawOverlay() {
  static const char kFont[] = "AntiquaBold14";
  const Shape s = ShapeAt(progress);
  RenderDevice& device = Device();
  Push();
  Translate(400.0f, 40.0f);
  ScaleXY(s.sx, s.sy);
  SetWhite(static_cast<int>(255.0f * s.alpha));
  device.BindFont(kFont);
  device.DrawString(0, 0, text, 1.0f, 2, true);
  device.BindFontAlpha(kFont);
  device.SetColorWord(ColourWord(Color(0xFF, 0x80, 0x40), static_cast<int>(128.0f * s.glow)));
  ScaleXY(1.0f + 0.015f * s.glow, 1.0f + 0.04f * s.glow);
  Additive();
  device.DrawString(0, 0, text, 1.0f, 2, true);
  AlphaBlending();
  Pop();
  Push();
  // With y up, the shadow sits right of and below the caption by 4 + 16 × shadow px (12 px while
  // it breathes, 20 px at the end) and grows by up to 30%.
  Translate(400.0f + 16.0f * s.shadow + 4.0f, 40.0f - 16.0f * s.shadow - 4.0f);
  ScaleXY(s.sx, s.sy);
  Scale(1.0f + 0.3f * s.shadow);
  device.SetColorWord(ColourWord(Color(0, 0, 0), static_cast<int>(100.0f * s.alpha)));
  device.DrawString(0, 0, text, 1.0f, 2, true);
  Pop();
  SetOpaqueWhite();
}

void ShowTimeUp::Save(ByteWriter& out) const {
  SaveClock(out);
  out.Int(drawLayer);
}

bool ShowTimeUp::Load(ByteReader& in) {
  if (!LoadClock(in) || !in.Int(drawLayer) || drawLayer < 1 || drawLayer > 3) return false;
  SetUp();
  return true;
}

// ---------------------------------------------------------------- ShowLongChainText

ShowLongChainText::ShowLongChainText(GameField* owner, float px, float py, int chainLevel,
                                     float startProgress)
    : FieldController("ShowLongChainText", 0.6f, owner),
      position(px, py, 0.0f),
      level(chainLevel) {
  progress = startProgress;
  SetUp();
}

ShowLongChainText::ShowLongChainText(GameField* owner)
    : FieldController("ShowLongChainText", 1.0f, owner) {}

void ShowLongChainText::SetUp() {
  texture = Picture("#Superb");
  SetCurveKeys(scaleCurve, {0.0f, 1.0f, 1.0f, 1.0f, 0.0f});
  SetCurveKeys(angleCurve, {360.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  SetCurveKeys(alphaCurve, {0.0f, 1.0f, 1.0f, 1.0f, 0.0f});
  // The texture is read as eight rows. Level 1 picks one of rows 5..8 and any other level one of
  // rows 1..4 (for Next in 0..32767), and Load rolls the row again.
  tile = (level == 1 ? 5 : 1) +
         static_cast<int>(static_cast<float>(Random::Next()) * 3.999f / 32767.0f);
}

void ShowLongChainText::DrawOverlay() {
  if (progress < 0.0f || !Bind(texture.Get())) return;
  const float p = progress;
  SetWhite(static_cast<int>(255.0f * Clamp01(alphaCurve.getGlobalFrame(p))));
  Push();
  Translate(position.x, position.y);
  RotateZ(angleCurve.getGlobalFrame(p));
  Scale(scaleCurve.getGlobalFrame(p));
  // Row n maps v from 1 − n/8 to 1 − n/8 + 1/8 onto a 256×64 quad centred on the position; tile 3
  // gives 0.625..0.75.
  const float vBottom = 1.0f - 0.125f * static_cast<float>(tile);
  Device().DrawRectRegion(IntRect(-128, -32, 256, 64), 0.0f, 1.0f, vBottom, vBottom + 0.125f);
  Pop();
  SetOpaqueWhite();
}

void ShowLongChainText::Save(ByteWriter& out) const {
  SaveClock(out);
  out.Int(drawLayer);
  out.Int(level);
  for (float v : {position.x, position.y, position.z}) out.Float(v);
}

bool ShowLongChainText::Load(ByteReader& in) {
  if (!LoadClock(in) || !in.Int(drawLayer) || drawLayer < 1 || drawLayer > 3 ||
      !in.Int(level) || level < 0 || level > 3 || !in.Float(position.x) ||
      !in.Float(position.y) || !in.Float(position.z))
    return false;
  SetUp();
  return true;
}

// ---------------------------------------------------------------- ShowToolInfoText

ShowToolInfoText::ShowToolInfoText(GameField* owner, const std::string& id)
    : FieldController("ShowToolInfoText", 0.5f, owner), textId(id) {
  SetUp();
}

ShowToolInfoText::ShowToolInfoText(GameField* owner)
    : FieldController("ShowToolInfoText", 1.0f, owner) {}

void ShowToolInfoText::SetUp() {
  text = FindFormattedText(textId);
  SetCurveKeys(popCurve, {0.0f, 1.0f, 1.0f});
  frameTexture = Picture("#RamkaDialog");
  // The field's toolInfoShown flag stays set while the tip lives and is cleared only by IsFinished
  // once progress reaches 1.
  field->toolInfoShown = true;
}

bool ShowToolInfoText::IsFinished() {
  if (progress < 1.0f) return false;
  field->toolInfoShown = false;
  return true;
}

// Across, the box sits 40 px right of the pointer unless mx + w + 48 would pass 800; then it sits
// w + 48 px to the left. For w 200, mx 700 gives cx 552 and mx 100 gives 240. Up and down, h 100
// at my 300 gives cy 370; at my 20 the first test fails and the box is placed from 560 − h
// instead, giving cy 490.
Point ShowToolInfoText::BoxCentre(int w, int h, int mx, int my) {
  const int cx = mx + (mx + w + 48 > 800 ? -w - 48 : 40) + w / 2;
  const int cy = (h - my + 632 > 600 ? 560 - h : 620) + h / 2 - my;
  return Point(cx, cy);
}

void ShowToolInfoText::DrawOverlay() {
  if (!text) return;
  const int w = text->width, h = text->height;
  const Point centre = BoxCentre(w, h, Mouse().x, Mouse().y);
  const float g = Clamp01(progress);
  float k = 1.0f, alpha = 1.0f;
  // The first and last 12% of the tip's life scale and fade it (8.333 is 1/0.12); g 0.06 and g
  // 0.94 both give alpha 0.5 and the pop curve at 0.5. The frame stays opaque throughout, and only
  // the text fades.
  if (g < 0.12f) {
    k = popCurve.getGlobalFrame(8.333334f * g);
    alpha = 8.333334f * g;
  } else if (g >= 0.88f) {
    alpha = 1.0f - 8.333334f * (g - 0.88f);
    k = popCurve.getGlobalFrame(alpha);
  }
  Push();
  Translate(static_cast<float>(centre.x), static_cast<float>(centre.y));
  ScaleXY(k, k);
  SetOpaqueWhite();
  DrawDialogFrame(frameTexture.Get(), -w / 2 - 40, -h / 2 - 18, w + 16, h);
  text->SetColor(Color(255, 255, 255, AlphaOf(alpha)));
  Device().DrawFormattedText(Point(0, h / 2), *text);
  Pop();
  SetOpaqueWhite();
}

void ShowToolInfoText::Save(ByteWriter& out) const {
  SaveClock(out);
  out.Int(drawLayer);
  out.String(textId);
}

bool ShowToolInfoText::Load(ByteReader& in) {
  if (!LoadClock(in) || !in.Int(drawLayer) || drawLayer < 1 || drawLayer > 3 ||
      !in.String(textId, kMaxRecordString))
    return false;
  // SetUp has just set the shown flag again; with progress at 1, the next IsFinished clears it and
  // ends the tip.
  SetUp();
  progress = 1.0f;  // a tip of a saved game is not shown again
  return true;
}

// ---------------------------------------------------------------- StartText

namespace {
const char kStartFont[] = "Windsor72";
}

StartText::StartText(int px, int py, GameField* owner)
    : FieldController("StartText", 0.38f, owner), x(px), y(py) {
  RenderDevice& device = Device();
  device.BindFont(kStartFont);
  const std::string word = "START";
  const float half = static_cast<float>(device.GetTextWidth(word)) / 2.0f;
  const int height = device.boundFont ? device.boundFont->height : 0;
  // Each letter's x is the width of the text before it minus half the word's width, which centres
  // the word on x. A space gets no letter but still counts in the widths, and every letter starts
  // at time 0.
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] == ' ') continue;
    Letter letter;
    letter.x = static_cast<float>(device.GetTextWidth(word.substr(0, i))) - half;
    letter.text = word.substr(i, 1);
    letter.width = device.GetTextWidth(letter.text);
    letter.height = height;
    letters.push_back(letter);
  }
  SetCurveKeys(curve, {0.0f, 1.0f, 0.0f, 0.0f});
  if (ParticleEffect* effect = field->AddEffect("StartText")) {
    effect->x = 400.0f;
    effect->y = static_cast<float>(y);
    effect->Reset();
  }
}

StartText::StartText(GameField* owner) : FieldController("StartText", 1.0f, owner) {}

void StartText::Update(float dt) {
  done = true;
  for (Letter& letter : letters) {
    letter.time += dt;
    if (letter.time < 1.0f) done = false;
  }
}

void StartText::DrawLetter(const Letter& letter) {
  const float t = letter.time;
  // Over its time a letter grows from 0.9 to 1.1 times its size. From 0.7 it widens, up to sx 10
  // at t 1. The flattening starts at 0.6 but stays at 1 until 0.7 because the sine is negative
  // there, then reaches sy 0.1 at t 1. At t 0.85 the letter has sx ≈ 5.0 and sy ≈ 0.36.
  const float s = 0.2f * t + 0.9f;
  float sx = 1.0f, sy = 1.0f;
  if (t >= 0.7f) sx = 1.0f + 9.0f * std::min(1.0f - std::cos(3.9269876f * (t - 0.6f)), 1.0f);
  if (t >= 0.6f) sy = 1.0f - 0.9f * std::max(std::sin(5.2359834f * (t - 0.7f)), 0.0f);
  RenderDevice& device = Device();
  Push();
  Translate(s * sx * letter.x, s * letter.y);
  Translate(static_cast<float>(letter.width) / 2.0f, 0.0f);
  ScaleXY(sx * s, s * sy);
  Translate(-static_cast<float>(letter.width) / 2.0f, -static_cast<float>(letter.height) / 2.0f);
  device.FillStringBuffer(letter.text);
  for (int i = 0; i < device.glyphCount; ++i)
    device.DrawQuadVertices(&device.textVertices[static_cast<size_t>(i) * 4]);
  Pop();
}

void StartText::DrawOverlay() {
  if (letters.empty()) return;
  RenderDevice& device = Device();
  const float t0 = letters.front().time;
  auto visible = [](const Letter& l) { return l.time >= 0.0f && l.time <= 1.0f; };
  // Opacity reaches 255 at t ≈ 0.145, where the sine hits 0.5, holds until t ≈ 0.72 and falls to 0
  // near t 0.87. Past that the sine is negative and clamps to 0, so a letter vanishes before its
  // time ends.
  auto opacity = [](float t) {
    return std::clamp(static_cast<int>(512.0f * std::sin(3.6128285f * t)), 0, 255);
  };
  Push();
  Translate(static_cast<float>(x), static_cast<float>(y));
  // The shadow.
  Push();
  AlphaBlending();
  device.BindFontAlpha(kStartFont);
  const float shift = (0.2f * t0 + 0.9f) * 30.0f;
  Translate(shift, -shift);
  for (const Letter& letter : letters)
    if (visible(letter)) {
      device.SetColorWord(ColourWord(Color(0, 0, 0), opacity(letter.time) / 2));
      DrawLetter(letter);
    }
  Pop();
  // The letters.
  Push();
  device.BindFont(kStartFont);
  AlphaBlending();
  for (const Letter& letter : letters)
    if (visible(letter)) {
      SetWhite(opacity(letter.time));
      DrawLetter(letter);
    }
  Pop();
  // The glow.
  Push();
  Additive();
  const float c0 = curve.getGlobalFrame(t0);
  ScaleXY(1.0f + 0.02f * c0, 1.01f + 0.05f * c0);
  for (const Letter& letter : letters)
    if (visible(letter)) {
      SetWhite(AlphaOf(curve.getGlobalFrame(letter.time)));
      DrawLetter(letter);
    }
  Pop();
  Pop();
  AlphaBlending();
  SetOpaqueWhite();
}

void StartText::Save(ByteWriter& out) const {
  SaveClock(out);
  out.Int(x);
  out.Int(y);
}

bool StartText::Load(ByteReader& in) { return LoadClock(in) && in.Int(x) && in.Int(y); }

/*
 * Shows a confirmation panel centred on its origin, with three prefix-built buttons, a laid-out
 * question and up to three lines naming the saved level, whose letters glitter in turn. Mouse
 * points are shifted to origin-relative coordinates and drawing translates the device to the same
 * origin, so the buttons' hit rectangles and the points agree. UpdateView refills the lines and
 * restarts the glitter fade that Update advances.
 */
#include "gui/ContinueGameConfirm.h"

#include <cmath>

#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "kernel/Vec3.h"
#include "render/FormattedText.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {
constexpr float kPi = 3.14159265f;

struct ButtonRow {
  const char* name;
  const char* prefix;
  // Vertical offset of the button's centre from the dialog origin.
  int y;
};
const ButtonRow kButtons[] = {
    {"Continue", "ContinueSavedGame", -30},
    {"StartNewGame", "StartNewGame", -73},
    {"Cancel", "Cancel", -116},
};
}  // namespace

ContinueGameConfirm::ContinueGameConfirm(const std::string& name, const TiXmlElement& /*element*/)
    : ContinueGameConfirm(name) {}

ContinueGameConfirm::ContinueGameConfirm(const std::string& name) : Widget(name) {
  panelHolder_ = GetGuiTexture("#ContinueSavedGamePanel", true);
  panel = panelHolder_.texture;
  for (const ButtonRow& row : kButtons)
    elementList.Add(TextureButtonElement::FromPrefix(row.name, this, 0, row.y, row.prefix));
  question = FindFormattedText("DoYouWantContinueSavedGame");
  LayOutQuestion();
}

void ContinueGameConfirm::LayOutQuestion() {
  // The text resources are read before the fonts are loaded: measure again in the fonts
  // that exist now.
  if (question) question->Layout(true);
}

ContinueGameConfirm::~ContinueGameConfirm() { elementList.Clear(); }

bool ContinueGameConfirm::MouseDown(const Point& p) { return elementList.MouseDown(Local(p)); }
void ContinueGameConfirm::MouseUp(const Point& p) { elementList.MouseUp(Local(p)); }
void ContinueGameConfirm::MouseMove(const Point& p) { elementList.MouseMove(Local(p)); }

void ContinueGameConfirm::Update(float dt) {
  elementList.Update(dt);
  // glowProgress climbs to 1 and stops; time keeps growing and drives the glitter pattern.
  glowProgress = std::min(glowProgress + dt, 1.0f);
  time += dt;
}

void ContinueGameConfirm::AcceptMessage(const Message& message) {
  if (message.is("UpdateView")) UpdateView();
}

void ContinueGameConfirm::UpdateView() {
  GameInfo& info = GetGameInfo();
  const int level = info.getLevel();
  // From -1 the glitter stays off for one second, then fades in over the next second as Update
  // carries glowProgress from 0 to 1.
  glowProgress = -1.0f;
  LayOutQuestion();
  // Level 80 shows only the middle line; the other two are emptied and drawn blank.
  if (level == 80) {
    line2 = GetText("Epilogue");
    line1.clear();
    line3.clear();
    threeLines = true;
    return;
  }
  // The shown number skips levels with remainder 4 modulo 5: level 3 shows 4, level 5 shows 5,
  // level 6 shows 6.
  line3 = GetText("Level") + " " + std::to_string(level - level / 5 + 1);
  line1 = GetText("LevelName" + std::to_string(level / 5));
  // A multiple of 20 becomes the book level only while the completed count equals level / 20;
  // otherwise it falls through to the checks below.
  if (level % 20 == 0 && level / 20 == info.getCompletedISpyLevels()) {
    line2 = GetText("ISpyLevelName");
    line1 = GetText("BookName" + std::to_string(level / 20));
    threeLines = false;
    return;
  }
  if (level % 5 == 4) {
    line2 = GetText("DifferencesLevelName");
    threeLines = false;
    return;
  }
  line2 = GetText("Match3LevelName");
  threeLines = true;
}

void ContinueGameConfirm::Draw() {
  RenderDevice& device = GetRenderDevice();
  const float a = color.a / 255.0f;
  device.SetColor(color);
  elementList.SetAlpha(a);
  int ih = 0;
  if (panel) {
    const int iw = panel->imageWidth;
    ih = panel->imageHeight;
    panel->Bind();
    device.DrawRect(originX - iw / 2, originY - ih / 2, panel->paddedWidth, panel->paddedHeight);
  }
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PushMatrix();
  device.Translate(Vec3(float(originX), float(originY), 0.0f));
  elementList.Draw(Point(0, 0), 1.0f);
  if (question) {
    question->SetColor(color);
    // The question sits at half the panel height minus 45 from the origin, so at -45 when there is
    // no panel.
    device.DrawFormattedText(Point(0, ih / 2 - 45), *question);
  }
  device.BindFont("Windsor_Elongated_25_0");
  // Lines are 22 pixels apart: three lines at 38, 16 and -6, two at 27 and 5.
  const int top = threeLines ? 38 : 27;
  GlitterText(0, top, line1, a);
  GlitterText(0, top - 22, line2, a);
  if (threeLines) GlitterText(0, top - 44, line3, a);
  device.PopMatrix();
  device.SetWhite();
}

void ContinueGameConfirm::GlitterText(int x, int y, const std::string& text, float a) {
  RenderDevice& device = GetRenderDevice();
  float g = 1.0f;
  // g is 0 while glowProgress is negative, then follows a raised cosine from 0 to 1.
  if (glowProgress < 0.0f)
    g = 0.0f;
  else if (glowProgress < 1.0f)
    g = 0.5f - 0.5f * std::cos(kPi * glowProgress);
  const int w = device.GetTextWidth(text);
  const int x0 = x - w / 2;
  device.SetColor(Color(255, 255, 255, static_cast<int>(a * 255.0f)));
  device.DrawString(x0, y, text, 1.0f, 0, false);

  unsigned sum = 0;
  for (unsigned char c : text) sum += c;
  const int lineHeight = device.boundFont ? device.boundFont->lineHeight : 0;
  device.SetBlendMode(2);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned c = static_cast<unsigned char>(text[i]) + sum;
    const float e = static_cast<float>(c) + time;
    // d is e modulo 23, so each letter lights for its window of 3 to 5 seconds once every 23
    // seconds; the byte sum shifts the pattern for a different text.
    const float d = e - 23.0f * std::trunc(e * 0.04347826f);
    const float p = static_cast<float>(c % 3 + 3);
    if (!(d >= 0.0f && d < p)) continue;
    const float f = 0.5f - 0.5f * std::cos(6.28318f * d / p);
    prefix_.assign(text, 0, i);  // reused buffers: no allocation once grown
    letter_.assign(1, text[i]);
    const int lx = x0 + device.GetTextWidth(prefix_);
    const int cx = lx + device.GetTextWidth(letter_) / 2;
    const int cy = y + lineHeight / 2;
    // Five copies circle the letter centre at radius 1.5, grow up to 32 percent at the peak and
    // sway; at full f, g and a their alpha falls from 85 for k = 0 to 17 for k = 4.
    for (int k = 0; k < 5; ++k) {
      device.PushMatrix();
      device.Translate(Vec3(cx + 1.5f * std::sin(k + time), cy + 1.5f * std::cos(k + time), 0.0f));
      device.Scale(1.0f + 0.08f * k * f);
      device.Rotate(Vec3(0.0f, 0.0f, 1.0f), 10.0f * std::sin(1.7f * time + 2.0f * k + 3.0f * f));
      device.Translate(Vec3(float(-cx), float(-cy), 0.0f));
      const int alpha = static_cast<int>((1.0f - 0.2f * k) * f * g * a * 85.0f) & 0xFF;
      device.SetColor(Color(0xFF, 0x80, 0x40, alpha));
      device.DrawString(lx, y, letter_, 1.0f, 0, false);
      device.PopMatrix();
    }
  }
  device.SetBlendMode(0);
  device.SetWhite();
}

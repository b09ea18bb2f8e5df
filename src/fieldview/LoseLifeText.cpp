// The lose-life letters.
#include "fieldview/LoseLifeText.h"

#include <algorithm>

#include "fieldview/CurveKeys.h"
#include "fieldview/FieldDrawing.h"
#include "gui/GUIManager.h"
#include "platform/Random.h"
#include "render/FormattedText.h"

using namespace field_draw;

namespace {

// Below this the letter has left the screen and stops.
constexpr float kFallBottom = -700.0f;

}  // namespace

LoseLifeText::LoseLifeText() {
  // A missing text resource leaves Start with no letters; the constructor starts the animation at
  // once.
  text = FindFormattedText("LoseLifeText");
  Start();
}

LoseLifeText::~LoseLifeText() = default;

void LoseLifeText::Start() {
  // Resetting scaleClock restarts both the growth and every letter's fall time.
  scaleClock = 0;
  letters.clear();
  arrivedCount = 0;
  if (!text) return;  // no text resource: nothing to show
  RenderDevice& device = Device();
  // Later rows are placed lower by each row's height (see the end of the row loop).
  float rowY = static_cast<float>(centreY);
  for (size_t r = 0; r < text->rows.size(); ++r) {
    const int row = static_cast<int>(r);
    const std::string line = text->GetRowText(row);
    const std::string font = text->GetRowFont(row);
    device.SelectFontForMeasuring(font);  // Draw binds it
    const int lineWidth = device.GetTextWidth(line);
    const int height = device.GetFontHeight();
    bool first = true;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == ' ') continue;
      const int before = device.GetTextWidth(line.substr(0, i));
      // The first row is centred, the later ones end 100 pixels right of the centre.
      const int x = r == 0 ? centreX - lineWidth / 2 + before : centreX + 100 - lineWidth + before;
      Letter letter;
      // A letter flies from a random x between 50 and 750 to its place.
      SetCurveKeys(letter.pathX, {Random::Range(50.0f, 750.0f), static_cast<float>(x), static_cast<float>(x)});
      // Next() / kMax x 100 runs from 0 to 100, so the letter starts between 50 above and 50 below
      // its row.
      const float startY = rowY + 50.0f - static_cast<float>(Random::Next()) * 100.0f / Random::kMax;
      SetCurveKeys(letter.pathY, {startY, rowY, rowY});
      // The tilt is zero at both ends of the flight.
      SetCurveKeys(letter.wobble, {0.0f, 0.0f, Random::Range(-30.0f, 30.0f), 0.0f, 0.0f});
      // It waits where its flight begins.
      letter.restX = letter.pathX.getGlobalFrame(0.0f);
      letter.restY = startY;
      letter.glyph = line.substr(i, 1);
      // Each later row waits 0.2 longer. Example: at speed 2.5, waiting runs at 3.75 per second,
      // so -2 takes about 0.53 s.
      letter.progress = -2.0f - 0.2f * static_cast<float>(row);
      letter.speed = Random::Range(2.5f, 2.5f);
      letter.sizeRate = Random::Range(1.0f, 2.0f);
      // scaleClock runs at twice real time, so the fall begins 2.5 to 3.25 s after Start.
      letter.fallTime = Random::Range(5.0f, 6.5f);
      letter.bindFont = first;
      letter.fontName = font;
      letter.width = device.GetTextWidth(letter.glyph);
      letter.fontHeight = height;
      letters.push_back(std::move(letter));
      first = false;
    }
    rowY -= static_cast<float>(text->rows[r].height);
  }
}

void LoseLifeText::Update(float dt) {
  scaleClock += 2.0f * dt;
  for (Letter& letter : letters) {
    // The fall: it speeds up ever faster until the letter is well off the screen.
    if (scaleClock > letter.fallTime && letter.fallOffset > kFallBottom) {
      // The first falling step sets the speed to -500. The acceleration drops by 100000 per
      // second, so the letter falls ever faster until it passes -700.
      if (letter.fallSpeed == 0.0f) letter.fallSpeed = -500.0f;
      letter.fallOffset += dt * letter.fallSpeed;
      letter.fallSpeed += dt * letter.fallAccel;
      letter.fallAccel -= 100000.0f * dt;
    }
    if (letter.progress < 0.0f) {
      letter.progress += 1.5f * letter.speed * dt;
    } else {
      letter.progress += letter.speed * dt;
      // arrived guards the count, so each letter adds to arrivedCount only once.
      if (letter.progress > 1.0f) {
        letter.progress = 1.0f;
        if (!letter.arrived) {
          letter.arrived = true;
          ++arrivedCount;
        }
      }
    }
    // Size also serves as opacity: it is capped at 0.3 while approaching and rises to 1 once
    // flying.
    if (letter.progress >= 0.0f)
      letter.size = std::min(letter.size + letter.sizeRate * dt, 1.0f);
    else if (letter.progress >= -0.8f)
      letter.size = std::min(letter.size + letter.sizeRate * dt, 0.3f);
  }
}

void LoseLifeText::Draw() {
  RenderDevice& device = Device();
  // The whole text grows slowly about the screen's centre.
  Push();
  Translate(400.0f, 300.0f);
  // Example: after 2 s scaleClock is 4, giving a scale of 0.83.
  Scale(0.75f + 0.02f * scaleClock);
  Translate(-400.0f, -300.0f);
  for (const Letter& letter : letters) {
    if (letter.bindFont) device.BindFont(letter.fontName);
    const float p = std::min(letter.progress, 1.0f);
    // A waiting letter stays at its rest point, which is the start of its flight.
    float x = letter.restX, y = letter.restY, angle = 0.0f;
    if (p >= 0.0f) {
      x = letter.pathX.getGlobalFrame(p);
      y = letter.pathY.getGlobalFrame(p);
      angle = letter.wobble.getGlobalFrame(p);
    }
    SetWhite(AlphaOf(letter.size));
    Push();
    // The fall offset is added on top of the path position.
    Translate(x, y + letter.fallOffset);
    // The glyph is scaled and turned about the point half its width right of (x, y), and drawn
    // half its font height below that point.
    Translate(static_cast<float>(letter.width) * 0.5f, 0.0f);
    Scale(letter.size);
    RotateZ(angle);
    Translate(-0.5f * static_cast<float>(letter.width), -0.5f * static_cast<float>(letter.fontHeight));
    DrawGlyphs(letter.glyph);
    Pop();
  }
  Pop();
  SetOpaqueWhite();
  // The effects are drawn outside the growing transform.
  effects.Draw();
}

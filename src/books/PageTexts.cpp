/*
 * Lays a page's first text row out letter by letter and prepares its scrambled-letter animation.
 * ScrambleVersions swaps random pairs of movable letters in passes of growing length. For each
 * pass it makes one FlyingLetter per non-space letter, flying from its scrambled spot to its spot
 * in the less scrambled text. A FlyingLetter builds its spline path once in SetUp, then Update
 * steps it through waiting, flying, glowing and resting. JoinFirstRow and FirstRowFonts give a
 * string and a font list that line up index by index for LayoutLetters.
 */
#include "books/PageTexts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/Random.h"
#include "render/DeviceFont.h"
#include "render/FormattedText.h"

const char* const kPageFont = "AntiquaBold14Books";

namespace {

constexpr float kPi = 3.14159265f;

float Advance(const DeviceFont& font, unsigned char c) {
  // Spaces take spaceSize plus track; characters the font lacks take 0; others take the A + B + C
  // width less xOffset, plus track.
  if (c == ' ') return font.spaceSize + font.track;
  if (!font.Has(c)) return 0.0f;
  return static_cast<float>(font.A[c] - font.xOffset + font.B[c] + font.C[c]) + font.track;
}

// The next position of the order, from cursor on, whose character may move; order.size()
// when there is none.
size_t NextMovable(const std::vector<int>& order, const std::string& text, size_t cursor) {
  while (cursor < order.size() && !MovableLetter(text[static_cast<size_t>(order[cursor])]))
    ++cursor;
  return cursor;
}

}  // namespace

void FlyingLetter::SetUp() {
  xs.Clear();
  ys.Clear();
  angles.Clear();
  // Moved letters get five keys, doubled at both ends so the path is held at its start and end,
  // through a random middle point within 75 pixels of the midpoint and a tilt of up to 30 degrees.
  // Unmoved letters go straight from a held start with a tilt of up to 5 degrees.
  if (moved) {
    const int mx = (from.x + to.x) / 2, my = (from.y + to.y) / 2;
    const float midX = static_cast<float>(mx) + Random::Range(-75.0f, 75.0f);
    const float midY = static_cast<float>(my) + Random::Range(-75.0f, 75.0f);
    const float tilt = Random::Range(-30.0f, 30.0f);
    for (float k : {float(from.x), float(from.x), midX, float(to.x), float(to.x)}) xs.addKey(k);
    for (float k : {float(from.y), float(from.y), midY, float(to.y), float(to.y)}) ys.addKey(k);
    for (float k : {0.0f, 0.0f, tilt, 0.0f, 0.0f}) angles.addKey(k);
  } else {
    for (float k : {float(from.x), float(from.x), float(to.x)}) xs.addKey(k);
    for (float k : {float(from.y), float(from.y), float(to.y)}) ys.addKey(k);
    const float tilt = Random::Range(-5.0f, 5.0f);
    for (float k : {0.0f, tilt, 0.0f}) angles.addKey(k);
  }
  xs.CalculateGradient(false);
  ys.CalculateGradient(false);
  angles.CalculateGradient(false);
  Reset();
}

void FlyingLetter::Reset() {
  x = xs.getGlobalFrame(0.0f);
  y = ys.getGlobalFrame(0.0f);
  angle = angles.getGlobalFrame(0.0f);
  glow = 0.0f;
  // Moved letters wait a random 0..1 s before their glow and fly at 0.4..0.7 per second, so the
  // flight takes 1.4 to 2.5 s. Unmoved letters fly at once at 0.5 per second, taking 2 s.
  if (moved) {
    state = kWaiting;
    clock = Random::Range(-1.0f, 0.0f);
    speed = Random::Range(0.4f, 0.7f);
  } else {
    state = kFlying;
    clock = 0.0f;
    speed = 0.5f;
  }
}

void FlyingLetter::Update(float dt) {
  if (state == kResting) return;
  // A negative clock is a start delay that passes before any state runs.
  if (clock < 0.0f) {
    clock += dt;
    return;
  }
  switch (state) {
    case kWaiting:
      clock += dt;
      if (clock >= 1.0f) {
        state = kFlying;
        clock = 0.0f;
        glow = 0.0f;
      } else {
        // glow = sin(pi clock) rises to 1 at half a second and falls back to 0 before the flight.
        glow = std::sin(kPi * clock);
      }
      break;
    case kFlying:
      clock += dt * speed;
      if (clock < 1.0f) {
        x = xs.getGlobalFrame(clock);
        y = ys.getGlobalFrame(clock);
        angle = angles.getGlobalFrame(clock);
      } else {
        // At the end the letter snaps exactly onto its target, upright; a moved letter then glows
        // for 2 s at half rate.
        x = static_cast<float>(to.x);
        y = static_cast<float>(to.y);
        angle = 0.0f;
        clock = 0.0f;
        state = moved ? kGlowing : kResting;
      }
      break;
    case kGlowing:
      clock += 0.5f * dt;
      if (clock >= 1.0f) {
        glow = 0.0f;
        state = kResting;
      } else {
        glow = std::sin(kPi * clock);
      }
      break;
    default:
      break;
  }
}

std::string JoinFirstRow(const FormattedText& text) {
  std::string joined;
  if (text.rows.empty()) return joined;
  for (const TextRun& run : text.rows.front().runs) {
    joined += run.text;
    // A space follows each run that does not end in one, so the runs "ab" and "c " join to "ab c
    // ".
    if (run.text.empty() || run.text.back() != ' ') joined += ' ';
  }
  return joined;
}

std::vector<std::string> FirstRowFonts(const FormattedText& text) {
  std::vector<std::string> fonts;
  if (text.rows.empty()) return fonts;
  const TextParagraph& row = text.rows.front();
  for (const TextRun& run : row.runs) {
    const std::string& font = run.hasFont || !run.font.empty() ? run.font : row.font;
    // The count matches the space JoinFirstRow adds, so fonts[k] is the font of joined character
    // k.
    const size_t count = run.text.size() + (run.text.empty() || run.text.back() != ' ' ? 1 : 0);
    fonts.insert(fonts.end(), count, font);
  }
  return fonts;
}

std::vector<Point> LayoutLetters(const std::string& text, const std::vector<std::string>& fonts,
                                 int rowHeight) {
  FontMap& map = LayoutFonts();
  std::vector<float> pens(text.size());
  float pen = 0.0f, width = 0.0f;
  for (size_t k = 0; k < text.size(); ++k) {
    pens[k] = pen;
    // Characters beyond the font list use kPageFont.
    const std::string& font = k < fonts.size() ? fonts[k] : std::string(kPageFont);
    pen += Advance(map.FindOrInsert(font), static_cast<unsigned char>(text[k]));
    // width stops at the last non-space, so trailing spaces do not shift the centring.
    if (text[k] != ' ') width = pen;
  }
  // The row is centred on x 0: a width of 101 starts at -50. All letters sit at y = -rowHeight.
  const int start = -(static_cast<int>(width) / 2);
  std::vector<Point> points(text.size());
  for (size_t k = 0; k < text.size(); ++k)
    points[k] = Point(start + static_cast<int>(pens[k]), -rowHeight);
  return points;
}

bool MovableLetter(char c) {
  return c != ' ' && c != '.' && c != ',' && c != '!' && c != '-';
}

LetterVersions ScrambleVersions(const std::string& text, const LetterLayout& layout,
                                int letterHeight, const std::function<int(char)>& letterWidth) {
  LetterVersions versions;
  const size_t len = text.size();
  if (len == 0) return versions;

  std::vector<int> order(len);
  std::iota(order.begin(), order.end(), 0);
  for (size_t k = 0; k < len; ++k) {
    // len random swaps shuffle the order in which positions are used. Scaling by len - 0.001 and
    // the clamp keep both indexes below len.
    const size_t i = static_cast<size_t>(Random::Range(0.0f, 1.0f) * (float(len) - 0.001f));
    const size_t j = static_cast<size_t>(Random::Range(0.0f, 1.0f) * (float(len) - 0.001f));
    std::swap(order[std::min(i, len - 1)], order[std::min(j, len - 1)]);
  }

  std::string current = text;
  size_t cursor = 0;
  std::vector<int> origin(len), place(len);
  for (int pass = 0; pass < kLetterVersions; ++pass) {
    // cursor carries over between passes, so each pass uses order positions up to a growing limit
    // of len × (5 + 3 pass) / 16, and the last pass uses all of them. For len 16, pass 0 stops at
    // 5 and pass 1 at 8 unless it is the last. Each exchange takes the next two movable positions.
    const size_t limit = pass == kLetterVersions - 1 ? len : len * size_t(5 + 3 * pass) / 16;
    const std::string before = current;
    const std::vector<Point> beforePoints = layout(before);
    std::iota(origin.begin(), origin.end(), 0);  // where the letter now at p stood
    while (cursor < limit) {
      const size_t first = NextMovable(order, current, cursor);
      const size_t second = NextMovable(order, current, first + 1);
      if (second >= len) {  // fewer than two letters left to exchange
        cursor = len;
        break;
      }
      cursor = second + 1;
      const size_t a = static_cast<size_t>(order[first]), b = static_cast<size_t>(order[second]);
      std::swap(current[a], current[b]);
      std::swap(origin[a], origin[b]);
    }
    const std::vector<Point> afterPoints = layout(current);
    // place inverts origin: place[k] is where the letter that stood at k before this pass stands
    // now.
    for (size_t p = 0; p < len; ++p) place[static_cast<size_t>(origin[p])] = int(p);

    // Versions fill from the back. Pass 0 scrambles the clean text, so the last version's letters
    // fly into the clean text.
    std::vector<FlyingLetter>& letters = versions[size_t(kLetterVersions - 1 - pass)];
    // Spaces never move, so only the non-space letters created below are reserved.
    letters.reserve(len - size_t(std::count(before.begin(), before.end(), ' ')));
    for (size_t k = 0; k < len; ++k) {
      if (before[k] == ' ') continue;
      const size_t now = static_cast<size_t>(place[k]);
      FlyingLetter letter;
      letter.letter = before[k];
      letter.from = now < afterPoints.size() ? afterPoints[now] : Point();
      letter.to = k < beforePoints.size() ? beforePoints[k] : Point();
      // moved tells SetUp and Reset whether the letter gets the long, delayed path and the glow
      // afterwards.
      letter.moved = now != k;
      letter.width = letterWidth(before[k]);
      letter.height = letterHeight;
      letter.SetUp();
      letters.push_back(std::move(letter));
    }
  }
  return versions;
}

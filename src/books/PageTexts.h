#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "kernel/Point.h"
#include "kernel/Spline.h"

class FormattedText;

// The story line of each page and its scrambled versions, whose letters fly back into
// place one pass at a time as the chapter's levels are done.

constexpr int kPageCount = 16;
constexpr int kLetterVersions = 5;
extern const char* const kPageFont;  // "AntiquaBold14Books"

// One letter of a version: it waits (glowing once), flies from where the scrambled text
// had it to its place, glows if it was out of place, and rests.
struct FlyingLetter {
  enum State { kWaiting = 0, kFlying = 1, kGlowing = 2, kResting = 3 };

  // Key lists from the two points, then Reset. Uses the game's generator.
  void SetUp();
  // Back to the start: a moved letter waits a random 0..1 s, then flies at 0.4..0.7 of the
  // path per second; an unmoved letter flies at once at 0.5.
  void Reset();
  void Update(float dt);

  int state = kWaiting;
  bool moved = false;
  std::string font = kPageFont;
  char letter = ' ';
  Point from, to;
  int width = 0, height = 0;
  SplinePath<float> xs, ys, angles;
  float clock = 0.0f;
  float speed = 0.0f;
  float x = 0.0f, y = 0.0f, angle = 0.0f;
  float glow = 0.0f;
};

using LetterVersions = std::array<std::vector<FlyingLetter>, kLetterVersions>;
// A point for every character of a text as the page lays it out.
using LetterLayout = std::function<std::vector<Point>(const std::string& text)>;

// The runs of the text's first row joined, with a blank after every run that does not end
// in one; empty without rows.
std::string JoinFirstRow(const FormattedText& text);
// The font of each character of the joined first row (its run's font).
std::vector<std::string> FirstRowFonts(const FormattedText& text);

// Lays a one-row text out in its characters' fonts: the row centred on x = 0 (blanks at its
// end not counted), lying at y = -rowHeight; each character's point is the pen before it.
std::vector<Point> LayoutLetters(const std::string& text, const std::vector<std::string>& fonts,
                                 int rowHeight);

// Whether the scramble may move the character (blanks and . , ! - stay).
bool MovableLetter(char c);

// The five versions of a text: a random order of its positions, then five passes that
// exchange movable letters taken from it until len x 5/16, 8/16, 11/16, 14/16 and len
// entries of the order are used (the count runs on). Pass r makes version 4 - r, which
// flies the text from its state after the pass back to its state before it: version 4 ends
// on the true text, version 0 starts from the most scrambled one. Blanks make no letters.
LetterVersions ScrambleVersions(const std::string& text, const LetterLayout& layout,
                                int letterHeight, const std::function<int(char)>& letterWidth);

#pragma once
#include <string>
#include <vector>

#include "kernel/Point.h"
#include "kernel/Spline.h"

// One letter of an appearing text: where it flies, how it grows, turns and fades over its
// life (phase 0..1; below 0 it is not shown yet).
struct AppearingLetter {
  SplinePath<float> x, y, scale, angle, alpha;
  float width = 0.0f;   // the letter's text width in the font
  float height = 0.0f;  // the font's line height
  std::string character;
  float phase = 0.0f;
};

// A text whose letters fly in from random points of the screen, tremble at their places and
// fly off again, each starting a little apart (the completion text of a bonus level).
class AppearingText {
 public:
  AppearingText() = default;

  // Takes the text resource of the id (empty when there is none) centred on (x, y) and lays
  // its letters out in the font, appending them to the letters there are.
  void SetText(const std::string& textId, int centreX, int centreY);
  // The same with the text itself.
  void SetLetters(const std::string& text, int centreX, int centreY);
  // Every letter waits again for up to two thirds of a second.
  void Start();
  // Finished after a call in which every letter had passed the end of its life.
  void Update(float dt);
  void Draw() const;

  bool IsFinished() const { return finished_; }
  const std::vector<AppearingLetter>& Letters() const { return letters_; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  Point centre_{400, 300};
  std::string font_ = "Windsor72";
  bool finished_ = false;
  std::vector<AppearingLetter> letters_;
};

#pragma once
#include <string>
#include <vector>

#include "kernel/Spline.h"
#include "render/Effects.h"

class FormattedText;

// The letters that tell the player a life is lost: they fly in from scattered points,
// wobble, grow, and drop off the screen one after another while the whole text slowly
// grows. The field decides how long it shows them.
class LoseLifeText {
 public:
  struct Letter {
    SplinePath<float> pathX;   // a scattered start, then the letter's place twice
    SplinePath<float> pathY;
    SplinePath<float> wobble;  // degrees: 0, 0, a random tilt, 0, 0
    float restX = 0, restY = 0;  // where it waits, faintly visible, before its flight
    std::string glyph;
    float progress = 0;  // below 0 while waiting, then 0..1
    float speed = 0;
    float size = 0;      // size and opacity at once
    float sizeRate = 0;
    bool arrived = false;
    bool bindFont = false;  // first letter of its row
    std::string fontName;
    float fallTime = 0;  // the scale clock at which it starts to fall
    float fallSpeed = 0, fallAccel = 0, fallOffset = 0;
    int width = 0;
    int fontHeight = 0;
  };

  LoseLifeText();
  virtual ~LoseLifeText();
  LoseLifeText(const LoseLifeText&) = delete;
  LoseLifeText& operator=(const LoseLifeText&) = delete;

  // Lays the letters out again and restarts the animation.
  void Start();
  void Update(float dt);
  virtual void Draw();

  FormattedText* text = nullptr;  // the text resource "LoseLifeText"; null when missing
  int centreX = 400, centreY = 300;
  int arrivedCount = 0;
  std::vector<Letter> letters;
  EffectList effects;
  float scaleClock = 0;  // 2 per second from Start
};

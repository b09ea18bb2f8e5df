#pragma once
#include <string>
#include <vector>

#include "kernel/Spline.h"
#include "render/Effects.h"
#include "render/ResourceManager.h"

// A line of letters that pop in, throw a soft shadow, spin, shrink away and leave a
// twinkling dot; the letters leave from both ends of a line toward its middle. The two
// texts below share this model and differ in their constants and passes.
class LetterText {
 public:
  struct Letter {
    float xOffset = 0, yOffset = 0;  // the letter's left edge against the line's centre
    float spin = 0;                  // spin clock, s
    float shrinkDelay = 0;           // the shrink begins when it reaches 0
    bool shrinking = false;
    float shrink = 0;
    std::string glyph;
    float zoom = 0;  // pop-in clock, s
    bool bindFont = false;  // first letter of its line
    std::string fontName;
    int width = 0;
    int fontHeight = 0;
    float fadeFloor = 0;     // the title's: the alpha the letter starts from
    bool dotEmitted = false;  // the title's: its "OneWildDot" effect has been made
  };

  LetterText();
  virtual ~LetterText();
  LetterText(const LetterText&) = delete;
  LetterText& operator=(const LetterText&) = delete;

  // Lays the text out again and restarts the animation.
  virtual void Start() = 0;
  virtual void Update(float dt) = 0;
  virtual void Draw() = 0;
  virtual bool IsFinished() const { return finished; }

  std::string text;
  int centreX = 400, centreY = 300;
  SplinePath<float> spinCurve;    // degrees over the spin clock
  SplinePath<float> shrinkCurve;  // scale over the shrink
  bool finished = false;
  std::vector<Letter> letters;
  TextureRef dotTexture;
  EffectList effects;
  float clock = 0;  // drives the dots' twinkle; Start leaves it running

 protected:
  // Appends the letters of one line in the bound font, the line centred on the text's
  // centre; the first letter binds the font.
  void LayOutLine(const std::string& line, const std::string& font, float yOffset, float zoom);
  // Spin, shrink delay and shrink of a letter that shows.
  static void Advance(Letter& letter, float dt);
  // The letter's centre point, spin angle and shrink scale.
  float CentreX(const Letter& letter) const;
  float CentreY(const Letter& letter) const;
  float Angle(const Letter& letter) const;
  float ShrinkScale(const Letter& letter) const;
  // The dot of letter j at the size factor k; false when the letter keeps the text going.
  bool DrawDot(const Letter& letter, int j, float k, bool rotated);
};

// "Level Complete" in big letters when a level is won.
class LevelCompleteText : public LetterText {
 public:
  LevelCompleteText();

  void Start() override;
  void Update(float dt) override;
  void Draw() override;
  // The size factor at that pop-in clock: eases in to 1 in 0.23 s, then grows slowly.
  static float SizeFactor(float zoom);
};

// The level's name and number when a level starts.
class LevelTitleText : public LetterText {
 public:
  LevelTitleText();

  void Start() override;
  void Update(float dt) override;
  void Draw() override;
  // Once every letter has shrunk away, its dot is over and its wild dot has flown.
  bool IsFinished() const override;

  static float SizeFactor(float zoom);
  // The letter's opacity (0..1) while it fades in from its floor.
  static float Fade(const Letter& letter);
};

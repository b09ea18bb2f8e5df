#pragma once
#include <string>
#include <vector>

#include "kernel/Point.h"
#include "kernel/Spline.h"
#include "render/Effects.h"
#include "render/ResourceManager.h"

class FormattedText;
class Widget;
class ParticleEffect;
class Texture2D;

// The statistics shown when a level is won: the title and the labels of a text resource
// fly in letter by letter from where the fairy brings the panel, first as pulsing glow
// dots, then as letters tumbling into place; six values pop up line by line with a wobble,
// a sound and a burst, the last one shimmering; a divider spins and shrinks into place.
class LevelStatsPanel {
 public:
  struct StatLetter {
    SplinePath<float> flightX, flightY;  // from the jittered start point to the place
    SplinePath<float> tilt;              // degrees during the flight
    SplinePath<float> approachX, approachY;  // the glow dot to the jittered start point
    float glowX = 0, glowY = 0;  // where the glow dot was drawn last
    float glowAlpha = 0;
    std::string text;
    float progress = 0;  // below 0 waiting and approaching, 0..1 flying, 1 placed
    float speed = 0;
    float alpha = 0;  // opacity and scale
    float alphaSpeed = 0;
    bool arrived = false;
    bool bindsFont = false;  // first letter of its row
    std::string font;
    int width = 0, height = 0;
  };
  struct StatValueLine {
    int x = 0, y = 0;  // the text's centre
    std::string text;
    float progress = 0;  // below 0 while waiting, then 0..1
    float speed = 1.0f;
    float spin = 0;           // wobble amplitude, degrees
    float spinFrequency = 0;  // of the wobble, radians per unit of progress
    float grow = 0;           // the pop-up, 0..1
    bool effectStarted = false;
    bool soundPlayed = false;
  };

  static constexpr int kValueCount = 6;

  // title: row 0 the title, then the labels of the values; (x, y) the title's centre and
  // the first row's baseline (the labels end at x + 50); field: where the bursts go.
  LevelStatsPanel(FormattedText* title, int x, int y, Widget* field);
  virtual ~LevelStatsPanel();
  LevelStatsPanel(const LevelStatsPanel&) = delete;
  LevelStatsPanel& operator=(const LevelStatsPanel&) = delete;

  void SetValues(const std::vector<std::string>& texts);
  // Builds and starts the animation from any state; the letters come from a half circle
  // around (600, 200) moved by the shift.
  void Show(const Point& shift);
  void BuildValueLines();
  void Update(float dt);
  void UpdateValueLines(float dt);
  virtual void Draw();
  void DrawValueLines();
  // Every part of the animation jumps to its end, with no burst and no sound.
  void FinishAnimation();

  FormattedText* title = nullptr;  // a text resource, not owned; null when missing
  int x = 0, y = 0;
  std::vector<StatLetter> letters;
  TextureRef glowTexture;
  std::vector<StatValueLine> valueLines;
  Texture2D* dividerTexture = nullptr;  // a named resource, not owned
  bool dividerShown = false;
  float dividerFade = 0;  // 0..1, the divider's arrival
  float showClock = 0;    // seconds since Show
  float clock = 0;        // seconds since construction: the pulsing and the shimmer
  SplinePath<float> growCurve;
  Widget* field = nullptr;  // the owner, whose effects the bursts join
  ParticleEffect* totalScoreEffect = nullptr;  // of the current showing, in `effects`
  EffectList effects;
  std::vector<std::string> values;

 private:
  void DrawGlowDots();
  void DrawLetters();
  void DrawDivider();
  void DrawShimmer(const std::string& text);
  bool HoldsTotalScoreEffect() const;
};

#pragma once
// Texts and pictures the field shows for a while: rising scores, the time-up and no-moves
// captions, the praise picture of a long chain, the framed tool tip and "START". They draw
// in the overlay pass, in screen coordinates (y up).
#include <string>
#include <vector>

#include "field/FieldController.h"
#include "kernel/Handle.h"
#include "kernel/Point.h"
#include "kernel/Spline.h"

class FormattedText;
class Texture2D;

// A score text that rises 24 px a second for a second, opening and closing with its scale
// curve, with a glow in a random warm colour unless switched off.
class ScoreLevi : public FieldController {
 public:
  ScoreLevi(int x, int y, GameField* field, const std::string& text, const std::string& font,
            int glowOff, float delay);
  explicit ScoreLevi(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override { return progress >= 1.0f; }
  void DrawOverlay() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  int32_t x = 0, y = 0;
  std::string font;
  std::string text;
  int32_t glowRed = 128, glowGreen = 128, glowBlue = 128;
  float drawX = 0, drawY = 0;
  SplinePath<float> scaleCurve;
  SplinePath<float> glowCurve;
  int32_t glowOff = 0;

 private:
  void SetUp();
};

// The time-up caption: it bursts in, breathes and glows, then stretches away with its
// shadow, in 3.33 s.
class ShowTimeUp : public FieldController {
 public:
  explicit ShowTimeUp(GameField* field);

  void Update(float dt) override { progress += dt * speed; }
  bool IsFinished() override { return progress >= 1.0f; }
  void DrawOverlay() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  // The caption's x and y scale, alpha, glow and shadow shift at progress a.
  struct Shape {
    float sx = 0, sy = 0, alpha = 0, glow = 0, shadow = 0;
  };
  static Shape ShapeAt(float a);

  std::string text;

 protected:
  ShowTimeUp(const char* name, const char* textId, GameField* field);

 private:
  void SetUp();
  const char* textId_;
};

// The same caption for a field without moves.
class ShowNoMovesReshuffle : public ShowTimeUp {
 public:
  explicit ShowNoMovesReshuffle(GameField* field);
};

// A praise picture for a long chain spins in while it grows, then fades (1.67 s).
class ShowLongChainText : public FieldController {
 public:
  ShowLongChainText(GameField* field, float x, float y, int level, float startProgress);
  explicit ShowLongChainText(GameField* field);

  void Update(float dt) override { progress += dt * speed; }
  bool IsFinished() override { return progress >= 1.0f; }
  void DrawOverlay() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  Handle<Texture2D> texture;
  SplinePath<float> scaleCurve;
  SplinePath<float> angleCurve;
  SplinePath<float> alphaCurve;
  Vec3 position;
  int32_t level = 0;
  int32_t tile = 1;  // 1..4, or 5..8 for level 1

 private:
  void SetUp();
};

// A framed text beside the pointer for 2 s; it flips to the other side at the screen's
// edges. Without a formatted text for its id it draws nothing.
class ShowToolInfoText : public FieldController {
 public:
  ShowToolInfoText(GameField* field, const std::string& textId);
  explicit ShowToolInfoText(GameField* field);

  void Update(float dt) override { progress += dt * speed; }
  bool IsFinished() override;
  void DrawOverlay() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  // The centre of the box for a text of w x h and the pointer at (mx, my) in window pixels
  // (y down), in screen coordinates (y up).
  static Point BoxCentre(int w, int h, int mx, int my);

  FormattedText* text = nullptr;  // the GUI manager's
  std::string textId;
  Handle<Texture2D> frameTexture;
  SplinePath<float> popCurve;

 private:
  void SetUp();
};

// "START" flies in letter by letter in three layers (shadow, letters, glow) for a second.
class StartText : public FieldController {
 public:
  struct Letter {
    float x = 0;  // the left edge's offset from the word's centre
    float y = 0;
    float time = 0;
    std::string text;
    int32_t width = 0;
    int32_t height = 0;
  };

  StartText(int x, int y, GameField* field);
  explicit StartText(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override { return done; }
  void DrawOverlay() override;
  void Save(ByteWriter& out) const override;
  // The letters are not rebuilt: a loaded one ends in its first frame.
  bool Load(ByteReader& in) override;

  int32_t x = 0, y = 0;
  std::vector<Letter> letters;
  SplinePath<float> curve;
  bool done = false;

 private:
  void DrawLetter(const Letter& letter);
};

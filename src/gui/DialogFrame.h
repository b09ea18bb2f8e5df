#pragma once
#include "gui/GuiTextures.h"
#include "render/Texture.h"  // complete for the texture holders
#include "kernel/Color.h"
#include "kernel/Point.h"
#include "kernel/Spline.h"

class FormattedText;
class Texture2D;

// The fairy's large speech bubble: a nine-piece frame cut from "#RamkaDialog" with a tail,
// a formatted text inside, fading in while it grows along a curve and the reverse on close.
class DialogFrame {
 public:
  enum State { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 3 };

  DialogFrame();

  void SetPosition(const Point& p) { x = p.x; y = p.y; }
  void SetOrientation(bool tailOnLeft) { orientation = tailOnLeft; }
  bool getOrientation() const { return orientation; }
  float GetScale() const { return scale; }
  float GetAlpha() const { return color.a / 255.0f; }
  void SetMinWidth(int n);
  void SetExtraHeight(int n) { extraHeight = n; }
  void SetFadeSpeed(float s) { fadeSpeed = s; }
  void SetColor(const Color& c) { color = c; }
  // Width from the text (at least minWidth), height at least 32, no extra height.
  void SetText(FormattedText* newText);
  // Only when closed; plays "DialogWindow".
  void Open();
  // Only when open.
  void Close();
  void Reset();
  bool IsShown() const { return state != kClosed; }

  void Update(float dt);
  // flat: centred on (x, y) without the tail; otherwise with the tail, the text height
  // scaled by heightFactor.
  void Draw(bool flat, float heightFactor);

  int x = 0, y = 0;
  FormattedText* text = nullptr;  // not owned
  int state = kClosed;
  bool orientation = true;  // true: tail on the left, box to the right
  Color color{255, 255, 255, 0};
  float scale = 0.0f;
  SplinePath<float> scaleCurve;
  int width = 0, height = 0;
  int extraHeight = 0;
  int minWidth = 0;
  int tailOffset = 30;
  int verticalOffset = 0;
  Texture2D* texture = nullptr;
  float fade = 0.0f;
  float fadeSpeed = 1.0f;

 private:
  void DrawFrame(int left, int bottom, bool tailOnLeft);

  GuiTexture textureHolder_;
};

// The scale curve both frames grow along: keys 0, 1, 1 with computed tangents.
SplinePath<float> MakeFrameScaleCurve();

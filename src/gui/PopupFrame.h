#pragma once
#include "gui/GuiTextures.h"
#include "render/Texture.h"  // complete for the texture holders
#include "kernel/Color.h"
#include "kernel/Point.h"
#include "kernel/Spline.h"

class FormattedText;
class Texture2D;

// A small plain box with a text for tips (books menu, match-3 field, hidden-object
// screens): cut from "#RamkaDialog", kept on the screen, fading and growing open and shut.
// The nine pieces of "#RamkaDialog" (texture rectangles in 256ths) around an inner area of
// W x H whose frame starts at (left, bottom): the tip boxes of the popup frame and the
// field's tool tip.
void DrawDialogFrame(Texture2D* texture, int left, int bottom, int W, int H);

class PopupFrame {
 public:
  enum State { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 3 };

  PopupFrame();

  // Moved left or down so that the box stays inside the screen.
  void SetPosition(const Point& p);
  // Answers the text's height.
  int SetText(FormattedText* newText);
  int GetHeight() const { return height; }
  void SetSpeed(float s) { fadeSpeed = s; }
  float GetScale() const { return scale; }
  float GetAlpha() const { return color.a / 255.0f; }
  void SetColor(const Color& c) { color = c; }
  void SetTexture(Texture2D* t) { texture = t; }
  // Both answer the previous state. Close from opening starts from the alpha reached.
  int Open();
  int Close();
  void Reset();
  bool IsShown() const { return state != kClosed; }

  void Update(float dt);
  void Draw(float heightFactor);

  int x = 0, y = 0;
  FormattedText* text = nullptr;  // not owned
  int state = kClosed;
  Color color{255, 255, 255, 0};
  float scale = 0.0f;
  SplinePath<float> scaleCurve;
  int width = 0, height = 0;
  Texture2D* texture = nullptr;
  float fade = 0.0f;
  float fadeSpeed = 1.0f;

 private:
  void DrawFrame(int left, int bottom);

  GuiTexture textureHolder_;
};

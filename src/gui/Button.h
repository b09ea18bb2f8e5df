#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gui/GuiTextures.h"
#include "render/Texture.h"
#include "gui/Widget.h"
#include "kernel/Color.h"

class TiXmlElement;

// The look of a button in one state: a picture and an optional caption.
struct ButtonFace {
  ButtonFace() = default;
  ButtonFace(Texture2D* faceTexture, int captionX, int captionY, const std::string& caption,
             const std::string& captionFont, float captionScale,
             const Color& captionColor = Color())
      : texture(faceTexture), textX(captionX), textY(captionY), text(caption),
        font(captionFont), textScale(captionScale), textColor(captionColor) {}

  Texture2D* texture = nullptr;  // not owned
  int textX = 0, textY = 0;      // caption centre relative to the face's lower-left corner
  std::string text;
  std::string font;
  float textScale = 1.0f;
  Color textColor;
  bool hasText = false;
};

// Cross-fades from the face shown to the faces queued after it, one at a time, each in
// 1 / fadeSpeed seconds. The face more than half shown is drawn opaque underneath, so a change
// never lets the background show through.
class FaceFader {
 public:
  explicit FaceFader(Texture2D* texture);
  explicit FaceFader(const ButtonFace& face);

  // Queue a face; a texture already queued cuts the queue back to it.
  void ShowTexture(Texture2D* texture);
  void ShowFace(const ButtonFace& face);
  void Update(float dt);
  // Lower-left corner at (x, y); the device colour ends opaque white.
  void Draw(int x, int y) const;

  float alpha = 1.0f;
  float fadeSpeed = 7.0f;
  ButtonFace current;
  float blend = 1.0f;
  std::vector<ButtonFace> queue;

 private:
  void Enqueue(const ButtonFace& face);
  static void DrawFace(const ButtonFace& face, int x, int y, int textureAlpha, int captionAlpha);
};

// What both push buttons read from their layer-file entry: position, fonts, caption, the four
// state pictures, an explicit rectangle and the quarter turns.
class ButtonBase : public Widget {
 public:
  ButtonBase(const std::string& name, const TiXmlElement& element);

  std::string normalFont = "ButtonNormal";
  std::string pressedFont = "ButtonPress";
  std::string activeFont = "ButtonActive";
  std::string deactiveFont = "ButtonNormalBW";
  float fontScale = 1.0f;
  int textX = 0, textY = 0;
  int orient = 0;  // quarter turns
  Texture2D* normalTexture = nullptr;
  Texture2D* pressedTexture = nullptr;
  Texture2D* activeTexture = nullptr;
  Texture2D* deactiveTexture = nullptr;
  bool enabled = true;

 protected:
  // Scripts switch the button with "Active"; switching on re-reads the pointer.
  void AcceptActive(const Message& message);
  void PostClick(const char* data) const;

 private:
  GuiTexture normalHolder_, pressedHolder_, activeHolder_, deactiveHolder_;
};

// The standard button: cross-fading looks, pixel-exact hits (transparent pixels of its
// picture are not the button), hover and click sounds. Posts (name, "down") when a press
// starts and (name, "press") when it ends over the button; ignores the right button.
class Button : public ButtonBase {
 public:
  Button(const std::string& name, const TiXmlElement& element);
  ~Button() override;

  bool MouseDown(const Point& p) override;
  void MouseUp(const Point& p) override;
  void MouseMove(const Point& p) override;
  void Draw() override;
  void Update(float dt) override { fader->Update(dt); }
  void AcceptMessage(const Message& message) override { AcceptActive(message); }

  // A button without a normal picture has no look: it is never hovered nor pressed.
  bool HasLook() const { return normalTexture != nullptr; }
  // Over the current face's opaque pixels (the rectangle test first).
  bool OnPicture(const Point& p) const;

  std::unique_ptr<FaceFader> fader;

 private:
  void Show(Texture2D* texture, const std::string& font, float scale);
};

// The older button: switches its picture at once, can draw it turned in quarter turns,
// shifts its caption by a pixel while pressed and plays no sound.
class OldButton : public ButtonBase {
 public:
  OldButton(const std::string& name, const TiXmlElement& element);

  bool MouseDown(const Point& p) override;
  void MouseUp(const Point& p) override;
  void MouseMove(const Point& p) override;
  void Draw() override;
  void AcceptMessage(const Message& message) override { AcceptActive(message); }
};

// The whole padded texture turned by kind quarter turns, placed so that the picture (not its
// padding) keeps its lower-left corner at p; with whatever texture is bound.
void DrawTextureOriented(const Texture2D& texture, const Point& p, int kind);

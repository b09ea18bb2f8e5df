#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gui/GuiTextures.h"
#include "render/Texture.h"  // complete for the texture holders
#include "kernel/Message.h"
#include "kernel/Point.h"
#include "render/RenderTypes.h"

class FaceFader;
class Texture2D;
class Widget;

// The caption a dialog element may carry: offsets from its centre, text and font.
struct ElementCaption {
  int x = 0, y = 0;
  std::string text;
  std::string font;
};

// A clickable part of a dialog that is not a widget of its own: it has no entry in the
// layer and never joins the active widgets. Its owner hands it points in the owner's local
// coordinates and draws it after moving the device to the owner's origin.
class DialogElement {
 public:
  DialogElement(const std::string& elementName, Widget* ownerWidget, int px, int py)
      : name(elementName), owner(ownerWidget), x(px), y(py) {}
  virtual ~DialogElement() = default;
  DialogElement(const DialogElement&) = delete;
  DialogElement& operator=(const DialogElement&) = delete;

  virtual bool MouseDown(const Point& p) = 0;
  virtual void MouseMove(const Point& p) = 0;
  virtual void MouseUp(const Point& p) = 0;
  virtual void Update(float dt) = 0;
  virtual void Draw(const Point& offset, float scale) = 0;
  virtual Message QueryState() { return Message(); }
  virtual void SetCaption(const ElementCaption& /*caption*/) {}
  virtual void SetTextures(Texture2D* /*normal*/, Texture2D* /*active*/, Texture2D* /*pressed*/) {}

  std::string name;
  float alpha = 1.0f;
  Widget* owner = nullptr;  // not owned
  int x = 0, y = 0;         // centre, relative to the owner's origin
  bool hovered = false;
  bool pressed = false;
  IntRect hitRect;          // of the last draw, in the owner's local coordinates
  bool visible = true;
};

// The elements of one owner, in order; the list owns them.
class DialogElementList {
 public:
  DialogElementList() = default;
  ~DialogElementList() { Clear(); }
  DialogElementList(const DialogElementList&) = delete;
  DialogElementList& operator=(const DialogElementList&) = delete;

  void Update(float dt);
  void MouseMove(const Point& p);
  void MouseUp(const Point& p);
  // Offered in order until one takes the press.
  bool MouseDown(const Point& p);
  void Draw(const Point& offset, float scale);
  void Clear() { elements_.clear(); }
  // Takes ownership; answers the element.
  DialogElement* Add(std::unique_ptr<DialogElement> element);
  void SetAlpha(float alpha);

  const std::vector<std::unique_ptr<DialogElement>>& Elements() const { return elements_; }

 private:
  std::vector<std::unique_ptr<DialogElement>> elements_;
};

// A button of a dialog drawn from three pictures (normal, hovered, pressed) that
// cross-fade; posts (name, "down") on a press and (name, "press"), (name, "up") on a release
// over it. The textures are "#" + prefix + "Normal" / "Active" / "Pressed".
class TextureButtonElement : public DialogElement {
 public:
  TextureButtonElement(const std::string& elementName, Widget* ownerWidget, int px, int py,
                       Texture2D* normal, Texture2D* active, Texture2D* pressed);
  // Fetches the three pictures of the prefix (linear filtering) and keeps them alive.
  static std::unique_ptr<TextureButtonElement> FromPrefix(const std::string& elementName,
                                                          Widget* ownerWidget, int px, int py,
                                                          const std::string& prefix);
  ~TextureButtonElement() override;

  bool MouseDown(const Point& p) override;
  void MouseMove(const Point& p) override;
  void MouseUp(const Point& p) override;
  void Update(float dt) override;
  void Draw(const Point& offset, float scale) override;
  void SetCaption(const ElementCaption& caption) override;
  void SetTextures(Texture2D* normal, Texture2D* active, Texture2D* pressed) override;

  bool hasCaption = false;
  int captionX = 0, captionY = 0;
  std::string captionText, captionFont;
  std::unique_ptr<FaceFader> fader;
  Texture2D* normalTexture = nullptr;
  Texture2D* activeTexture = nullptr;
  Texture2D* pressedTexture = nullptr;

 private:
  void ShowLook(Texture2D* texture, float textScale);
  bool Inside(const Point& p) const;

  GuiTexture holders_[3];
};

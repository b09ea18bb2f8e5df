/*
 * Builds button widgets from XML layout elements and drives their look from mouse events.
 * ButtonBase reads position, fonts, caption, state textures, size and rotation, and posts "down"
 * and "press" messages under the widget's name. Button shows each state through a FaceFader, which
 * queues faces and cross-fades from the current face to the head of the queue as Update lowers
 * blend; a click counts only on an opaque pixel of the shown texture. OldButton draws its state's
 * texture directly with its orientation, and shifts the caption by one pixel while pressed.
 */
#include "gui/Button.h"

#include <tinyxml.h>

#include "gui/ControlSounds.h"
#include "gui/WidgetReading.h"
#include "kernel/CustomCursor.h"
#include "kernel/ErrorReport.h"
#include "kernel/Input.h"
#include "kernel/MessageManager.h"
#include "platform/Cp1251.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

constexpr int kScreenHeight = 600;

void SetCursorNormal() {
  if (CustomCursor* cursor = GetGuiCursor()) cursor->SetNormal();
}

// Right and bottom edges count as inside: a rectangle 100 wide at x 0 accepts x 100.
bool InsideInclusive(const IntRect& r, const Point& p) {
  return r.x <= p.x && p.x <= r.x + r.width && r.y <= p.y && p.y <= r.y + r.height;
}

}  // namespace

// ---- FaceFader ----

FaceFader::FaceFader(Texture2D* texture) { current.texture = texture; }

FaceFader::FaceFader(const ButtonFace& face) : current(face) { current.hasText = true; }

void FaceFader::Enqueue(const ButtonFace& face) {
  // A face is matched by texture alone. Asking for the shown texture with nothing queued does
  // nothing. If the texture is already queued, it and every later entry are dropped before it is
  // appended again: with current A and queue [B, C], enqueuing B leaves [B], while enqueuing A
  // leaves [B, C, A].
  if (queue.empty() && face.texture == current.texture) return;
  for (size_t i = 0; i < queue.size(); ++i) {
    if (queue[i].texture == face.texture) {
      queue.erase(queue.begin() + long(i), queue.end());
      break;
    }
  }
  queue.push_back(face);
}

void FaceFader::ShowTexture(Texture2D* texture) {
  ButtonFace face;
  face.texture = texture;
  Enqueue(face);
}

void FaceFader::ShowFace(const ButtonFace& face) {
  ButtonFace shown = face;
  shown.hasText = true;
  Enqueue(shown);
}

void FaceFader::Update(float dt) {
  if (queue.empty()) return;
  // Only the head is consumed per fade. When blend reaches 0 the head becomes current and blend
  // restarts at 1, so with dt * fadeSpeed of 0.25 each queued face takes four updates.
  blend -= dt * fadeSpeed;
  if (blend <= 0.0f) {
    current = queue.front();
    queue.erase(queue.begin());
    blend = 1.0f;
  }
}

void FaceFader::DrawFace(const ButtonFace& face, int x, int y, int textureAlpha,
                         int captionAlpha) {
  RenderDevice& device = GetRenderDevice();
  if (face.texture) {
    // The RGB part is white, so the texture keeps its own colours and only its alpha changes.
    device.SetColorWord(uint32_t(textureAlpha) << 24 | 0xFFFFFFu);
    face.texture->Bind();
    face.texture->DrawAt(Point(x, y));
  }
  if (face.hasText) {
    device.SetColorWord(uint32_t(captionAlpha) << 24 | uint32_t(face.textColor.r) << 16 |
                        uint32_t(face.textColor.g) << 8 | uint32_t(face.textColor.b));
    device.BindFont(face.font);
    device.DrawString(x + face.textX, y + face.textY, face.text, face.textScale, 2, true);
  }
}

void FaceFader::Draw(int x, int y) const {
  const int textureAlpha = int(alpha * 255.0f);
  const int captionAlpha = int(float(current.textColor.a) * alpha);
  if (queue.empty()) {
    DrawFace(current, x, y, textureAlpha, captionAlpha);
  } else {
    const ButtonFace& next = queue.front();
    // While blend is 0.5 or more, the current face lies underneath at full alpha and the next face
    // is drawn over it at 1 - blend; below 0.5 the faces swap roles and the current face fades out
    // at blend. At blend 0.75, for example, the next face is drawn over at a quarter of the
    // texture alpha.
    const bool nextOnTop = blend >= 0.5f;
    const ButtonFace& under = nextOnTop ? current : next;
    const ButtonFace& over = nextOnTop ? next : current;
    const float f = nextOnTop ? 1.0f - blend : blend;
    DrawFace(under, x, y, textureAlpha, int(float(under.textColor.a) * alpha));
    DrawFace(over, x, y, int(float(textureAlpha) * f),
             int(float(int(float(over.textColor.a) * f)) * alpha));
  }
  GetRenderDevice().SetWhite();
}

// ---- ButtonBase ----

ButtonBase::ButtonBase(const std::string& widgetName, const TiXmlElement& element)
    : Widget(widgetName) {
  // Children are read in document order and later ones overwrite earlier ones. A "state" with a
  // normal texture or a "rectangle" sets the size and recentres textX and textY, so a
  // "textPosition" takes effect only after them.
  for (const TiXmlElement* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const std::string tag = child->ValueStr();
    if (tag == "position") {
      const Point p = ReadPoint(child);
      SetPositionFromTop(p.x, p.y);
    } else if (tag == "font") {
      ReadFloatAttribute(child, "scale", fontScale);
      ReadStringAttribute(child, "normal", normalFont);
      ReadStringAttribute(child, "active", activeFont);
      ReadStringAttribute(child, "pressed", pressedFont);
      ReadStringAttribute(child, "deactive", deactiveFont);
    } else if (tag == "text") {
      const std::string value = ElementText(*child);
      if (!value.empty()) SetText(value);
    } else if (tag == "textPosition") {
      if (const TiXmlElement* at = child->FirstChildElement()) {
        ReadIntAttribute(at, "x", textX);
        ReadIntAttribute(at, "y", textY);
      }
    } else if (tag == "state") {
      struct Slot {
        const char* attribute;
        GuiTexture& holder;
        Texture2D*& texture;
      };
      Slot slots[] = {{"normal", normalHolder_, normalTexture},
                      {"active", activeHolder_, activeTexture},
                      {"pressed", pressedHolder_, pressedTexture},
                      {"deactive", deactiveHolder_, deactiveTexture}};
      for (Slot& slot : slots) {
        const char* textureName = child->Attribute(slot.attribute);
        if (!textureName) continue;
        slot.holder = GetGuiTexture(textureName, true);
        slot.texture = slot.holder.texture;
      }
      if (child->Attribute("normal") && normalTexture) {
        // The hit rectangle takes x and y as set so far, with the normal image's size.
        hitRect = IntRect(x, y, normalTexture->imageWidth, normalTexture->imageHeight);
        width = hitRect.width;
        height = hitRect.height;
        textX = hitRect.width / 2;
        textY = hitRect.height / 2;
      }
    } else if (tag == "rectangle") {
      int w = 0, h = 0;
      ReadIntAttribute(child, "width", w);
      ReadIntAttribute(child, "height", h);
      hitRect.width = width = w;
      hitRect.height = height = h;
      textX = w / 2;
      textY = h / 2;
    } else if (tag == "orient") {
      int angle = 0;
      ReadIntAttribute(child, "angle", angle);
      if (angle == 90) orient = 1;
      else if (angle == 180) orient = 2;
      else if (angle == 270) orient = 3;
    }
  }
  // At 90 and 270 degrees the hit rectangle's sides swap; any angle other than 90, 180 or 270
  // leaves orient as it was.
  if (orient == 1 || orient == 3) std::swap(hitRect.width, hitRect.height);
  SetRect(hitRect);
  freeze = true;
}

void ButtonBase::AcceptActive(const Message& message) {
  if (!message.is("Active")) return;
  // A positive parameter enables the button, and zero or less disables it. On enabling, the mouse
  // y is flipped against the 600-pixel screen (a mouse y of 100 becomes 500) and fed to MouseMove,
  // so the look matches the cursor at once.
  enabled = message.getIntegerParam() > 0;
  if (enabled) MouseMove(Point(Mouse().x, kScreenHeight - Mouse().y));
}

void ButtonBase::PostClick(const char* data) const {
  Core::GetMessageManager().putMessage(Message(name, data));
}

// ---- Button ----

Button::Button(const std::string& widgetName, const TiXmlElement& element)
    : ButtonBase(widgetName, element) {
  // A button without a caption fades textures only; one with a caption fades whole faces, starting
  // with the normal font at scale 1.
  if (text.empty())
    fader = std::make_unique<FaceFader>(normalTexture);
  else
    fader = std::make_unique<FaceFader>(
        ButtonFace(normalTexture, textX, textY, text, normalFont, 1.0f));
  // The button is still built without its normal texture; OnPicture then never hits.
  if (!normalTexture) ShowError(W("Кнопка без картинки normal: ") + name);
}

Button::~Button() = default;

bool Button::OnPicture(const Point& p) const {
  const Texture2D* face = fader->current.texture;
  if (!face) return false;
  // The test uses the face currently shown, not one fading in, with the point taken relative to
  // the hit rectangle's corner.
  return !face->IsTransparentAt(p.x - hitRect.x, p.y - hitRect.y);
}

void Button::Show(Texture2D* texture, const std::string& font, float scale) {
  // A state that has no texture keeps whatever face is already shown or queued.
  if (!texture) return;
  if (text.empty())
    fader->ShowTexture(texture);
  else
    fader->ShowFace(ButtonFace(texture, textX, textY, text, font, scale));
}

bool Button::MouseDown(const Point& p) {
  // When the mouse button reads 1, or the widget has no look, the press is not taken.
  if (Mouse().button == 1 || !HasLook()) return false;
  if (enabled && !pressed && InsideInclusive(hitRect, p) && OnPicture(p)) {
    PostClick("down");
    PlayControlSound("ButtonClick");
    Show(pressedTexture, pressedFont, 0.97f);
  }
  const bool took = Widget::MouseDown(p);
  // A disabled button that still takes the press resets the cursor to normal.
  if (!enabled && took) SetCursorNormal();
  return took;
}

void Button::MouseUp(const Point& p) {
  // "press" is posted only when the release comes while the widget still counts as both hovered
  // and pressed.
  if (enabled && hovered && pressed) {
    PostClick("press");
    Show(normalTexture, activeFont, 1.0f);
  }
  Widget::MouseUp(p);
}

void Button::MouseMove(const Point& p) {
  DragTo(p);
  const bool hit = HasLook() && HitTest(p) && OnPicture(p);
  // The hover sound plays only on entering, and not while the button is held.
  if (hit && !hovered && !pressed) PlayControlSound("ButtonOnMouse");
  HoverAndFollow(p, hit);
  // The disabled check comes first, so a disabled button shows its deactive face even under the
  // cursor.
  if (!enabled) {
    if (hovered) SetCursorNormal();
    Show(deactiveTexture, deactiveFont, 1.0f);
  } else if (hovered && pressed) {
    Show(pressedTexture, pressedFont, 0.97f);
  } else if (hovered) {
    Show(activeTexture, activeFont, 1.0f);
  } else {
    Show(normalTexture, normalFont, 1.0f);
  }
}

void Button::Draw() {
  if (!HasLook()) return;
  // The widget colour's alpha is handed to the fader on every draw, so fading the widget fades
  // both of its faces.
  fader->alpha = float(color.a) / 255.0f;
  fader->Draw(x, y);
  GetRenderDevice().SetWhite();
}

// ---- OldButton ----

OldButton::OldButton(const std::string& widgetName, const TiXmlElement& element)
    : ButtonBase(widgetName, element) {}

bool OldButton::MouseDown(const Point& p) {
  if (Mouse().button == 1) return false;
  if (enabled && !pressed && InsideInclusive(hitRect, p)) PostClick("down");
  const bool took = Widget::MouseDown(p);
  if (!enabled && took) SetCursorNormal();
  return took;
}

void OldButton::MouseUp(const Point& p) {
  if (enabled && hovered && pressed) PostClick("press");
  Widget::MouseUp(p);
}

void OldButton::MouseMove(const Point& p) {
  Widget::MouseMove(p);
  if (!enabled && hovered) SetCursorNormal();
}

void OldButton::Draw() {
  RenderDevice& device = GetRenderDevice();
  device.SetColor(color);
  Texture2D* picture = normalTexture;
  const std::string* font = &normalFont;
  // The choice of texture follows the same order as Button::MouseMove: disabled, then held under
  // the cursor, then hovered. A missing texture draws no picture.
  if (!enabled) picture = deactiveTexture, font = &deactiveFont;
  else if (hovered && pressed) picture = pressedTexture, font = &pressedFont;
  else if (hovered) picture = activeTexture, font = &activeFont;
  if (picture) {
    picture->Bind();
    DrawTextureOriented(*picture, Point(x, y), orient);
  }
  if (!text.empty()) {
    device.BindFont(*font);
    // A held caption moves one pixel right and one pixel toward smaller y.
    const int shift = (enabled && hovered && pressed) ? 1 : 0;
    device.DrawString(x + textX + shift, y + textY - shift, text, fontScale, 2, true);
  }
  device.SetWhite();
}

void DrawTextureOriented(const Texture2D& texture, const Point& p, int kind) {
  const int tw = texture.paddedWidth, th = texture.paddedHeight;
  const int iw = texture.imageWidth, ih = texture.imageHeight;
  int px = p.x, py = p.y;
  // Each kind moves the origin by the difference between image and padded size. For an image 100
  // wide in a texture 128 wide, kind 1 moves y by -28. Kind 0 or any other value draws at p.
  if (kind == 1) py += iw - tw;
  else if (kind == 2) px += iw - tw;
  else if (kind == 3) px += ih - th;
  GetRenderDevice().DrawTextureOriented(IntRect(px, py, tw, th), kind);
}

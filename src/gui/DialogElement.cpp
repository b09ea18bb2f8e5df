/*
 * Keeps a dialog's elements in insertion order, hands every move, release, update and draw to
 * each, and offers a press to them one by one until one accepts. The texture button tracks hover
 * and press from the points it receives, cross-fades its look through a FaceFader and records in
 * each Draw the rectangle that later hit tests use.
 */
#include "gui/DialogElement.h"

#include "gui/Button.h"
#include "gui/ControlSounds.h"
#include "gui/Widget.h"
#include "kernel/CustomCursor.h"
#include "kernel/Input.h"
#include "kernel/MessageManager.h"
#include "render/Texture.h"

// ---- DialogElementList ----

void DialogElementList::Update(float dt) {
  for (auto& element : elements_) element->Update(dt);
}

void DialogElementList::MouseMove(const Point& p) {
  for (auto& element : elements_) element->MouseMove(p);
}

void DialogElementList::MouseUp(const Point& p) {
  for (auto& element : elements_) element->MouseUp(p);
}

bool DialogElementList::MouseDown(const Point& p) {
  for (auto& element : elements_) {
    if (element->MouseDown(p)) return true;
  }
  return false;
}

void DialogElementList::Draw(const Point& offset, float scale) {
  for (auto& element : elements_) element->Draw(offset, scale);
}

DialogElement* DialogElementList::Add(std::unique_ptr<DialogElement> element) {
  if (!element) return nullptr;
  elements_.push_back(std::move(element));
  return elements_.back().get();
}

void DialogElementList::SetAlpha(float alpha) {
  // Buttons copy this onto their fader only when next drawn.
  for (auto& element : elements_) element->alpha = alpha;
}

// ---- TextureButtonElement ----

namespace {
constexpr int kRightButton = 1;

void Post(const std::string& name, const char* data) {
  Core::GetMessageManager().putMessage(Message(name, data));
}

void UseLinearFilter(Texture2D* texture) {
  if (texture) texture->linearFilter = 1;
}
}  // namespace

TextureButtonElement::TextureButtonElement(const std::string& elementName, Widget* ownerWidget,
                                           int px, int py, Texture2D* normal,
                                           Texture2D* active, Texture2D* pressed)
    : DialogElement(elementName, ownerWidget, px, py),
      fader(std::make_unique<FaceFader>(normal)),
      normalTexture(normal),
      activeTexture(active),
      pressedTexture(pressed) {
  UseLinearFilter(normal);
  UseLinearFilter(active);
  UseLinearFilter(pressed);
}

std::unique_ptr<TextureButtonElement> TextureButtonElement::FromPrefix(
    const std::string& elementName, Widget* ownerWidget, int px, int py,
    const std::string& prefix) {
  GuiTexture normal = GetGuiTexture("#" + prefix + "Normal", true);
  GuiTexture active = GetGuiTexture("#" + prefix + "Active", true);
  GuiTexture pressed = GetGuiTexture("#" + prefix + "Pressed", true);
  auto element = std::make_unique<TextureButtonElement>(
      elementName, ownerWidget, px, py, normal.texture, active.texture, pressed.texture);
  // Moving the holders in after construction keeps the three textures alive as long as the
  // element.
  element->holders_[0] = std::move(normal);
  element->holders_[1] = std::move(active);
  element->holders_[2] = std::move(pressed);
  return element;
}

TextureButtonElement::~TextureButtonElement() = default;

void TextureButtonElement::ShowLook(Texture2D* texture, float textScale) {
  // Without a caption only the texture is queued; with one a whole face is built, and the scale of
  // 0.97 given on a press shrinks the caption.
  if (!hasCaption) {
    fader->ShowTexture(texture);
    return;
  }
  fader->ShowFace(ButtonFace(texture, captionX, captionY, captionText, captionFont, textScale));
}

bool TextureButtonElement::Inside(const Point& p) const {
  if (!(hitRect.x <= p.x && p.x < hitRect.x + hitRect.width && hitRect.y <= p.y &&
        p.y < hitRect.y + hitRect.height))
    return false;
  // Inside the rectangle a point still misses on a transparent pixel of the current face, measured
  // from the rectangle's lower-left corner; with no face texture the rectangle alone decides.
  const Texture2D* face = fader->current.texture;
  return !(face && face->IsTransparentAt(p.x - hitRect.x, p.y - hitRect.y));
}

void TextureButtonElement::MouseMove(const Point& p) {
  if (!visible) return;
  if (Inside(p)) {
    // The hover sound plays only on entering while no press is held.
    if (!hovered && !pressed) PlayControlSound("ButtonOnMouse");
    hovered = true;
    if (CustomCursor* cursor = GetGuiCursor()) cursor->SetActive();
    ShowLook(pressed ? pressedTexture : activeTexture, 1.0f);
  } else {
    // Leaving keeps pressed set, so coming back shows the pressed look again.
    hovered = false;
    ShowLook(normalTexture, 1.0f);
  }
}

bool TextureButtonElement::MouseDown(const Point& /*p*/) {
  // The hover state of the last move decides, not the point.
  if (!visible || Mouse().button == kRightButton || !hovered) return false;
  PlayControlSound("ButtonClick");
  pressed = true;
  Post(name, "down");
  ShowLook(pressedTexture, 0.97f);
  return true;
}

void TextureButtonElement::MouseUp(const Point& /*p*/) {
  if (!visible) return;
  // A release away from the button posts nothing, yet pressed is cleared and the active look
  // queued either way.
  if (hovered && pressed) {
    Post(name, "press");
    Post(name, "up");
  }
  ShowLook(activeTexture, 1.0f);
  pressed = false;
}

void TextureButtonElement::Update(float dt) { fader->Update(dt); }

void TextureButtonElement::Draw(const Point& offset, float scale) {
  if (!visible) {
    // A zero rectangle makes Inside fail, so a hidden button cannot be hovered.
    hitRect = IntRect(0, 0, 0, 0);
    return;
  }
  const int w = normalTexture ? normalTexture->imageWidth : 0;
  const int h = normalTexture ? normalTexture->imageHeight : 0;
  fader->alpha = alpha;
  // For centre (0, -30) and a 200 by 40 picture the face goes to (-100, -50), and at offset 0 and
  // scale 1 so does the hit rectangle.
  fader->Draw(x - w / 2, y - h / 2);
  hitRect = IntRect(offset.x + static_cast<int>(scale * static_cast<float>(x - w / 2)),
                    offset.y + static_cast<int>(scale * static_cast<float>(y - h / 2)),
                    static_cast<int>(scale * static_cast<float>(w)),
                    static_cast<int>(scale * static_cast<float>(h)));
}

void TextureButtonElement::SetCaption(const ElementCaption& caption) {
  const int w = normalTexture ? normalTexture->imageWidth : 0;
  const int h = normalTexture ? normalTexture->imageHeight : 0;
  // Centre offsets become offsets from the lower-left corner: caption x 0 on a 200-pixel picture
  // gives 100.
  captionX = caption.x + w / 2;
  captionY = caption.y + h / 2;
  captionText = caption.text;
  captionFont = caption.font;
  hasCaption = true;
  // A fresh fader replaces the old one, dropping any fade under way and showing the normal face
  // with the caption.
  fader = std::make_unique<FaceFader>(
      ButtonFace(normalTexture, captionX, captionY, captionText, captionFont, 1.0f));
}

void TextureButtonElement::SetTextures(Texture2D* normal, Texture2D* active,
                                       Texture2D* pressed) {
  // Only the pointers change; neither the fader nor the holders are touched.
  normalTexture = normal;
  activeTexture = active;
  pressedTexture = pressed;
}

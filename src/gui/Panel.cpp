/*
 * Builds a draggable picture widget from its XML element and tests clicks against that picture.
 * The constructor reads the children in document order. An "input_mask" read before "texture" sets
 * hitImage first, so the texture is built at once with the mask merged in. Otherwise the texture
 * is fetched to be decoded later. LoadTexture sizes the widget and hitRect from the picture, and
 * PanelHit, used by MouseDown and MouseMove, adds the texture's transparency to the rectangle
 * test.
 */
#include "gui/Panel.h"

#include <cstring>

#include "gui/WidgetReading.h"
#include "render/ImageFiles.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

Panel::Panel(const std::string& widgetName, const TiXmlElement& element) : Widget(widgetName) {
  hoverCursor = false;
  ReadBoolAttribute(&element, "freeze", freeze);
  ReadBoolAttribute(&element, "static", isStatic);
  for (const TiXmlElement* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const std::string tag = child->ValueStr();
    if (tag == "position") {
      const Point p = ReadPoint(child);
      SetPositionFromTop(p.x, p.y);
    } else if (tag == "texture") {
      if (const char* textureName = child->Attribute("name")) LoadTexture(textureName);
    } else if (tag == "input_mask") {
      const TiXmlElement* maskTexture = child->FirstChildElement("texture");
      const char* fileName = maskTexture ? maskTexture->Attribute("name") : nullptr;
      if (fileName) LoadInputMask(fileName);
    }
  }
}

// hitImage points at this panel's own mask_, which is destroyed with it.
Panel::~Panel() { hitImage = nullptr; }

void Panel::LoadTexture(const std::string& textureName) {
  // Names starting with '#' come from the shared GUI textures.
  if (!textureName.empty() && textureName[0] == '#') {
    textureHolder_ = GetGuiTexture(textureName, true);
    texture = textureHolder_.texture;
  } else if (!hitImage) {
    // Without a mask to merge, the picture is decoded when the panel is first drawn: a
    // layer's backgrounds take no memory before their screen shows.
    textureHolder_.owned = GetResourceManager().GetResourceOnFirstUse(textureName, false).release();
    texture = textureHolder_.owned.get();
    textureHolder_.texture = texture;
  } else {
    textureHolder_.owned = std::make_unique<Texture2D>(textureName, false, 1);
    texture = textureHolder_.owned.get();
    textureHolder_.texture = texture;
    ImageInfo& picture = texture->image;
    // The merge runs only for a four-byte picture whose size equals the padded mask's; otherwise
    // the texture is uploaded unmerged.
    if (hitImage && picture.IsLoaded() && picture.bytesPerPixel == 4 &&
        mask_.width == picture.width && mask_.height == picture.height) {
      // The picture sits in the scratch buffer until it is uploaded.
      picture.pixels = ImageScratch().Data();
      picture.ownsPixels = false;
      MergeAlphaChannel(picture, mask_);
      picture.pixels = nullptr;
    }
    texture->Upload(true);
  }
  if (!texture) return;
  // The widget takes the picture's image size, for example 300 x 200, for both drawing and
  // hitting.
  hitRect = IntRect(x, y, texture->imageWidth, texture->imageHeight);
  width = texture->imageWidth;
  height = texture->imageHeight;
}

void Panel::LoadInputMask(const std::string& fileName) {
  ImageInfo picture;
  if (!LoadImageFile(picture, fileName)) return;
  // Padding comes before the size is taken, so mask_ keeps the padded width and height that
  // LoadTexture compares.
  PadImageToPowerOfTwo(picture);
  const size_t count = size_t(picture.width) * picture.height;
  const size_t stride = size_t(picture.bytesPerPixel);
  // The decoded pixels are read from the scratch buffer. For example, a 64 x 32 four-byte picture
  // gives count 2048 and needs 8192 scratch bytes, or no mask is made.
  if (stride == 0 || count * stride > ImageScratch().Size()) return;
  const uint8_t* source = ImageScratch().Data();
  mask_.FreePixels();
  mask_.pixels = new uint8_t[count];
  mask_.ownsPixels = true;
  // Keeps the first byte of each pixel: with stride 4, mask byte k is source byte 4k.
  for (size_t k = 0; k < count; ++k) mask_.pixels[k] = source[k * stride];
  mask_.width = picture.width;
  mask_.height = picture.height;
  mask_.bytesPerPixel = 1;
  hitImage = &mask_;
}

bool Panel::PanelHit(const Point& p) const {
  if (!HitTest(p)) return false;
  // Coordinates are taken relative to hitRect's corner; without a texture the rectangle alone
  // decides.
  return !texture || !texture->IsTransparentAt(p.x - hitRect.x, p.y - hitRect.y);
}

void Panel::MouseMove(const Point& p) {
  DragTo(p);
  HoverAndFollow(p, PanelHit(p));
}

void Panel::Draw() {
  RenderDevice& device = GetRenderDevice();
  // The colour is set even when nothing is drawn, and white is restored afterwards.
  device.SetColor(color);
  if (visible && texture) {
    texture->Bind();
    texture->DrawAt(Point(x, y));
  }
  device.SetWhite();
}

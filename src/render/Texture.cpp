/*
 * Loads pictures into the shared image scratch buffer, uploads them to the render device, and
 * keeps optional CPU pixel copies and one-bit hit masks. A texture goes through LoadPixels (decode
 * into scratch, describe in image), then Upload, then KeepPixelCopy if wanted. Texture2D::Load
 * also pads to the texture size and builds the hit mask while the scratch still holds its picture.
 * UploadOnDemand makes a non-resident texture resident again, through its manager's group or alone
 * from a kept copy or its file, using the virtual LoadFromSource. The element factories create
 * textures that know only their path until loaded.
 */
#include "render/Texture.h"

#include <tinyxml.h>

#include <cstring>

#include "kernel/FrameLog.h"
#include "render/ImageFiles.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"

// ---- Texture ----

Texture::~Texture() {
  // Only a resident texture (non-zero deviceTexture) asks the device to release it.
  if (deviceTexture != 0) GetRenderDevice().ReleaseTexture(*this);
  image.FreePixels();
}

bool Texture::LoadPixels(const std::string& fileName, bool padsNext) {
  // The path is remembered even when decoding fails, so LoadPixelCopy and UploadAlone can try the
  // file again later.
  sourcePath = fileName;
  if (LoadImageFile(image, fileName, padsNext)) return true;
  // A failed load is marked unloaded so the IsLoaded checks in KeepPixelCopy and BuildHitMask skip
  // it.
  image.MarkUnloaded();
  return false;
}

bool Texture::Upload(bool freePixels) {
  bool uploaded = GetRenderDevice().UploadTexture(*this);
  // Only a copy the image owns is freed, and the upload result is returned either way.
  if (freePixels && image.ownsPixels) image.FreePixels();
  return uploaded;
}

void Texture::KeepPixelCopy() {
  if (!image.IsLoaded()) return;
  // For example, a 256×128 picture at 4 bytes per pixel needs 131072 bytes. A picture larger than
  // the scratch buffer is not held there whole, so no copy is made.
  size_t bytes = size_t(image.width) * image.height * image.bytesPerPixel;
  if (bytes > ImageScratch().Size()) return;
  // Any earlier copy is freed before the new allocation, so repeated calls do not pile up copies.
  image.FreePixels();
  image.pixels = new uint8_t[bytes];
  std::memcpy(image.pixels, ImageScratch().Data(), bytes);
  image.ownsPixels = true;
}

bool Texture::LoadPixelCopy() {
  // An owned copy that already exists answers at once, without reading the file.
  if (image.ownsPixels && image.pixels) return true;
  if (sourcePath.empty() || !LoadPixels(sourcePath)) return false;
  KeepPixelCopy();
  // KeepPixelCopy can still decline (picture larger than the scratch), so the result is checked
  // again rather than assumed.
  return image.ownsPixels && image.pixels;
}

void Texture::Release() { GetRenderDevice().ReleaseTexture(*this); }

void Texture::Bind() { GetRenderDevice().BindTexture(*this); }

void Texture::BindAlpha() { GetRenderDevice().BindTextureAlpha(*this); }

bool Texture::UploadOnDemand() {
  if (IsUploaded()) return true;
  if (uploadFailed) return false;
  // The group is asked only when the texture belongs to a manager and names a group.
  if (resources && !group.empty()) resources->UploadOnBind(id, group);
  // The group may hold it as loaded while it was released by itself: it comes back alone.
  if (!IsUploaded()) UploadAlone();
  // A failure is latched here; the check above then answers false at once on later calls.
  uploadFailed = !IsUploaded();
  return !uploadFailed;
}

bool Texture::UploadAlone() {
  // The label names the texture by id, or by its file when it has no id.
  FrameLog::Scope noted([&] { return "on demand alone " + (id.empty() ? sourcePath : id); });
  // A held pixel copy is uploaded directly, without the file or the scratch buffer.
  if (image.pixels && image.IsLoaded())
    return GetRenderDevice().UploadTextureFrom(*this, image.pixels);
  // Without a file, or before the device exists, nothing can be reloaded. Otherwise the virtual
  // LoadFromSource lets a Texture2D reload with padding and mask, and Upload(true) then drops an
  // owned copy.
  if (sourcePath.empty() || !GetRenderDevice().IsCreated()) return false;
  return LoadFromSource() && Upload(true);
}

Texture* CreateTextureFromElement(const TiXmlElement* element) {
  if (!element || !element->Attribute("path")) return nullptr;
  Texture* texture = new Texture();
  texture->sourcePath = element->Attribute("path");
  const char* filter = element->Attribute("filter");
  // Any value other than exactly "NEAREST" selects linear filtering; a missing attribute selects
  // point sampling.
  texture->linearFilter = (filter && std::strcmp(filter, "NEAREST") != 0) ? 1 : 0;
  return texture;
}

// ---- Texture2D ----

Texture2D::Texture2D(const std::string& fileName, bool withHitMask, int limit)
    : alphaLimit(limit) {
  // Set before Load, because Load builds the mask only when this is set.
  hasHitMask = withHitMask;
  Load(fileName);
}

Texture2D::~Texture2D() = default;

bool Texture2D::Load(const std::string& fileName) {
  // The old mask is cleared first, and the sizes zeroed on failure, so a failed load leaves
  // nothing from an earlier picture.
  hitMask.clear();
  if (!LoadPixels(fileName, true)) {
    imageWidth = imageHeight = paddedWidth = paddedHeight = 0;
    maskRowBytes = maskRows = 0;
    return false;
  }
  // The image sizes are read before padding; the padded sizes after it.
  imageWidth = image.width;
  imageHeight = image.height;
  PadImageToPowerOfTwo(image);
  paddedWidth = image.width;
  paddedHeight = image.height;
  image.hasAlpha = true;  // every 2D texture is uploaded with an alpha channel
  if (hasHitMask) BuildHitMask();
  return true;
}

bool Texture2D::ReadInfo(const std::string& fileName) {
  sourcePath = fileName;
  if (!ReadImageInfo(image, fileName)) return false;
  imageWidth = image.width;
  imageHeight = image.height;
  // Only the header is read, so the sizes are derived: a 100×60 picture reports padded 128×64 with
  // no pixels decoded.
  paddedWidth = NextPowerOfTwo(imageWidth);
  paddedHeight = NextPowerOfTwo(imageHeight);
  return true;
}

void Texture2D::BuildHitMask() {
  if (!hasHitMask) return;
  // Rows round up to whole bytes: a width of 20 gives 3 bytes, with bits 0..19 used.
  maskRowBytes = (imageWidth + 7) / 8;
  maskRows = imageHeight;
  // The mask starts all clear. If the scratch cannot be read, it stays clear but non-empty, so
  // HitTest answers false everywhere rather than "no mask".
  hitMask.assign(size_t(maskRowBytes) * maskRows, 0);
  if (!image.IsLoaded() || size_t(paddedWidth) * paddedHeight * 4 > ImageScratch().Size()) return;
  const uint8_t* pixels = ImageScratch().Data();
  for (int y = 0; y < imageHeight; ++y) {
    // Scratch rows are paddedWidth pixels of 4 bytes each. Only the first imageWidth pixels of a
    // row are tested, and byte 3 is the one compared.
    const uint8_t* row = pixels + size_t(y) * paddedWidth * 4;
    uint8_t* maskRow = &hitMask[size_t(y) * maskRowBytes];
    // For example, x = 10 sets bit 2 of byte 1.
    for (int x = 0; x < imageWidth; ++x)
      if (row[x * 4 + 3] >= alphaLimit) maskRow[x / 8] |= uint8_t(1u << (x % 8));
  }
}

std::unique_ptr<Texture2D> Texture2D::HitMaskAt(int limit) const {
  auto mask = std::make_unique<Texture2D>();
  mask->imageWidth = imageWidth;
  mask->imageHeight = imageHeight;
  mask->paddedWidth = paddedWidth;
  mask->paddedHeight = paddedHeight;
  // Only the limit differs from this texture, so the mask's bits answer the same pixels at the new
  // threshold.
  mask->alphaLimit = limit;
  mask->hasHitMask = true;
  // The picture in the scratch buffer is this texture's; the mask never holds one.
  mask->image.width = image.width;
  mask->image.height = image.height;
  mask->image.bytesPerPixel = image.bytesPerPixel;
  mask->BuildHitMask();
  mask->image.MarkUnloaded();
  return mask;
}

void Texture2D::FreeHitMask() {
  if (!hasHitMask) return;
  // shrink_to_fit gives back the memory. Afterwards HitTest and IsTransparentAt both answer false
  // everywhere.
  hitMask.clear();
  hitMask.shrink_to_fit();
}

void Texture2D::CollectOpaquePixels() {
  // Cleared first, so a call that finds neither mask nor readable scratch leaves an empty list
  // rather than a stale one.
  opaquePixels.clear();
  // The mask holds the same test at the same limit and outlives the scratch buffer, which
  // the next picture loaded overwrites.
  if (!hitMask.empty()) {
    // The x-outer loop orders the list by x, then y. Packing x = 5, y = 3 gives 0x00030005.
    for (int x = 0; x < imageWidth; ++x)
      for (int y = 0; y < imageHeight; ++y)
        if (MaskBit(x, y)) opaquePixels.push_back(uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF));
    return;
  }
  // Same guard as BuildHitMask: the padded picture must be loaded and fit in the scratch buffer.
  if (!image.IsLoaded() || size_t(paddedWidth) * paddedHeight * 4 > ImageScratch().Size()) return;
  const uint8_t* pixels = ImageScratch().Data();
  for (int x = 0; x < imageWidth; ++x)
    for (int y = 0; y < imageHeight; ++y)
      if (pixels[(size_t(y) * paddedWidth + x) * 4 + 3] >= alphaLimit)
        opaquePixels.push_back(uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF));
}

bool Texture2D::MaskBit(int x, int y) const {
  size_t index = size_t(y) * maskRowBytes + x / 8;
  // A bit past the end of the mask counts as clear.
  if (index >= hitMask.size()) return false;
  return (hitMask[index] >> (x % 8)) & 1;
}

bool Texture2D::IsTransparentAt(int x, int y) const {
  if (hitMask.empty()) return false;
  // Without a mask nothing is transparent, yet any point outside the picture is; HitTest answers
  // false in both cases.
  if (x < 0 || y < 0 || x >= imageWidth || y >= imageHeight) return true;
  return !MaskBit(x, y);
}

bool Texture2D::HitTest(int x, int y) const {
  if (hitMask.empty()) return false;
  if (x < 0 || y < 0 || x >= imageWidth || y >= imageHeight) return false;
  return MaskBit(x, y);
}

void Texture2D::DrawAt(const Point& p) const {
  // The size drawn is the padded one, so any padding is drawn too.
  GetRenderDevice().DrawRect(p.x, p.y, paddedWidth, paddedHeight);
}

Texture2D* CreateTexture2DFromElement(const TiXmlElement* element) {
  if (!element || !element->Attribute("path")) return nullptr;
  Texture2D* texture = new Texture2D();
  // Only the sizes are read here; the pixels and any mask come with a later Load.
  texture->ReadInfo(element->Attribute("path"));
  const char* mask = element->Attribute("biteMask");
  // Only the exact text "true" turns the mask on.
  texture->hasHitMask = mask && std::strcmp(mask, "true") == 0;
  // Stays at 1 unless the attribute parses as an integer; a limit of 1 makes every non-zero alpha
  // a hit.
  int limit = 1;
  if (element->QueryIntAttribute("alphaLimit", &limit) == TIXML_SUCCESS)
    texture->alphaLimit = limit;
  return texture;
}

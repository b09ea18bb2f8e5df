#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Handle.h"
#include "kernel/Point.h"
#include "render/ImageInfo.h"
#include "render/RenderTypes.h"

class TiXmlElement;
class ResourceManager;

// A picture that can be made resident on the render device. Loading leaves the decoded
// picture in the image scratch buffer; upload it (and build its hit mask) before loading
// another picture.
class Texture {
 public:
  Texture() = default;
  // Releases the device texture and a pixel copy still held.
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Decodes the picture into the image scratch buffer and describes it in image. False (and
  // the texture unloaded) when the picture cannot be read. padsNext: the caller pads it to
  // powers of two next (a picture decoded ahead may come padded already).
  bool LoadPixels(const std::string& fileName, bool padsNext = false);
  // Uploads the picture last loaded; frees an owned pixel copy when asked.
  bool Upload(bool freePixels);
  // Keeps a copy of the loaded picture for later use.
  void KeepPixelCopy();
  // The kept pixel copy, decoded from sourcePath first when there is none yet; false when
  // the picture cannot be read.
  bool LoadPixelCopy();
  void Release();
  // Both upload a texture that is not resident first (UploadOnDemand).
  void Bind();
  void BindAlpha();
  bool IsUploaded() const { return deviceTexture != 0; }

  // Makes a texture that is not resident resident: the whole resource group of its manager
  // when it has one, else (or when the group did not bring it back) the texture alone, from
  // its kept pixel copy or its picture file. Answers whether it is resident. A failure is
  // remembered: later calls answer false at once, so a missing picture is not read again
  // every frame, until an upload succeeds.
  bool UploadOnDemand();

  std::string id;
  std::string group;
  std::string sourcePath;  // the picture file it is loaded from; empty when none
  // The manager whose lists hold this texture (it outlives the texture); null otherwise.
  ResourceManager* resources = nullptr;
  TextureHandle deviceTexture = 0;
  int linearFilter = 0;  // non-zero: linear filtering, else point sampling
  int clampAddress = 0;  // exactly 1: clamp addressing, else wrap
  int modulate = 1;      // texture x vertex colour; 0: texture + vertex colour
  ImageInfo image;
  bool uploadFailed = false;  // an upload on demand failed (and was reported)
  // Its pixels are read on the CPU too (a font that prints into page pictures): they are
  // kept once decoded (LoadPixelCopy).
  bool keepsPixelCopy = false;

 protected:
  // Loads the picture from sourcePath as the kind of texture this is.
  virtual bool LoadFromSource() { return LoadPixels(sourcePath); }

 private:
  bool UploadAlone();
};

// A 2D picture with its own size beside the power-of-two texture size, and an optional
// one-bit hit mask: row y is the picture's row y from the bottom, pixel x is bit x % 8 of
// byte x / 8, a set bit means alpha >= alphaLimit.
class Texture2D : public Texture {
 public:
  Texture2D() = default;
  // Loads the picture (the caller uploads it).
  Texture2D(const std::string& fileName, bool withHitMask, int alphaLimit);
  ~Texture2D() override;

  bool Load(const std::string& fileName);
  // Reads only the picture's size.
  bool ReadInfo(const std::string& fileName);
  // Reads the padded picture in the image scratch buffer: call right after Load.
  void BuildHitMask();
  // A texture that is never drawn, with this picture's sizes and its hit mask at another
  // alpha limit, for whoever draws this texture but tests hits at that limit. Reads the
  // scratch buffer: call right after Load.
  std::unique_ptr<Texture2D> HitMaskAt(int limit) const;
  void FreeHitMask();
  // From the hit mask when there is one (any time); without, from the scratch buffer, so
  // right after Load.
  void CollectOpaquePixels();

  // Without a mask: false. Outside the picture: true.
  bool IsTransparentAt(int x, int y) const;
  // Outside the picture or without a mask: false.
  bool HitTest(int x, int y) const;
  IntRect GetImageRect() const { return IntRect(0, 0, imageWidth, imageHeight); }
  // The whole padded texture at 1:1 with its lower-left corner at p, with whatever texture is
  // bound.
  void DrawAt(const Point& p) const;
  // For whoever draws a texture it does not own: none once the texture is destroyed.
  Handle<Texture2D> GetHandle() { return handle_.Of(this); }

  int paddedWidth = 0, paddedHeight = 0;
  int imageWidth = 0, imageHeight = 0;
  int alphaLimit = 1;
  bool hasHitMask = false;
  std::vector<uint8_t> hitMask;  // empty when there is none
  int maskRowBytes = 0, maskRows = 0;
  std::vector<uint32_t> opaquePixels;  // y << 16 | x

 private:
  bool LoadFromSource() override { return Load(sourcePath); }
  bool MaskBit(int x, int y) const;

  HandleSlot<Texture2D> handle_;
};

// Resource-list entries. Both answer nullptr when "path" is missing.
Texture* CreateTextureFromElement(const TiXmlElement* element);
Texture2D* CreateTexture2DFromElement(const TiXmlElement* element);

#pragma once
#include <cstdint>

// A picture in memory: its size, bytes per pixel and, when a copy was kept, its pixels
// (BGRA, rows from the bottom). A record that owns its copy frees it.
struct ImageInfo {
  bool ownsPixels = false;
  bool hasAlpha = false;
  uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  int bytesPerPixel = 0;
  int origWidth = 0, origHeight = 0;

  ImageInfo() = default;
  ~ImageInfo() { FreePixels(); }
  ImageInfo(const ImageInfo&) = delete;
  ImageInfo& operator=(const ImageInfo&) = delete;

  // Frees an owned copy; a borrowed one is only forgotten.
  void FreePixels() {
    if (ownsPixels) delete[] pixels;
    pixels = nullptr;
    ownsPixels = false;
  }
  // Not loaded: nothing to upload or draw.
  void MarkUnloaded() { width = height = 0; bytesPerPixel = 0; }
  bool IsLoaded() const { return width > 0 && height > 0 && bytesPerPixel > 0; }
};

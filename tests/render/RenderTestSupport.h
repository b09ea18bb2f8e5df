/*
 * Shared fixtures and picture helpers for the render tests. RecordingDevice attaches a fresh
 * recording back end to the program-wide device, creates it windowed, and resets error reports,
 * the world matrix stack, the transform and the colour, since every test shares that device.
 * Picture holds BGRA bytes with row 0 at the bottom. Gradient and Flat fill it, and TgaFile,
 * WritePng and WriteJpeg encode it, flipping rows for formats that store the top row first.
 */
#pragma once
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kernel/ErrorReport.h"
#include "platform/MessageBox.h"
#include "platform/TempFolderTestSupport.h"
#include "render/RecordingRenderBackend.h"
#include "render/RenderDevice.h"

namespace render_test {

// The program's device on a fresh recording back end, created windowed; error boxes start
// empty.
class RecordingDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<RecordingRenderBackend>();
    // The raw pointer is taken before ownership moves to the device; it stays valid until TearDown
    // detaches the back end.
    recorder = backend.get();
    device.SetBackend(std::move(backend));
    ASSERT_TRUE(device.CreateDevice(nullptr, true));
    ResetShownErrorReports();
    Boxes().clear();
    while (device.StackDepth(RenderDevice::kWorld)) device.PopMatrix();
    device.SetMatrixMode(RenderDevice::kWorld);
    device.SetTransform(TransformKind::World, Matrix::Identity());
    device.SetWhite();
  }
  // After this the recorder pointer refers to a destroyed back end.
  void TearDown() override { device.SetBackend(nullptr); }
  static std::vector<Platform::RecordedMessageBoxes::Box>& Boxes() {
    return Platform::DefaultRecordedMessageBoxes().boxes;
  }

  // The single program-wide device, which is why SetUp resets so much of its state.
  RenderDevice& device = GetRenderDevice();
  RecordingRenderBackend* recorder = nullptr;
};

// A picture in memory, BGRA, rows from the bottom.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;
  // Byte offset (y * width + x) * 4; for example, pixel (2, 1) of an 8-wide picture starts at byte
  // 40.
  uint8_t* At(int x, int y) { return &bgra[(size_t(y) * width + x) * 4]; }
};

// A picture whose every pixel differs: b = x * 16, g = y * 16, r = x + y, a = 255 - x.
inline Picture Gradient(int width, int height) {
  Picture p;
  p.width = width, p.height = height;
  p.bgra.resize(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* px = p.At(x, y);
      // The casts wrap, so for example x = 16 gives blue 0.
      px[0] = uint8_t(x * 16), px[1] = uint8_t(y * 16), px[2] = uint8_t(x + y);
      px[3] = uint8_t(255 - x);
    }
  return p;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::string TgaHeader(int type, int width, int height, int depth) {
  std::string h(18, '\0');
  // Type 2 is uncompressed true colour; the zero bytes leave out an ID field and a colour map and
  // leave the origin at the bottom left, which matches Picture's row order.
  h[2] = char(type);
  // Width and height are stored little-endian, low byte first.
  h[12] = char(width & 0xFF), h[13] = char(width >> 8);
  h[14] = char(height & 0xFF), h[15] = char(height >> 8);
  h[16] = char(depth);
  return h;
}

// An uncompressed TGA of the picture (rows bottom-up, as the format stores them).
inline std::string TgaFile(const Picture& p, int depth) {
  std::string out = TgaHeader(2, p.width, p.height, depth);
  for (size_t k = 0; k < p.bgra.size(); k += 4)
    out.append(reinterpret_cast<const char*>(&p.bgra[k]), size_t(depth / 8));
  return out;
}

// Writes a PNG of the picture with the given colour type (grey uses the blue channel, the
// palette holds every distinct colour).
inline void WritePng(const std::string& path, const Picture& p, int colourType) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, p.width, p.height, 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  std::vector<std::vector<uint8_t>> rows(size_t(p.height));
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* src = &p.bgra[size_t(p.height - 1 - y) * p.width * 4];  // top row first
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = src + x * 4;
      if (colourType == PNG_COLOR_TYPE_GRAY) {
        rows[y].push_back(px[0]);
      } else if (colourType == PNG_COLOR_TYPE_PALETTE) {
        // The palette is searched linearly by colour; alpha is not stored in it.
        size_t i = 0;
        while (i < palette.size() &&
               !(palette[i].red == px[2] && palette[i].green == px[1] && palette[i].blue == px[0]))
          ++i;
        if (i == palette.size()) palette.push_back(png_color{px[2], px[1], px[0]});
        rows[y].push_back(uint8_t(i));
      } else {
        // PNG wants RGB(A), so the BGRA bytes are written in reverse order.
        rows[y].push_back(px[2]), rows[y].push_back(px[1]), rows[y].push_back(px[0]);
        if (colourType == PNG_COLOR_TYPE_RGBA) rows[y].push_back(px[3]);
      }
    }
  }
  // The palette has to be set before png_write_info, which writes it into the header.
  if (colourType == PNG_COLOR_TYPE_PALETTE)
    png_set_PLTE(png, info, palette.data(), int(palette.size()));
  png_write_info(png, info);
  for (auto& row : rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// Writes a JPEG; grey pictures take the blue channel. Quality 100 keeps flat colours.
inline void WriteJpeg(const std::string& path, const Picture& p, bool grey) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = p.width;
  info.image_height = p.height;
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row;
  while (info.next_scanline < info.image_height) {
    row.clear();
    // JPEG scanlines count from the top, so scanline 0 reads the picture's last row.
    int y = p.height - 1 - int(info.next_scanline);
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = &p.bgra[(size_t(y) * p.width + x) * 4];
      if (grey) row.push_back(px[0]);
      else row.push_back(px[2]), row.push_back(px[1]), row.push_back(px[0]);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(f);
}

// A flat picture of one colour.
inline Picture Flat(int width, int height, uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255) {
  Picture p;
  p.width = width, p.height = height;
  // Each pixel appends its four bytes in B, G, R, A order.
  for (int k = 0; k < width * height; ++k) p.bgra.insert(p.bgra.end(), {b, g, r, a});
  return p;
}

}  // namespace render_test

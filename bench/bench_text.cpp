// Text costs on the CPU side: glyph quads for a screen full of strings, measuring, and laying
// out a long formatted text. Draws go to the recording back end, so the figures leave the
// graphics driver out.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "render/BitmapFont.h"
#include "render/FormattedText.h"
#include "render/RecordingRenderBackend.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

// Wall-clock milliseconds since start. Callers divide by their loop count: at the width test, the
// milliseconds for 100000 calls divided by 100 give microseconds per call (ms × 1000 / 100000).
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main() {
  RenderDevice& device = GetRenderDevice();
  device.SetBackend(std::make_unique<RecordingRenderBackend>());
  if (!device.CreateDevice(nullptr, true)) return 1;

  FontDescription description;
  description.height = 20;
  description.xOffset = 1;
  // A made-up font for characters 33..255, each in a 16-pixel cell of a 256×256 grid. For example,
  // 'A' (65) sits at x = (65 % 16) × 16 = 16 and y = (65 / 16) × 16 = 64, with a cell width of B +
  // 2 = 11.
  for (int c = 33; c < 256; ++c) {
    Glyph glyph;
    glyph.character = c;
    glyph.A = 1;
    glyph.B = 9;
    glyph.C = 1;
    glyph.x = (c % 16) * 16;
    glyph.y = (c / 16) * 16;
    glyph.cellWidth = glyph.B + 2;
    description.glyphs.push_back(glyph);
  }
  DeviceFont font = MakeDeviceFont(description, 256, 256, -100, 2.0f);
  // A plain white 256×256 four-byte texture (256 × 256 × 4 = 262144 bytes) serves as the glyph
  // sheet.
  auto texture = std::make_shared<Texture>();
  texture->image.width = texture->image.height = 256;
  texture->image.bytesPerPixel = 4;
  std::vector<uint8_t> pixels(256 * 256 * 4, 0xFF);
  device.UploadTextureFrom(*texture, pixels.data());
  font.glyphTexture = texture;
  // Registered under "bench", the name that BindFont, GetFontTextWidth and the paragraph below
  // look up.
  device.fontMap.Register("bench", font);

  const std::string line = "The quick brown fox jumps over the lazy dog, twice!";
  const int frames = 200, linesPerFrame = 40;
  auto* backend = static_cast<RecordingRenderBackend*>(device.Backend());
  // 200 frames of 40 lines make 8000 DrawString calls timed together; the figure printed is the
  // total divided by the frame count.
  auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    device.BindFont("bench");
    for (int i = 0; i < linesPerFrame; ++i)
      device.DrawString(20, 20 + i * 14, line, 1.0f, i % 3, false);
    device.Flush();
    // Clearing the recorded draws after each Flush keeps them from piling up over the 200 frames.
    backend->ClearRecords();
  }
  std::printf("DrawString: %.3f ms a frame for %d lines of %zu characters\n",
              MillisecondsSince(start) / frames, linesPerFrame, line.size());

  start = std::chrono::steady_clock::now();
  // total is printed with the result, so every one of the 100000 widths feeds the output.
  long total = 0;
  for (int i = 0; i < 100000; ++i) total += device.GetFontTextWidth(line, "bench");
  std::printf("GetFontTextWidth: %.3f us a line (%ld)\n", MillisecondsSince(start) / 100.0,
              total);

  std::string words;
  // Every seventh word ends with a comma (i = 6, 13, … 293), which gives 42 commas among the 300
  // words.
  for (int i = 0; i < 300; ++i) words += (i % 7 == 6) ? "word, " : "word ";
  FormattedText text;
  text.paragraphs.emplace_back(words, "bench", 1.0f, 1.0f, Color(), true);
  // A 500-pixel wrap width makes Layout break the long paragraph into several rows; the row count
  // is printed after the last run.
  text.paragraphs.back().wrapWidth = 500;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) text.Layout(true);
  std::printf("Layout: %.3f ms for 300 words in %zu rows\n", MillisecondsSince(start) / 100,
              text.rows.size());

  device.ClearFonts();
  device.SetBackend(nullptr);
  return 0;
}

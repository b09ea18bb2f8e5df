// The render device's text operations: registered fonts, binding, glyph quads, strings,
// formatted texts and measuring.
#include <algorithm>
#include <set>

#include "kernel/ErrorReport.h"
#include "platform/Cp1251.h"
#include "render/BitmapFont.h"
#include "render/FormattedText.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

// The usual longest line; the vertex array grows past it when a longer line comes.
constexpr size_t kTextGlyphs = 100;

// A line this long used to overrun the text vertex array. It is drawn whole now, and the
// line is logged once so that the text can be shortened.
void NoteLongLine(const std::string& text) {
  // The set lives for the whole run and is capped at 64 texts: each distinct long line is logged
  // once, and once 64 different ones are held nothing more is logged.
  static std::set<std::string> logged;
  if (logged.size() < 64 && logged.insert(text).second) LogError("FillStringBuffer error!");
}

// The glyph texture of a loaded font, made resident on demand; a failed upload is reported
// once, under the font's name. Null (and reported) when the font is not loaded.
Texture* ResidentGlyphTexture(const DeviceFont& font, const std::string& name,
                              const std::string& caption, const std::string& uploadText) {
  Texture* texture = font.glyphTexture.get();
  if (!texture) {
    ReportError(caption, W("Не загружен шрифт ") + name);
    return nullptr;
  }
  // The flag is read before the upload attempt, so an error is reported only when no failure was
  // flagged earlier; a texture that fails is still returned to the caller.
  const bool failedBefore = texture->uploadFailed;
  if (!texture->UploadOnDemand() && !failedBefore)
    ReportError(caption, uploadText + name);
  return texture;
}

}  // namespace

void RenderDevice::RegisterFont(const BitmapFont& font) {
  if (!font.IsLoaded()) return;  // its loading was reported
  fontMap.Register(font.name, MakeDeviceFont(font));
}

void RenderDevice::BindFont(const std::string& name) {
  // Converted once: text is drawn every frame.
  static const std::string kCaption = W("Ошибка BindFont"), kNotUploaded = W("Не вызван Upload шрифта ");
  // FindOrInsert returns an entry even for a name never registered, so boundFont is non-null after
  // this call; an entry without a glyph texture is only reported, and nothing is bound.
  boundFont = &fontMap.FindOrInsert(name);
  if (Texture* texture = ResidentGlyphTexture(*boundFont, name, kCaption, kNotUploaded)) {
    texture->Bind();
    texture->linearFilter = 1;
  }
}

void RenderDevice::BindFontAlpha(const std::string& name) {
  static const std::string kCaption = W("Ошибка BindFontAlpha"), kNotUploaded = W("Не вызван Upload шрифт ");
  boundFont = &fontMap.FindOrInsert(name);
  if (Texture* texture = ResidentGlyphTexture(*boundFont, name, kCaption, kNotUploaded)) {
    texture->BindAlpha();
    texture->linearFilter = 1;
  }
}

void RenderDevice::SelectFontForMeasuring(const std::string& name) {
  // Binds no texture, so measuring and FillStringBuffer can use a font without touching texture
  // state.
  boundFont = &fontMap.FindOrInsert(name);
}

void RenderDevice::FillStringBuffer(const std::string& text) {
  // The length check comes before the font test, so a long line is noted even when no font is
  // bound.
  if (text.size() >= kTextGlyphs) NoteLongLine(text);
  // Reset first: with no bound font the caller sees zero glyphs and zero width, and draws nothing.
  glyphCount = 0;
  textWidth = 0;
  if (!boundFont) return;
  // Four vertices per glyph, with room for never fewer than 100 glyphs, and the array only grows;
  // a 150-character line needs 600 vertices.
  const size_t needed = std::max(text.size(), kTextGlyphs) * 4;
  if (textVertices.size() < needed) textVertices.resize(needed);

  const DeviceFont& font = *boundFont;
  const float height = static_cast<float>(font.height);
  const uint32_t colour = colour_;
  // Glyph boxes run from y 0 up to the font height, in the line's own space; the world transform
  // is applied only when the quads are drawn. Each call fills the slot at glyphCount, which is why
  // the count was zeroed above.
  const float pen = ForEachGlyphQuad(font, text, [&](unsigned char c, float x0, float x1) {
    DrawVertex* v = &textVertices[static_cast<size_t>(glyphCount) * 4];
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {0.0f, 0.0f, height, height};
    const float us[4] = {font.uLeft[c], font.uRight[c], font.uLeft[c], font.uRight[c]};
    const float vs[4] = {font.vBottom[c], font.vBottom[c], font.vTop[c], font.vTop[c]};
    for (int i = 0; i < 4; ++i) {
      v[i].x = xs[i];
      v[i].y = ys[i];
      v[i].z = 0.0f;
      v[i].colour = colour;
      v[i].u = us[i];
      v[i].v = vs[i];
    }
    ++glyphCount;
  });
  // The final pen position, truncated, is the width that DrawString aligns by.
  textWidth = static_cast<int>(pen);
}

void RenderDevice::DrawString(int x, int y, const std::string& text, float scale, int align,
                              bool centreVertically) {
  PushMatrix();
  Translate(Vec3(float(x), float(y), 0.0f));
  if (centreVertically && boundFont)
    Translate(Vec3(0.0f, -float(boundFont->lineHeight / 2), 0.0f));
  FillStringBuffer(text);
  // The width is taken before scaling. Align 1 puts the line's right edge at x, align 2 its centre
  // (width halved as an integer), and any other value leaves x at its left edge.
  const int width = textWidth;
  // Transforms set after FillStringBuffer still reach the glyphs, because AddQuad applies the
  // world matrix when DrawQuadVertices is called.
  ScaleXYZ(scale, scale, 1.0f);
  // The shift comes before the scale, so the scaled line's edge or centre lands on x.
  if (align == 1)
    Translate(Vec3(-float(width), 0.0f, 0.0f));
  else if (align == 2)
    Translate(Vec3(-float(width / 2), 0.0f, 0.0f));
  if (colour_ >= 0x01000000u)  // alpha 0 draws nothing
    for (int i = 0; i < glyphCount; ++i) DrawQuadVertices(&textVertices[size_t(i) * 4]);
  // Restores the world matrix the caller had, undoing every translate and scale above.
  PopMatrix();
}

namespace {

void DrawFormattedRows(RenderDevice& device, const Point& at, const FormattedText& text,
                       bool alphaOnly) {
  if (text.rows.empty()) return;
  const TextParagraph& first = text.rows.front();
  // Rows stack downward from at.y, since y grows upward. For example, at.y 300 with a first row of
  // height 20 at scale 1 starts at y 280.
  int y = at.y - static_cast<int>(first.height * first.scale);
  for (size_t r = 0; r < text.rows.size(); ++r) {
    const TextParagraph& row = text.rows[r];
    // Each row is centred on at.x by its own precomputed width; its runs then follow left to
    // right.
    int xr = at.x - row.width / 2;
    for (const TextRun& run : row.runs) {
      // A run's own colour and font win over the row's.
      device.SetColorWord((run.hasColour ? run.colour : row.colour).Argb());
      const std::string& font = run.hasFont ? run.font : row.font;
      if (alphaOnly)
        device.BindFontAlpha(font);
      else
        device.BindFont(font);
      device.PushMatrix();
      device.Translate(Vec3(float(xr), float(y), 0.0f));
      device.FillStringBuffer(run.text);
      device.ScaleXYZ(row.scale, row.scale, 1.0f);
      // Alpha 0 in the current colour draws nothing, as in DrawString.
      if (device.GetColor() >= 0x01000000u)
        for (int i = 0; i < device.glyphCount; ++i)
          device.DrawQuadVertices(&device.textVertices[size_t(i) * 4]);
      device.PopMatrix();
      // Measured with the font just bound for this run, then scaled and truncated: width 33 at
      // scale 1.5 advances by 49.
      xr += static_cast<int>(device.GetTextWidth(run.text) * row.scale);
    }
    // The colour is reset after every row, so a run's colour does not leak into later drawing.
    device.SetWhite();
    if (r + 1 < text.rows.size()) {
      const TextParagraph& next = text.rows[r + 1];
      // The step down uses the next row's scaled height: a row of height 16 at scale 1.5 moves y
      // from 280 to 256.
      y -= static_cast<int>(next.height * next.scale);
    }
  }
}

}  // namespace

void RenderDevice::DrawFormattedText(const Point& at, const FormattedText& text) {
  DrawFormattedRows(*this, at, text, false);
}

void RenderDevice::DrawFormattedTextAlpha(const Point& at, const FormattedText& text) {
  DrawFormattedRows(*this, at, text, true);
}

int RenderDevice::GetTextWidth(const std::string& text) {
  return boundFont ? fontMap.TextWidth(*boundFont, text) : 0;
}

int RenderDevice::GetFontHeight() const { return boundFont ? boundFont->height : 0; }

int RenderDevice::GetFontTextWidth(const std::string& text, const std::string& fontName) {
  return fontMap.FontTextWidth(text, fontName);
}

int RenderDevice::GetSpaceWidth(const std::string& fontName) {
  return fontMap.SpaceWidth(fontName);
}

void RenderDevice::GetGlyphBoxes(const std::string& text, const std::string& fontName,
                                 std::vector<GlyphBox>& out) {
  fontMap.GlyphBoxes(text, fontName, out);
}

void RenderDevice::WrapText(const std::string& text, const std::string& fontName, int width,
                            std::vector<std::string>& lines) {
  // Splits on single spaces and fills each line greedily, measuring with the named font.
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    start = end + 1;
    // Consecutive spaces give empty words, which are skipped, so runs of spaces collapse to one.
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    // A word moves to a new line only when the current line is non-empty, so a single word wider
    // than width still gets a line of its own; a width exactly equal to the limit also breaks.
    if (!line.empty() && GetFontTextWidth(longer, fontName) >= width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  // Results are appended to lines, which is never cleared here.
  if (!line.empty()) lines.push_back(line);
}

void RenderDevice::ClearFonts() {
  // boundFont points into fontMap, so it is cleared before the map is.
  boundFont = nullptr;
  fontMap.Clear();
}

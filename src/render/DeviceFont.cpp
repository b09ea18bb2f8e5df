#include "render/DeviceFont.h"

#include "kernel/XmlNumbers.h"

#include "render/TextVariables.h"

namespace {
// A text variable whose text names itself (directly or through others) would otherwise
// recurse without end; deeper nesting than this measures as empty.
constexpr int kMaxVariableNesting = 8;
// Bytes of variable text one measurement may expand: a name made of ten "#PlayerName#"
// would otherwise cost 10^8 expansions within the nesting limit.
constexpr size_t kExpansionBudget = 64 * 1024;
}  // namespace

bool FontMap::Register(const std::string& name, const DeviceFont& font) {
  DeviceFont& entry = fonts_[name];
  // The first registration wins; the empty entry a lookup left before the font was loaded
  // does not count (a text laid out early must not block its font for the whole run).
  if (entry.registered) return false;
  entry = font;
  entry.registered = true;
  return true;
}

float FontMap::SpanWidth(const DeviceFont& font, const std::string& text, int depth,
                         size_t& budget) const {
  float sum = 0.0f;
  bool inSpan = false;
  std::string id;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (inSpan && c != '#') id += ch;
    if (c == '#' && !inSpan) {
      inSpan = true;
      id.clear();
    }
    if (c == ' ')
      sum += font.spaceSize + font.track;
    else if (!inSpan)
      sum += font.track + (font.A[c] + font.B[c] + font.C[c] - font.xOffset);
    if (c == '#' && inSpan && !id.empty()) {
      inSpan = false;
      if (depth < kMaxVariableNesting && budget > 0) {
        const std::string expansion = TextVariableText(id);
        // Past the budget the rest measures as empty.
        budget = expansion.size() < budget ? budget - expansion.size() : 0;
        if (budget > 0)
          sum += static_cast<float>(SaturateToInt(SpanWidth(font, expansion, depth + 1, budget)));
      }
    }
  }
  return sum;
}

int FontMap::TextWidth(const DeviceFont& font, const std::string& text) const {
  size_t budget = kExpansionBudget;
  return SaturateToInt(SpanWidth(font, text, 0, budget));
}

int FontMap::SpaceWidth(const std::string& fontName) {
  const DeviceFont& font = FindOrInsert(fontName);
  return SaturateToInt(font.spaceSize + font.track);
}

void FontMap::GlyphBoxes(const std::string& text, const std::string& fontName,
                         std::vector<GlyphBox>& out) {
  const DeviceFont& font = FindOrInsert(fontName);
  out.reserve(out.size() + text.size());
  float pos = 0.0f;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      pos += font.spaceSize;
    } else if (font.Has(c)) {
      const float x0 = pos + (font.A[c] - font.xOffset);
      out.push_back({x0, x0 + font.cellWidth[c], 0.0f, static_cast<float>(font.height)});
      // Glyph boxes advance by 2 where drawing uses the track (the same for the default).
      pos = x0 + font.B[c] + font.C[c] + 2;
    }
  }
}

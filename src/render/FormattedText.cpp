/*
 * Turns XML text descriptions into laid-out rows of coloured, font-tagged runs. A TextParagraph
 * splits its source into runs (blank-separated words, "#...#" variable references, and
 * brace-delimited spans with their own font and colour), and Measure resolves the references and
 * sums run widths with the installed font map. FormattedText builds its paragraphs from an
 * element, then Layout measures copies of them, breaks wrapped ones into rows through
 * WrapParagraph and totals width and height scaled per row. Rows are rebuilt from the paragraphs
 * on every layout, so a change made only to rows lasts until the next one.
 */
#include "render/FormattedText.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>

#include "render/DeviceFont.h"
#include "kernel/XmlNumbers.h"
#include "render/RenderDevice.h"
#include "render/TextVariables.h"

namespace {

// Null means the render device's own font map; SetLayoutFonts installs another one.
FontMap* installedFonts = nullptr;

// Marks runs without a span colour; their hasColour is false, so Measure gives them the paragraph
// colour.
const Color kNoColour(0, 0, 0, 0);

bool IsBlank(char c) { return c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Runs that begin with these stay on the row of the word in front of them.
bool BeginsWithPunctuation(const std::string& text) {
  if (text.empty()) return false;
  const char c = text[0];
  return c == '.' || c == ',' || c == '!' || c == '?';
}

size_t SkipBlanks(const std::string& text, size_t k) {
  while (k < text.size() && IsBlank(text[k])) ++k;
  return k;
}

bool MatchesAt(const std::string& text, size_t k, const char* word) {
  return text.compare(k, std::char_traits<char>::length(word), word) == 0;
}

// One number of a color= attribute: the digits at k, then k moves one past the first
// character that is not a digit (whatever separates the numbers).
int ReadColourNumber(const std::string& text, size_t& k) {
  // Trace for "255 128 0 255" from its first digit: three digits give 255 and the blank is
  // skipped; the next reads start at 128, 0 and 255; the last read consumes whatever single
  // character follows. A missing number reads as 0.
  const size_t start = k;
  while (k < text.size() && IsDigit(text[k])) ++k;
  const int value = k > start ? std::atoi(text.substr(start, k - start).c_str()) : 0;
  if (k < text.size()) ++k;
  return value;
}

// "r g b" in decimal; alpha is always 255. Anything else keeps white.
Color ReadColourAttribute(const TiXmlElement& element) {
  const char* value = element.Attribute("color");
  int r = 0, g = 0, b = 0;
  // Three whitespace-separated integers are taken as given, e.g. "255 128 0" gives (255, 128, 0,
  // 255); fewer than three gives white.
  if (value && std::sscanf(value, "%d %d %d", &r, &g, &b) == 3) return Color(r, g, b, 255);
  return Color(255, 255, 255, 255);
}

// Scales and height factors: a sane factor, anything else the fallback (logged).
float ReadFactor(const TiXmlElement& element, const char* name, float fallback) {
  // Bounded to 0 through NumberLimits::kMaxScale.
  return BoundedFloatAttribute(&element, name, 0.0f, NumberLimits::kMaxScale, fallback);
}

std::string ReadStringAttribute(const TiXmlElement& element, const char* name,
                                const std::string& fallback) {
  const char* value = element.Attribute(name);
  return value ? std::string(value) : fallback;
}

}  // namespace

FontMap& LayoutFonts() { return installedFonts ? *installedFonts : GetRenderDevice().fontMap; }

void SetLayoutFonts(FontMap* fonts) { installedFonts = fonts; }

// ---------------------------------------------------------------------------------------

TextRun::TextRun(const std::string& runText, const std::string& runFont,
                 const Color& runColour, bool runHasColour)
    : hasFont(!runFont.empty()),
      hasColour(runHasColour),
      text(runText),
      font(runFont),
      colour(runColour) {
  // The first and last characters are stripped, so "#gold#" becomes "gold"; a lone "#" becomes
  // empty.
  if (!text.empty() && text[0] == '#') {
    isReference = true;
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
  }
}

TextParagraph::TextParagraph(const std::string& source, const std::string& paragraphFont,
                             float factor, float paragraphScale, const Color& paragraphColour,
                             bool wrapIt)
    : text(source),
      font(paragraphFont),
      heightFactor(factor),
      scale(paragraphScale),
      colour(paragraphColour),
      wrap(wrapIt) {
  std::string word;
  bool wordOpen = false, inSpan = false;
  std::string spanFont;
  Color spanColour = kNoColour;
  bool spanHasColour = false;

  const size_t n = source.size();
  size_t p = 0;
  while (p < n) {
    const char c = source[p];
    // Each brace toggles the span: the first opens it, the next closes it, and any pending word is
    // emitted first.
    if (c == '{') {
      if (wordOpen) {
        runs.emplace_back(word, std::string(), kNoColour, false);
        word.clear();
        wordOpen = false;
      }
      inSpan = !inSpan;
      // Attribute scanning starts five characters past the brace, for opening and closing tags
      // alike.
      size_t k = SkipBlanks(source, p + 5);
      if (inSpan) {
        // Attributes up to "}". Every step moves forward, so an unclosed tag, an unknown
        // attribute or a font name without its closing quote ends at the end of the text.
        while (k < n && source[k] != '}') {
          if (MatchesAt(source, k, "font=")) {
            // Six characters past k skips the attribute name, the equals sign and the opening
            // quote.
            const size_t start = k + 6;
            const size_t quote = start < n ? source.find('"', start) : std::string::npos;
            if (quote == std::string::npos) {
              spanFont = start < n ? source.substr(start) : std::string();
              k = n;
            } else {
              spanFont = source.substr(start, quote - start);
              k = quote + 1;
            }
          } else if (MatchesAt(source, k, "color=")) {
            // Seven characters past k skips the name, the equals sign and the quote; the four
            // reads then take red, green, blue and alpha in that order.
            k += 7;
            const int red = ReadColourNumber(source, k);
            const int green = ReadColourNumber(source, k);
            const int blue = ReadColourNumber(source, k);
            const int alpha = ReadColourNumber(source, k);
            spanColour = Color(red, green, blue, alpha);
            spanHasColour = true;
          } else {
            ++k;  // not an attribute we know: pass over it
          }
          k = SkipBlanks(source, k);
        }
      } else {
        // The whole span text, blanks included, becomes a single run with the span's font and
        // colour; the span state is then reset for the next one.
        runs.emplace_back(word, spanFont, spanColour, spanHasColour);
        word.clear();
        spanFont.clear();
        spanColour = kNoColour;
        spanHasColour = false;
      }
      p = k + 1;  // past the tag's last character
      continue;
    }
    if (inSpan) {
      // Inside a span every character is kept, so spans are never split at blanks.
      word += c;
    } else if (wordOpen) {
      // A '#' closes the word with itself included, so "#gold#" is one run that the TextRun
      // constructor turns into a reference.
      if (c == '#') {
        word += c;
        runs.emplace_back(word, std::string(), kNoColour, false);
        word.clear();
        wordOpen = false;
      } else if (IsBlank(c)) {
        runs.emplace_back(word, std::string(), kNoColour, false);
        word.clear();
        wordOpen = false;
      } else {
        word += c;
      }
    } else if (!IsBlank(c)) {
      word.assign(1, c);
      wordOpen = true;
    }
    ++p;
  }
  // A span that was never closed is dropped.
  if (wordOpen && !inSpan) runs.emplace_back(word, std::string(), kNoColour, false);
}

void TextParagraph::Measure() {
  FontMap& fonts = LayoutFonts();
  long long sum = 0;  // widths of a long text may pass the int range
  int tallest = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    TextRun& run = runs[i];
    if (run.isReference) {
      // Resolved once and the flag cleared, so measuring the row copy again does not look the
      // variable up twice.
      run.text = TextVariableText(run.text);
      run.isReference = false;
    }
    // Runs without their own colour or font take the paragraph's.
    if (!run.hasColour) run.colour = colour;
    if (!run.hasFont) run.font = font;
    const DeviceFont& runFont = fonts.FindOrInsert(run.font);
    if (runFont.lineHeight > tallest) tallest = runFont.lineHeight;
    sum += fonts.TextWidth(runFont, run.text);
    // One space width between neighbouring runs: three runs add two spaces.
    if (runs.size() > 1 && i + 1 < runs.size()) sum += fonts.SpaceWidth(run.font);
  }
  width = SaturateToInt(double(sum));
  // Height is the tallest run font's line height times the paragraph factor.
  height = SaturateToInt(double(tallest) * heightFactor);
}

// ---------------------------------------------------------------------------------------

FormattedText::FormattedText(const TiXmlElement& element) {
  // The element's "height" multiplies every paragraph's own height factor.
  const float heightScale = ReadFactor(element, "height", 1.0f);
  if (const TiXmlElement* whole = element.FirstChildElement("text")) {
    const std::string source = ReadStringAttribute(*whole, "text", std::string());
    const std::string font = ReadStringAttribute(*whole, "font", std::string());
    const Color colour = ReadColourAttribute(*whole);
    const float scale = ReadFactor(*whole, "scale", 1.0f);
    const float factor = ReadFactor(*whole, "height", 1.0f) * heightScale;
    size_t start = 0;
    while (true) {
      // Each '\n' starts a new unwrapped paragraph: "a\n\nb" gives three, the middle one empty.
      const size_t end = source.find('\n', start);
      paragraphs.emplace_back(source.substr(start, end == std::string::npos ? std::string::npos
                                                                             : end - start),
                              font, factor, scale, colour, false);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  } else {
    for (const TiXmlElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
      const std::string tag = child->Value();
      if (tag == "formatedText") {
        const char* source = child->Attribute("text");
        // Both are required; a wrapped paragraph without them is passed over.
        const int wrapWidth =
            BoundedIntAttribute(child, "formateWidth", 0, NumberLimits::kSize, -1);
        // A missing or out-of-range width falls back to -1 and skips the paragraph.
        if (!source || wrapWidth < 0) continue;
        paragraphs.emplace_back(source, ReadStringAttribute(*child, "font", "Interface18"),
                                ReadFactor(*child, "height", 1.0f) * heightScale,
                                ReadFactor(*child, "scale", 1.0f),
                                ReadColourAttribute(*child), true);
        paragraphs.back().wrapWidth = wrapWidth;
      } else if (tag == "string") {
        // The element's inner text is the source; the font defaults to "text".
        const char* content = child->GetText();
        paragraphs.emplace_back(content ? content : "",
                                ReadStringAttribute(*child, "font", "text"),
                                ReadFactor(*child, "height", 1.0f) * heightScale,
                                ReadFactor(*child, "scale", 1.0f),
                                ReadColourAttribute(*child), false);
      }
    }
  }
  Layout(true);
}

FormattedText FormattedText::CreateFromXml(const TiXmlElement& element) {
  return FormattedText(element);
}

void FormattedText::WrapParagraph(const TextParagraph& measured) {
  FontMap& fonts = LayoutFonts();
  // The row copy keeps the paragraph's font, scale, colour and height factor; only its runs are
  // refilled.
  TextParagraph row = measured;
  row.text.clear();
  row.runs.clear();
  long long lineWidth = 0;
  const std::vector<TextRun>& runs = measured.runs;

  // Starts a new row holding what follows when the line would reach the wrap width.
  auto place = [&](size_t first, size_t count, long long width) {
    // Example: wrap width 100, line at 70, piece of 30: 100 reaches the width, so the row is
    // pushed and the piece starts the next. A piece wider than the wrap width on an empty row
    // stays there alone.
    if (lineWidth + width >= measured.wrapWidth && !row.runs.empty()) {
      rows.push_back(row);
      row.runs.clear();
      lineWidth = width;
      row.runs.insert(row.runs.end(), runs.begin() + first, runs.begin() + first + count);
    } else {
      row.runs.insert(row.runs.end(), runs.begin() + first, runs.begin() + first + count);
      // The separating space is added only after a row's first piece.
      if (lineWidth > 0) lineWidth += fonts.SpaceWidth(runs[first].font);
      lineWidth += width;
    }
  };

  size_t k = 0;
  while (k < runs.size()) {
    // A word followed by a punctuation run is placed together with it, both measured in the word's
    // font.
    if (k + 1 < runs.size() && BeginsWithPunctuation(runs[k + 1].text)) {
      // A word never ends a row with its punctuation starting the next one.
      const long long width = (long long)fonts.FontTextWidth(runs[k + 1].text, runs[k].font) +
                              fonts.FontTextWidth(runs[k].text, runs[k].font);
      place(k, 2, width);
      k += 2;
    } else {
      place(k, 1, fonts.FontTextWidth(runs[k].text, runs[k].font));
      k += 1;
    }
  }
  if (!row.runs.empty()) rows.push_back(row);
}

float FormattedText::Layout(bool force) {
  if (!force) {
    bool hasReference = false;
    for (const TextParagraph& paragraph : paragraphs)
      for (const TextRun& run : paragraph.runs) hasReference = hasReference || run.isReference;
    if (!hasReference) return totalHeight_;
  }
  rows.clear();
  for (const TextParagraph& paragraph : paragraphs) {
    // Measuring a copy leaves the paragraphs' references unresolved, so every unforced call on
    // text with a reference lays out again and picks up the variables' current values.
    TextParagraph measured = paragraph;
    measured.Measure();
    if (measured.wrap)
      WrapParagraph(measured);
    else
      rows.push_back(std::move(measured));
  }
  width = 0;
  float sum = 0.0f;
  for (TextParagraph& row : rows) {
    // Rows are measured again, since wrapping split them; their references are already resolved by
    // now.
    row.Measure();
    // Spaces are appended after measuring, since Measure already counted one space width between
    // runs; no space goes before punctuation or an empty run.
    for (size_t i = 0; i + 1 < row.runs.size(); ++i) {
      const std::string& next = row.runs[i + 1].text;
      if (!next.empty() && !BeginsWithPunctuation(next)) row.runs[i].text += ' ';
    }
    // Example: a row 200 pixels wide at scale 1.5 counts as 300; the widest row sets the width and
    // the scaled heights add up.
    const int rowWidth = SaturateToInt(double(row.width) * row.scale);
    if (rowWidth > width) width = rowWidth;
    sum += row.height * row.scale;
  }
  height = SaturateToInt(sum);
  totalHeight_ = sum;
  return sum;
}

void FormattedText::SetColor(const Color& colour) {
  // Only the rows change, so the next Layout, which rebuilds rows from the paragraphs, drops this
  // colour.
  for (TextParagraph& row : rows) row.colour = colour;
}

std::string FormattedText::GetRowText(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return std::string();
  std::string joined;
  // The joined text includes the spaces Layout appended between runs.
  for (const TextRun& run : rows[row].runs) joined += run.text;
  return joined;
}

std::string FormattedText::GetRowFont(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return std::string();
  return rows[row].font;
}

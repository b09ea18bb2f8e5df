#pragma once
#include <string>
#include <vector>

#include "kernel/Color.h"

class TiXmlElement;
class FontMap;

// One word or one styled span of a paragraph.
struct TextRun {
  TextRun() = default;
  // A text that begins with "#" is a reference: the name between the two "#".
  TextRun(const std::string& text, const std::string& font, const Color& colour,
          bool hasColour);

  bool hasFont = false, hasColour = false, isReference = false;
  std::string text;
  std::string font;
  Color colour = Color(0, 0, 0, 0);
};

// A source paragraph with its markup, or one laid-out row.
struct TextParagraph {
  TextParagraph() = default;
  // Parses the markup: words, "#name#" references, {....font="F" color="r g b a"}spans{....}.
  TextParagraph(const std::string& text, const std::string& font, float heightFactor,
                float scale, const Color& colour, bool wrap);

  // Resolves references, hands the paragraph's font and colour to runs that have none of
  // their own, and sets width and height.
  void Measure();

  std::string text;
  std::string font;
  int height = 0;
  float heightFactor = 1.0f;
  int width = 0;
  float scale = 1.0f;
  Color colour;
  std::vector<TextRun> runs;
  bool wrap = false;
  int wrapWidth = 0;
};

// A multi-line text read from XML, laid out in rows (what is drawn).
class FormattedText {
 public:
  FormattedText() = default;
  explicit FormattedText(const TiXmlElement& element);
  static FormattedText CreateFromXml(const TiXmlElement& element);

  // Builds rows from paragraphs. Without force, a text that holds no reference keeps its
  // layout. Answers the total height.
  float Layout(bool force);
  void SetColor(const Color& colour);
  // The row's runs joined as drawn; empty for a row that does not exist.
  std::string GetRowText(int row) const;
  std::string GetRowFont(int row) const;

  int width = 0;
  int height = 0;
  std::vector<TextParagraph> rows;
  std::vector<TextParagraph> paragraphs;

 private:
  void WrapParagraph(const TextParagraph& measured);
  float totalHeight_ = 0.0f;
};

// The fonts that layout measures with: the render device's font map unless a test installs
// its own (nullptr restores the device's).
FontMap& LayoutFonts();
void SetLayoutFonts(FontMap* fonts);

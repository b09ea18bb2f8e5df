/*
 * Loads XML data files into TinyXML documents and reads typed values from their elements.
 * LoadXmlFile runs ReadXmlText (read, size, file kind and nesting checks) and then ParseXmlText,
 * and each failure is reported once through ReportError and answered with false. Number
 * conversions use a "C" locale made once, so a process locale with a comma decimal never changes
 * how data reads. All attribute readers keep one rule: a null element or a missing attribute
 * leaves the output untouched, and the ...Or forms return their fallback through that rule.
 */
#include "kernel/Xml.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>

#include "kernel/ErrorReport.h"
#include "kernel/XmlNesting.h"
#include "kernel/XmlNumbers.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace {
std::string ParseErrorText(const std::string& fileName) {
  return fileName + W(": Ошибка при разборе XML-файла");
}
}  // namespace

bool ReadXmlText(const std::string& fileName, std::string& contents) {
  const Files::ReadResult read = Files::ReadWholeFile(Files::ResolvePath(fileName), contents);
  // The read result is tested from the most specific failure down: too large and not a regular
  // file each get their own report, and only the remaining failure is reported as a missing file.
  if (read.TooLarge()) {
    ReportError("XML", ParseErrorText(fileName) + " (" + Files::TooLargeText() + ")");
    return false;
  }
  if (read.NotRegular()) {
    // Never waited on (a FIFO would hold the start); the caller goes on as for a missing file.
    ReportError("XML", fileName + ": " + Files::NotRegularText() + ", not read");
    return false;
  }
  if (!read) {
    ReportError(W("Файл не найден"), W("Файл ") + fileName + W(" не найден!"));
    return false;
  }
  // An empty file gets no report; callers see only false.
  if (contents.empty()) return false;
  // The parser recurses once per level: a document nested too deep never reaches it.
  if (XmlNestingDepth(contents) > kMaxXmlNesting) {
    ReportError("XML", ParseErrorText(fileName) + " (elements nested deeper than " +
                           std::to_string(kMaxXmlNesting) + " levels)");
    return false;
  }
  return true;
}

bool ParseXmlText(TiXmlDocument& document, const std::string& fileName,
                  const std::string& contents) {
  // Reset before parsing so that a document used for several files keeps no elements or error
  // state from an earlier parse, and its value names the file now parsed.
  document.Clear();
  document.ClearError();
  document.SetValue(fileName);
  // Texts are code page 1251 bytes: parse them as they stand, never as UTF-8.
  document.Parse(contents.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (document.Error()) {
    ReportError("XML", ParseErrorText(fileName));
    return false;
  }
  return true;
}

bool LoadXmlFile(TiXmlDocument& document, const std::string& fileName) {
  // Reset here as well: when the read fails, the document is still left empty and named, not
  // holding an earlier load.
  document.Clear();
  document.ClearError();
  document.SetValue(fileName);
  std::string contents;
  return ReadXmlText(fileName, contents) && ParseXmlText(document, fileName, contents);
}

bool LoadXmlFile(TiXmlDocument& document) {
  // Copied first: LoadXmlFile clears the document and calls SetValue, which would change the very
  // string a reference into the document points at.
  const std::string fileName = document.ValueStr();
  return LoadXmlFile(document, fileName);
}

namespace {

// The "C" locale, whatever the process locale says.
locale_t CLocale() {
  // Made on the first call and kept for the whole process; strtoll_l and strtof_l read numbers
  // with it whatever the process locale is.
  static locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return locale;
}

const char* Attribute(const TiXmlElement* element, const std::string& name) {
  return element ? element->Attribute(name.c_str()) : nullptr;
}

}  // namespace

bool TryStringToInt(const std::string& text, int& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  // Read as long long so that a value beyond int can be seen and clamped below: "5000000000" gives
  // 2147483647.
  const long long value = strtoll_l(begin, &end, 10, CLocale());
  // end == begin means no number was read (empty text, letters first). Text after the number is
  // ignored, so "12px" reads as 12.
  if (end == begin) return false;
  // Out of range: the nearest int, never a wrapped value.
  out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
  return true;
}

bool TryStringToFloat(const std::string& text, float& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const float value = strtof_l(begin, &end, CLocale());
  if (end == begin) return false;
  out = value;
  return true;
}

int StringToInt(const std::string& text) {
  int value = 0;
  TryStringToInt(text, value);
  return value;
}

float StringToFloat(const std::string& text) {
  float value = 0;
  TryStringToFloat(text, value);
  return value;
}

// An exact, case-sensitive match: "True", "yes" and " 1" all read as false.
bool StringToBool(const std::string& text) { return text == "true" || text == "1"; }

std::string IntToString(int32_t value) { return std::to_string(value); }
std::string UIntToString(uint32_t value) { return std::to_string(value); }
std::string WordToString(uint16_t value) { return std::to_string(value); }

std::string FloatToString(float value) {
  char buffer[64];
  // General format with precision 6 writes what "%g" writes, but without the process locale: 0.1f
  // gives "0.1" and 1234567.0f gives "1.23457e+06".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

bool ReadIntAttribute(const TiXmlElement* element, const std::string& name, int& out) {
  const char* text = Attribute(element, name);
  // The short-circuit skips the parse when the attribute is absent, and TryStringToInt writes out
  // only on success.
  return text && TryStringToInt(text, out);
}

bool ReadFloatAttribute(const TiXmlElement* element, const std::string& name, float& out) {
  const char* text = Attribute(element, name);
  return text && TryStringToFloat(text, out);
}

bool ReadBoolAttribute(const TiXmlElement* element, const std::string& name, bool& out) {
  const char* text = Attribute(element, name);
  if (!text) return false;
  out = StringToBool(text);
  return true;
}

float FloatAttributeOr(const TiXmlElement* element, const std::string& name, float fallback) {
  // fallback also serves as the output: the reader overwrites it only after a successful parse, so
  // otherwise it comes back unchanged.
  ReadFloatAttribute(element, name, fallback);
  return fallback;
}

bool BoolAttributeOr(const TiXmlElement* element, const std::string& name, bool fallback) {
  ReadBoolAttribute(element, name, fallback);
  return fallback;
}

bool ReadStringAttribute(const TiXmlElement* element, const std::string& name, std::string& out) {
  const char* text = Attribute(element, name);
  if (!text) return false;
  out = text;
  return true;
}

Rect ReadRectAttributes(const TiXmlElement* element) {
  using NumberLimits::kCoordinate;
  Rect rect;
  // Width and height take the same signed range as positions, so a negative size within it is
  // accepted.
  rect.x = BoundedIntAttribute(element, "x", -kCoordinate, kCoordinate, 0);
  rect.y = BoundedIntAttribute(element, "y", -kCoordinate, kCoordinate, 0);
  rect.width = BoundedIntAttribute(element, "width", -kCoordinate, kCoordinate, 0);
  rect.height = BoundedIntAttribute(element, "height", -kCoordinate, kCoordinate, 0);
  return rect;
}

Color ReadColorAttributes(const TiXmlElement* element) {
  // Opaque white by default; the components are not range-checked here.
  int r = 255, g = 255, b = 255, a = 255;
  ReadIntAttribute(element, "r", r);
  ReadIntAttribute(element, "g", g);
  ReadIntAttribute(element, "b", b);
  ReadIntAttribute(element, "a", a);
  return Color(r, g, b, a);
}

Point ReadPoint(const TiXmlElement* element) {
  using NumberLimits::kCoordinate;
  return Point(BoundedIntAttribute(element, "x", -kCoordinate, kCoordinate, 0),
               BoundedIntAttribute(element, "y", -kCoordinate, kCoordinate, 0));
}

void SplitString(const std::string& text, const std::string& delimiters,
                 std::vector<std::string>& out) {
  // Each round finds the start of a piece and then the next delimiter, so runs of delimiters and
  // the ends give no empty piece. Example: "a;;b" with ";" gives start 0, end 1, "a"; then start
  // 3, end npos, "b". out is appended to, never cleared.
  size_t start = text.find_first_not_of(delimiters);
  while (start != std::string::npos) {
    const size_t end = text.find_first_of(delimiters, start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = text.find_first_not_of(delimiters, end);
  }
}

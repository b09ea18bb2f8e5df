/*
 * Parses and prints integers and floats without locale-dependent library calls. SkipBlanks starts
 * every reader, and ParseFloat first checks StartsWithNumber and then removes the sign itself
 * before calling std::from_chars.
 */
#include "gameinfo/TextNumbers.h"

#include <cctype>
#include <charconv>
#include <climits>

namespace TextNumbers {
namespace {

// Position of the first character after blanks.
size_t SkipBlanks(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

}  // namespace

bool StartsWithNumber(const std::string& text) {
  size_t i = SkipBlanks(text);
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

int ParseInt(const std::string& text, int fallback) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // A sign with no digit after it, as in "-x", gives the fallback.
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return fallback;
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at INT_MAX + 1 keeps the sum from overflowing and still lets "-2147483648" come out
    // exactly as INT_MIN. "99999999999" caps and then clamps to INT_MAX, and "-99999999999" clamps
    // to INT_MIN.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float ParseFloat(const std::string& text, float fallback) {
  if (!StartsWithNumber(text)) return fallback;
  size_t i = SkipBlanks(text);
  bool negative = false;
  // std::from_chars takes no leading '+', so the sign is stripped here and applied to the result.
  // StartsWithNumber has already ensured that text[i] exists.
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  float value = 0.0f;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::general);
  // Out of a float's range or not a number: the fallback, never garbage.
  if (result.ec != std::errc()) return fallback;
  return negative ? -value : value;
}

std::string IntToText(int value) { return std::to_string(value); }

}  // namespace TextNumbers

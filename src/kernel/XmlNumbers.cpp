/*
 * Reads numbers from data texts and attributes and holds them to a range. Both parsers read
 * through strtod_l in a "C" locale made once, refuse text with no number or a non-finite result,
 * and compare with [lo, hi] in double before converting, so the last cast cannot overflow. The
 * Bounded wrappers add the fallback and a log line through Refuse. Refuse keeps a set shared by
 * the whole process of the names already logged, so each element and attribute is reported once,
 * and no new names are logged once the set holds 256.
 */
#include "kernel/XmlNumbers.h"

#include <locale.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "kernel/HtmlLog.h"

namespace {

locale_t NumberLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return locale;
}

// One line per element and attribute, and no more than this many in all: a broken file
// must not flood the log.
constexpr size_t kMaxLoggedNames = 256;

std::set<std::string>& LoggedNames() {
  static std::set<std::string> names;
  return names;
}

template <class T>
T Refuse(const std::string& text, T lo, T hi, T fallback, const std::string& what) {
  std::set<std::string>& logged = LoggedNames();
  if (logged.size() < kMaxLoggedNames && logged.insert(what).second)
    Log().WriteError("ERROR", "\"" + text.substr(0, 40) + "\" is no value for " + what +
                                  " (" + std::to_string(lo) + " .. " + std::to_string(hi) +
                                  "); " + std::to_string(fallback) + " is used");
  return fallback;
}

// Dereferences element; its only callers reach it after finding the attribute, which already needs
// a non-null element.
std::string Where(const TiXmlElement* element, const char* name) {
  return std::string("\"") + name + "\" of <" + (element->Value() ? element->Value() : "") + ">";
}

}  // namespace

bool ParseBoundedInt(const std::string& text, int lo, int hi, int& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double whole = strtod_l(begin, &end, NumberLocale());
  if (end == begin || !std::isfinite(whole)) return false;
  // "%d" semantics for what fits: the digits before a fraction count.
  const double value = std::trunc(whole);
  // Example: "12.9" truncates to 12 and passes, while "1e30" stays 1e30 and fails here, before the
  // int cast.
  if (value < double(lo) || value > double(hi)) return false;
  out = static_cast<int>(value);
  return true;
}

bool ParseBoundedFloat(const std::string& text, float lo, float hi, float& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = strtod_l(begin, &end, NumberLocale());
  if (end == begin || !std::isfinite(value)) return false;
  if (value < double(lo) || value > double(hi)) return false;
  out = static_cast<float>(value);
  return true;
}

int BoundedInt(const std::string& text, int lo, int hi, int fallback, const std::string& what) {
  int value = fallback;
  return ParseBoundedInt(text, lo, hi, value) ? value : Refuse(text, lo, hi, fallback, what);
}

float BoundedFloat(const std::string& text, float lo, float hi, float fallback,
                   const std::string& what) {
  float value = fallback;
  return ParseBoundedFloat(text, lo, hi, value) ? value : Refuse(text, lo, hi, fallback, what);
}

int BoundedIntAttribute(const TiXmlElement* element, const char* name, int lo, int hi,
                        int fallback) {
  const char* text = element ? element->Attribute(name) : nullptr;
  return text ? BoundedInt(text, lo, hi, fallback, Where(element, name)) : fallback;
}

float BoundedFloatAttribute(const TiXmlElement* element, const char* name, float lo, float hi,
                            float fallback) {
  const char* text = element ? element->Attribute(name) : nullptr;
  return text ? BoundedFloat(text, lo, hi, fallback, Where(element, name)) : fallback;
}

int SaturateToInt(double value) {
  // NaN is the only value that is unequal to itself.
  if (!(value == value)) return 0;
  // Both limits are exact in double, so every value outside the int range is caught before the
  // cast.
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

void ResetBoundedNumberLog() { LoggedNames().clear(); }

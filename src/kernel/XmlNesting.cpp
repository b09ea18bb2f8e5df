#include "kernel/XmlNesting.h"

#include <cctype>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// TinyXML's name start in the legacy encoding: letters, "_" and every byte above 126.
bool StartsName(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 127 || std::isalpha(u) || c == '_';
}

bool NameChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 127 || std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ':';
}

bool At(const std::string& text, size_t k, const char* word) {
  return text.compare(k, std::strlen(word), word) == 0;
}

bool AtNoCase(const std::string& text, size_t k, const char* word) {
  for (size_t i = 0; word[i]; ++i)
    if (k + i >= text.size() || std::tolower(static_cast<unsigned char>(text[k + i])) != word[i])
      return false;
  return true;
}

size_t Past(const std::string& text, size_t from, const char* end) {
  const size_t found = text.find(end, from);
  return found == std::string::npos ? text.size() : found + std::strlen(end);
}

size_t SkipBlanks(const std::string& text, size_t k) {
  while (k < text.size() && IsBlank(text[k])) ++k;
  return k;
}

// An attribute from its name: name, "=", then a quoted value (opaque) or a bare one.
size_t SkipAttribute(const std::string& text, size_t k) {
  while (k < text.size() && NameChar(text[k])) ++k;
  k = SkipBlanks(text, k);
  if (k >= text.size() || text[k] != '=') return k;
  k = SkipBlanks(text, k + 1);
  if (k < text.size() && (text[k] == '"' || text[k] == '\'')) {
    const size_t close = text.find(text[k], k + 1);
    return close == std::string::npos ? text.size() : close + 1;
  }
  while (k < text.size() && !IsBlank(text[k]) && text[k] != '/' && text[k] != '>') ++k;
  return k;
}

// "<?xml ...>": only its version, encoding and standalone attributes are read with their
// quotes; anything else is passed over up to a blank or ">".
size_t SkipDeclaration(const std::string& text, size_t k) {
  while (k < text.size()) {
    if (text[k] == '>') return k + 1;
    k = SkipBlanks(text, k);
    if (AtNoCase(text, k, "version") || AtNoCase(text, k, "encoding") ||
        AtNoCase(text, k, "standalone")) {
      k = SkipAttribute(text, k);
    } else {
      while (k < text.size() && text[k] != '>' && !IsBlank(text[k])) ++k;
    }
  }
  return k;
}

// A start tag from its name; answers the position after it and whether it closed itself.
size_t SkipStartTag(const std::string& text, size_t k, bool& selfClosed) {
  selfClosed = false;
  while (k < text.size() && NameChar(text[k])) ++k;
  while (k < text.size()) {
    k = SkipBlanks(text, k);
    if (k >= text.size()) break;
    if (text[k] == '>') return k + 1;
    if (text[k] == '/') {
      selfClosed = true;
      return k + 1;
    }
    const size_t next = SkipAttribute(text, k);
    k = next > k ? next : k + 1;
  }
  return k;
}

}  // namespace

int XmlNestingDepth(const std::string& text, int limit) {
  int depth = 0, deepest = 0;
  size_t k = 0;
  while (k < text.size()) {
    k = text.find('<', k);
    if (k == std::string::npos) break;
    if (At(text, k, "<!--")) {
      k = Past(text, k + 4, "-->");
    } else if (At(text, k, "<![CDATA[")) {
      k = Past(text, k + 9, "]]>");
    } else if (AtNoCase(text, k, "<?xml")) {
      k = SkipDeclaration(text, k + 5);
    } else if (At(text, k, "</")) {
      if (depth > 0) --depth;
      k = Past(text, k + 2, ">");
    } else if (k + 1 < text.size() && StartsName(text[k + 1])) {
      bool selfClosed = false;
      k = SkipStartTag(text, k + 1, selfClosed);
      if (!selfClosed && ++depth > deepest) {
        deepest = depth;
        if (deepest > limit) break;
      }
    } else {
      k = Past(text, k + 1, ">");  // anything else is read up to its ">"
    }
  }
  return deepest;
}

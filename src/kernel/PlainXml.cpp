#include "kernel/PlainXml.h"

#include <expat.h>

#include <string>

#include "kernel/XmlNesting.h"

namespace PlainXml {
namespace {

bool IsAscii(const char* text) {
  for (; *text; ++text)
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  return true;
}

// Expat reads the bytes as Latin-1 and hands them on as UTF-8: back to the bytes as they
// stand in the file (code page 1251 letters included).
std::string Latin1Bytes(const char* utf8) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p) {
    if (*p < 0x80) {
      out += static_cast<char>(*p);
    } else {
      out += static_cast<char>(((p[0] & 0x03) << 6) | (p[1] & 0x3F));
      ++p;
    }
  }
  return out;
}

// Whether the start tag's own text has a line break or tab inside a quoted value: expat
// turns them into spaces where TinyXML keeps them.
bool ValueHasBlankControl(const char* tag, int length) {
  char quote = 0;
  for (int i = 0; i < length; ++i) {
    const char c = tag[i];
    if (quote) {
      if (c == quote) quote = 0;
      else if (c == '\t' || c == '\n' || c == '\r') return true;
    } else if (c == '"' || c == '\'') {
      quote = c;
    }
  }
  return false;
}

struct Reading {
  XML_Parser parser = nullptr;
  const std::function<void(const Element&)>* onStart = nullptr;
  int depth = 0;
  bool declined = false;
  Element element;
  std::vector<std::string> values;  // converted values the element's views point into

  void Decline() {
    declined = true;
    XML_StopParser(parser, XML_FALSE);
  }
};

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  Reading& r = *static_cast<Reading*>(data);
  int offset = 0, size = 0;
  const char* context = XML_GetInputContext(r.parser, &offset, &size);
  const int tagLength = XML_GetCurrentByteCount(r.parser);
  if (!IsAscii(name) || r.depth >= kMaxXmlNesting || !context ||
      ValueHasBlankControl(context + offset, tagLength)) {
    r.Decline();
    return;
  }
  r.element.depth = r.depth++;
  r.element.name = name;
  r.element.attributes.clear();
  r.values.clear();
  size_t count = 0;
  while (attributes[2 * count]) ++count;
  r.values.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const char* attributeName = attributes[2 * i];
    const char* value = attributes[2 * i + 1];
    if (!IsAscii(attributeName)) {
      r.Decline();
      return;
    }
    std::string_view view = value;
    if (!IsAscii(value)) view = r.values.emplace_back(Latin1Bytes(value));
    r.element.attributes.push_back({attributeName, view});
  }
  (*r.onStart)(r.element);
}

void XMLCALL OnEnd(void* data, const XML_Char* /*name*/) { --static_cast<Reading*>(data)->depth; }

// What TinyXML reads otherwise than expat: entities (TinyXML keeps unknown ones as they
// stand), a byte order mark, processing instructions and declarations anywhere but the
// document's start.
bool LeftToTinyXml(std::string_view text) {
  if (text.find('&') != std::string_view::npos || text.compare(0, 3, "\xEF\xBB\xBF") == 0) return true;
  const size_t declaration = text.find("<?");
  if (declaration == std::string_view::npos) return false;
  const size_t first = text.find_first_not_of(" \t\r\n");
  return declaration != first || text.compare(first, 6, "<?xml ") != 0 ||
         text.find("<?", declaration + 2) != std::string_view::npos;
}

}  // namespace

const std::string_view* Element::Find(std::string_view attributeName) const {
  for (const Attribute& attribute : attributes)
    if (attribute.name == attributeName) return &attribute.value;
  return nullptr;
}

bool Read(std::string_view text, const std::function<void(const Element&)>& onStart) {
  if (text.empty() || LeftToTinyXml(text) || text.find('\0') != std::string_view::npos) return false;
  // Latin-1 maps every byte to one character, so code page 1251 text passes unchanged
  // whatever encoding the declaration names.
  Reading r;
  r.parser = XML_ParserCreate("ISO-8859-1");
  r.onStart = &onStart;
  if (!r.parser) return false;
  XML_SetUserData(r.parser, &r);
  XML_SetElementHandler(r.parser, OnStart, OnEnd);
  const bool parsed =
      XML_Parse(r.parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(r.parser);
  return parsed && !r.declined;
}

}  // namespace PlainXml

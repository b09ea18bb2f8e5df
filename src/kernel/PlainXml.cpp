#include "kernel/PlainXml.h"

#include <string>

#include "kernel/XmlNesting.h"

namespace PlainXml {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool StartsName(char c) { return IsLetter(c) || c == '_'; }
bool InName(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':';
}

// The text and a position in it; every step answers false where the form is left.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  bool At(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool At(std::string_view word) const { return text_.compare(at_, word.size(), word) == 0; }
  char Next() const { return at_ + 1 < text_.size() ? text_[at_ + 1] : '\0'; }
  void Skip(size_t count) { at_ += count; }
  void SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
  }
  bool Take(char c) {
    if (!At(c)) return false;
    ++at_;
    return true;
  }
  bool TakeName(std::string_view& name) {
    if (AtEnd() || !StartsName(text_[at_])) return false;
    const size_t begin = at_++;
    while (at_ < text_.size() && InName(text_[at_])) ++at_;
    name = text_.substr(begin, at_ - begin);
    return true;
  }
  // Text up to the next "<", which must follow; "&" (an entity) and NUL are not plain.
  bool TakeText() {
    while (at_ < text_.size() && text_[at_] != '<') {
      if (text_[at_] == '&' || text_[at_] == '\0') return false;
      ++at_;
    }
    return !AtEnd();
  }
  // A quoted value, its quotes taken off; "&" (an entity) and NUL are not plain.
  bool TakeQuoted(std::string_view& value) {
    if (!At('"') && !At('\'')) return false;
    const char quote = text_[at_++];
    const size_t begin = at_;
    while (at_ < text_.size() && text_[at_] != quote) {
      if (text_[at_] == '&' || text_[at_] == '\0') return false;
      ++at_;
    }
    if (AtEnd()) return false;
    value = text_.substr(begin, at_++ - begin);
    return true;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// name = "value", blanks allowed around "=".
bool TakeAttribute(Cursor& cursor, Attribute& attribute) {
  if (!cursor.TakeName(attribute.name)) return false;
  cursor.SkipBlanks();
  if (!cursor.Take('=')) return false;
  cursor.SkipBlanks();
  return cursor.TakeQuoted(attribute.value);
}

// "<?xml", then only version, encoding and standalone, each after a blank, then "?>".
bool TakeDeclaration(Cursor& cursor) {
  cursor.Skip(5);
  for (;;) {
    const bool spaced = cursor.At(' ') || cursor.At('\t') || cursor.At('\n') || cursor.At('\r');
    cursor.SkipBlanks();
    if (cursor.At("?>")) {
      cursor.Skip(2);
      return true;
    }
    Attribute attribute;
    if (!spaced || !TakeAttribute(cursor, attribute)) return false;
    if (attribute.name != "version" && attribute.name != "encoding" &&
        attribute.name != "standalone")
      return false;
    if (attribute.value.find_first_of("<>'") != std::string_view::npos) return false;
  }
}

}  // namespace

const std::string_view* Element::Find(std::string_view attributeName) const {
  for (const Attribute& attribute : attributes)
    if (attribute.name == attributeName) return &attribute.value;
  return nullptr;
}

bool Read(std::string_view text, const std::function<void(const Element&)>& onStart) {
  Cursor cursor(text);
  cursor.SkipBlanks();
  if (cursor.At("<?xml")) {
    if (!TakeDeclaration(cursor)) return false;
    cursor.SkipBlanks();
  }
  std::vector<std::string_view> open;  // the names of the elements not yet closed
  Element element;
  do {
    // A start tag: the cursor is at "<".
    if (!cursor.Take('<')) return false;
    element.depth = static_cast<int>(open.size());
    element.attributes.clear();
    if (!cursor.TakeName(element.name)) return false;
    bool closed = false;
    for (;;) {
      cursor.SkipBlanks();
      if (cursor.Take('/')) {
        if (!cursor.Take('>')) return false;
        closed = true;
        break;
      }
      if (cursor.Take('>')) break;
      Attribute attribute;
      if (!TakeAttribute(cursor, attribute)) return false;
      if (element.Find(attribute.name)) return false;  // TinyXML refuses a repeated name
      element.attributes.push_back(attribute);
    }
    onStart(element);
    if (!closed) {
      if (static_cast<int>(open.size()) >= kMaxXmlNesting) return false;
      open.push_back(element.name);
    }
    // Text and end tags up to the next start tag, or the root's end.
    for (;;) {
      cursor.SkipBlanks();
      if (open.empty()) break;
      if (cursor.At("</")) {
        cursor.Skip(2);
        std::string_view name;
        if (!cursor.TakeName(name) || name != open.back()) return false;
        cursor.SkipBlanks();
        if (!cursor.Take('>')) return false;
        open.pop_back();
      } else if (cursor.At('<')) {
        if (!StartsName(cursor.Next())) return false;
        break;
      } else if (!cursor.TakeText()) {
        return false;
      }
    }
  } while (!open.empty());
  return cursor.AtEnd();
}

}  // namespace PlainXml

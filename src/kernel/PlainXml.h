#pragma once
#include <functional>
#include <string_view>
#include <vector>

// A one-pass reader (expat) for the large XML files our generators write: it builds no
// document: each element's start goes to a callback as it is read (text is passed over),
// which saves TinyXML's allocation of a node per element and attribute.
//
// What TinyXML would read otherwise (entities, processing instructions, names beyond ASCII,
// tabs or line breaks inside values) and any document that is not well-formed answer false:
// the caller then parses the text with TinyXML, whose reading and errors stand. Every
// document the reader accepts, TinyXML reads without error and to the same elements and
// attribute values.
namespace PlainXml {

struct Attribute {
  std::string_view name;
  std::string_view value;  // verbatim: a value with "&" is not plain
};

struct Element {
  int depth = 0;  // the root's is 0
  std::string_view name;
  std::vector<Attribute> attributes;

  // The value of the attribute called name, or nullptr.
  const std::string_view* Find(std::string_view attributeName) const;
};

// Reads text, calling onStart for each element's start in document order. False when the
// text is not plain (onStart may have seen some elements by then).
bool Read(std::string_view text, const std::function<void(const Element&)>& onStart);

}  // namespace PlainXml

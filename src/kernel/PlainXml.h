#pragma once
#include <functional>
#include <string_view>
#include <vector>

// A one-pass reader for XML in the plain form our generators write: an optional declaration
// ("<?xml" with quoted version, encoding and standalone), one root element, elements
// with quoted attributes, text without entities. It builds no document: each element's
// start goes to a callback as it is read (text is passed over), which saves the parser's
// allocation of a node per element and attribute on large files.
//
// Anything outside that form (comments, entities, CDATA, names beyond ASCII, or a broken
// document) answers false: the caller then parses the text with TinyXML, whose
// reading and errors stand. Every document the reader accepts, TinyXML reads without error
// and to the same elements and attribute values.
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

#pragma once
#include <string>

// TinyXML parses nested elements recursively, so a document nested tens of thousands deep
// overflows the stack. Documents are measured before they are parsed and refused beyond
// this depth (the game's own files stay below ten).
constexpr int kMaxXmlNesting = 256;

// The deepest element nesting the parser would reach in text, counted as TinyXML reads it:
// comments, CDATA, declarations and quoted attribute values are opaque; an unclosed start
// tag counts as open. Stops counting once the depth passes limit.
int XmlNestingDepth(const std::string& text, int limit = kMaxXmlNesting);

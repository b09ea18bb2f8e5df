#pragma once
#include <string>

class TiXmlNode;

// "GameInfo.xml" as text editors may save it: a file that begins with the UTF-8 byte-order
// mark holds UTF-8, which the store reads and converts to code page 1251, the code page of
// every text in the program. The next save writes the usual code page 1251 file.
namespace StoreEncoding {

// Takes a leading UTF-8 byte-order mark off text. True when there was one and the rest is
// well-formed UTF-8: the document parsed from it then needs ConvertTexts. Anything else is
// code page 1251 text, as a file without the mark is.
bool TakeUtf8Mark(std::string& text);

// Converts every attribute value and text below node from UTF-8 to code page 1251. A text
// with characters the code page lacks keeps "?" for each and gets a log line naming the
// file; false when there was such a text.
bool ConvertTexts(TiXmlNode& node, const std::string& fileName);

}  // namespace StoreEncoding

#pragma once
#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/Color.h"
#include "kernel/Point.h"
#include "kernel/Rect.h"

// Loads an XML document from a file of the game folder (Windows-style names resolved),
// with the program's error reports: "Файл не найден" for a missing file, "XML" for a parse
// error. An empty file answers false without a report. Texts are code page 1251 bytes.
bool LoadXmlFile(TiXmlDocument& document, const std::string& fileName);
// The same with the name the document was made with (TiXmlDocument doc("GameInfo.xml")).
bool LoadXmlFile(TiXmlDocument& document);
// LoadXmlFile in two steps, for readers that may take the text without a document: the
// file's text with the reports for a missing, too large or too deeply nested file (false
// then, and for an empty file), and the parse of that text with the report of an error.
bool ReadXmlText(const std::string& fileName, std::string& contents);
bool ParseXmlText(TiXmlDocument& document, const std::string& fileName, const std::string& contents);

// Attribute readers: a missing attribute, or one whose text does not begin with a number,
// answers false and leaves the output as it was. A null element reads as missing.
bool ReadIntAttribute(const TiXmlElement* element, const std::string& name, int& out);
bool ReadFloatAttribute(const TiXmlElement* element, const std::string& name, float& out);
// True for the texts "true" and "1", false for anything else (also "TRUE").
bool ReadBoolAttribute(const TiXmlElement* element, const std::string& name, bool& out);
bool ReadStringAttribute(const TiXmlElement* element, const std::string& name, std::string& out);
// Value forms: the attribute read as above, or fallback when it is missing or not a number.
float FloatAttributeOr(const TiXmlElement* element, const std::string& name, float fallback);
bool BoolAttributeOr(const TiXmlElement* element, const std::string& name, bool fallback);

// "x", "y", "width", "height"; each 0 when missing or not a number, and (logged) when
// outside -10,000 .. 10,000.
Rect ReadRectAttributes(const TiXmlElement* element);
// "r", "g", "b", "a"; each 255 when missing or not a number, else its low 8 bits.
Color ReadColorAttributes(const TiXmlElement* element);
// "x" and "y"; each 0 when missing or not a number, and (logged) when outside
// -10,000 .. 10,000.
Point ReadPoint(const TiXmlElement* element);

// Text conversions, always in the "C" locale. The parsers skip leading blanks and read up
// to the first character that does not belong to the number; text that does not begin with
// a number gives 0 (the Try forms answer false instead and leave the output alone).
bool TryStringToInt(const std::string& text, int& out);
bool TryStringToFloat(const std::string& text, float& out);
int StringToInt(const std::string& text);
float StringToFloat(const std::string& text);
// Exactly "true" or "1".
bool StringToBool(const std::string& text);
std::string IntToString(int32_t value);
std::string UIntToString(uint32_t value);
std::string WordToString(uint16_t value);
// Six significant digits without trailing zeros, as "%g" writes them.
std::string FloatToString(float value);

// Appends the pieces of text between runs of the delimiter characters; never an empty
// piece ("a;;b;c" and ";a;b;" give a, b, c and a, b).
void SplitString(const std::string& text, const std::string& delimiters,
                 std::vector<std::string>& out);

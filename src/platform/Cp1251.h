#pragma once
#include <string>

// Text inside the program is code page 1251 bytes; these convert at the boundaries
// (typed text, message boxes, window title, UTF-8 literals in the source).
namespace Cp1251 {

std::string ToUtf8(const std::string& cp1251);
// Characters without a code page 1251 byte are dropped.
std::string FromUtf8(const std::string& utf8);
// The strict form for text read from a file: false when utf8 is not well-formed UTF-8 (a
// stray, truncated or overlong sequence, a surrogate, a code point above U+10FFFF), and out
// is then unspecified. Otherwise out holds the text in code page 1251, each character the
// code page lacks written as '?' and counted in unmapped.
bool FromUtf8Checked(const std::string& utf8, std::string& out, int& unmapped);
// One code point to its byte, or -1 when code page 1251 has none.
int ByteForCodePoint(unsigned codePoint);

}  // namespace Cp1251

// A UTF-8 literal of the source as code page 1251 bytes: W("Ошибка!").
inline std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

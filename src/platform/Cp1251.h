#pragma once
#include <string>

// Text inside the program is code page 1251 bytes; these convert at the boundaries
// (typed text, message boxes, window title, UTF-8 literals in the source).
namespace Cp1251 {

std::string ToUtf8(const std::string& cp1251);
// Characters without a code page 1251 byte are dropped.
std::string FromUtf8(const std::string& utf8);
// One code point to its byte, or -1 when code page 1251 has none.
int ByteForCodePoint(unsigned codePoint);

}  // namespace Cp1251

// A UTF-8 literal of the source as code page 1251 bytes: W("Ошибка!").
inline std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

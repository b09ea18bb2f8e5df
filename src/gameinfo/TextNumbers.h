#pragma once
#include <string>

// Numbers in the store's files and maps, read and written in the "C" locale whatever the
// process locale. Reading follows "%d" / "%f": leading blanks and a sign are taken, the
// number ends at the first character that does not belong to it; text that does not start
// with a number gives the fallback. Integers out of range are clamped.
namespace TextNumbers {

int ParseInt(const std::string& text, int fallback = 0);
float ParseFloat(const std::string& text, float fallback = 0.0f);
// True when the text starts with a number (after blanks and a sign).
bool StartsWithNumber(const std::string& text);
std::string IntToText(int value);

}  // namespace TextNumbers

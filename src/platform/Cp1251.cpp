/*
 * Converts between code page 1251 bytes and UTF-8 using three rules. Bytes below 0x80 stay as they
 * are, 0xC0..0xFF map arithmetically onto U+0410..U+044F, and 0x80..0xBF come from the table.
 * ByteForCodePoint applies the same rules in reverse. FromUtf8 skips malformed sequences and drops
 * characters the code page lacks, while FromUtf8Checked fails on malformed input and writes '?'
 * for unmapped characters.
 */
#include "platform/Cp1251.h"

namespace Cp1251 {
namespace {

// Unicode code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
const unsigned short kHighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

unsigned CodePointOf(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  // A zero entry marks a byte with no character.
  return kHighHalf[byte - 0x80];
}

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Two bytes carry 11 bits. For example, U+0410 becomes 0xD0 0x90.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

int ByteForCodePoint(unsigned cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  // For example, U+0410 gives 0xC0 + 0 = 0xC0.
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
  // Zero entries are skipped so that an unmapped slot never matches.
  for (int i = 0; i < 64; ++i)
    if (kHighHalf[i] != 0 && kHighHalf[i] == cp) return 0x80 + i;
  return -1;
}

std::string ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char c : text) {
    unsigned cp = CodePointOf(c);
    // A zero code point, from a NUL byte or an empty table slot, is left out of the output.
    if (cp != 0) AppendUtf8(out, cp);
  }
  return out;
}

std::string FromUtf8(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned cp;
    size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else { ++i; continue; }  // stray continuation byte
    // A sequence cut off at the end of the input ends the conversion, and its bytes are dropped.
    if (i + len > utf8.size()) break;
    bool valid = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) { valid = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
    // possible lead.
    if (!valid) { ++i; continue; }
    i += len;
    int byte = ByteForCodePoint(cp);
    if (byte >= 0) out += static_cast<char>(byte);
  }
  return out;
}

bool FromUtf8Checked(const std::string& utf8, std::string& out, int& unmapped) {
  out.clear();
  out.reserve(utf8.size());
  unmapped = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned cp;
    size_t len;
    unsigned least;  // the smallest code point the length may carry (shorter is overlong)
    if (c < 0x80) { cp = c; len = 1; least = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; least = 0x80; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; least = 0x800; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; least = 0x10000; }
    else return false;
    if (i + len > utf8.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // An overlong form is rejected here: 0xC0 0x80 decodes to 0, which is below the 0x80 that two
    // bytes must carry.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
    const int byte = ByteForCodePoint(cp);
    if (byte >= 0) {
      out += static_cast<char>(byte);
    } else {
      out += '?';
      ++unmapped;
    }
  }
  return true;
}

}  // namespace Cp1251

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Appends little-endian values to a byte string: the writing side of ByteReader, value for
// value (int32, float, byte, counted string, raw bytes).
class ByteWriter {
 public:
  void Int(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    bytes_.append(bytes, 4);
  }
  void Float(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    Int(bits);
  }
  void Byte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  // An int32 length, then the bytes, no terminator.
  void String(const std::string& text) {
    Int(static_cast<int32_t>(text.size()));
    bytes_.append(text);
  }
  void Bytes(const void* data, size_t n) { bytes_.append(static_cast<const char*>(data), n); }

  const std::string& Data() const { return bytes_; }
  std::string& Data() { return bytes_; }
  size_t Size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

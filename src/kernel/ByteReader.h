#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Reads little-endian values from a byte string held by the caller. Every read reports
// whether the bytes were there, so a truncated file is a clear failure, never an overrun.
class ByteReader {
 public:
  explicit ByteReader(const std::string& bytes) : bytes_(bytes) {}

  bool Skip(size_t n) {
    if (Remaining() < n) return false;
    pos_ += n;
    return true;
  }
  bool Int(int32_t& out) {
    if (Remaining() < 4) return false;
    out = Int32At(bytes_, pos_);
    pos_ += 4;
    return true;
  }
  bool Float(float& out) {
    int32_t bits;
    if (!Int(bits)) return false;
    std::memcpy(&out, &bits, 4);
    return true;
  }
  bool Byte(uint8_t& out) {
    if (Remaining() < 1) return false;
    out = static_cast<uint8_t>(bytes_[pos_++]);
    return true;
  }
  // A counted string: an int32 length, then that many bytes (no terminator). A negative
  // length, one beyond maxLength or beyond the bytes left fails and reads nothing.
  bool String(std::string& out, size_t maxLength) {
    const size_t start = pos_;
    int32_t length;
    if (!Int(length) || length < 0 || static_cast<size_t>(length) > maxLength ||
        static_cast<size_t>(length) > Remaining()) {
      pos_ = start;
      return false;
    }
    out.assign(bytes_, pos_, static_cast<size_t>(length));
    pos_ += static_cast<size_t>(length);
    return true;
  }
  // Raw bytes into a buffer of n bytes.
  bool Bytes(void* out, size_t n) {
    if (Remaining() < n) return false;
    if (n) std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  // Whether the rest of the bytes can hold count records of recordSize bytes.
  bool Holds(int32_t count, size_t recordSize) const {
    return count >= 0 && static_cast<size_t>(count) <= Remaining() / recordSize;
  }
  // Reads a count of records of recordSize bytes that the rest of the bytes can hold.
  bool Count(int32_t& out, size_t recordSize) { return Int(out) && Holds(out, recordSize); }

  size_t Remaining() const { return bytes_.size() - pos_; }
  size_t Position() const { return pos_; }

  // The little-endian 32-bit value at offset; the caller has checked that 4 bytes are there.
  static int32_t Int32At(const std::string& bytes, size_t offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
  }

 private:
  const std::string& bytes_;
  size_t pos_ = 0;
};

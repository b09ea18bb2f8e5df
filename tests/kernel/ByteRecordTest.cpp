// The little-endian writer and the reader's counted strings.
#include <gtest/gtest.h>

#include "kernel/ByteReader.h"
#include "kernel/ByteWriter.h"

namespace {

TEST(ByteRecord, WriterAndReaderRoundTrip) {
  ByteWriter out;
  out.Int(-2);
  out.Float(1.5f);
  out.Byte(0xAB);
  out.String("ChipRemove");
  out.String("");
  // Little-endian: the lowest byte first.
  EXPECT_EQ(std::string("\xFE\xFF\xFF\xFF", 4), out.Data().substr(0, 4));
  // Offset 9 skips the four-byte int, the four-byte float and the one byte, landing on the length
  // prefix of "ChipRemove": ten, stored low byte first.
  EXPECT_EQ(std::string("\x0A\0\0\0", 4), out.Data().substr(9, 4));

  ByteReader in(out.Data());
  int32_t i = 0;
  float f = 0;
  uint8_t b = 0;
  // empty starts as "x" so that the check below proves the zero-length read overwrote it rather
  // than leaving it alone.
  std::string s, empty = "x";
  // The && chain stops at the first read that fails; each success moves the read position forward.
  ASSERT_TRUE(in.Int(i) && in.Float(f) && in.Byte(b) && in.String(s, 255) && in.String(empty, 255));
  EXPECT_EQ(-2, i);
  EXPECT_EQ(1.5f, f);
  EXPECT_EQ(0xAB, b);
  EXPECT_EQ("ChipRemove", s);
  EXPECT_EQ("", empty);
  EXPECT_EQ(0u, in.Remaining());
}

TEST(ByteRecord, ACountedStringBeyondItsLimitOrTheBytesReadsNothing) {
  struct Case {
    const char* what;
    int32_t length;
    size_t bytesThere;
    size_t limit;
  };
  const Case cases[] = {
      {"longer than the limit", 300, 300, 255},
      {"longer than the bytes", 10, 9, 255},
      {"negative", -1, 4, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteWriter out;
    out.Int(c.length);
    // Raw bytes are appended straight to the writer's buffer, so the prefix can claim more bytes
    // than are actually there.
    out.Data() += std::string(c.bytesThere, 'a');
    ByteReader in(out.Data());
    std::string s = "kept";
    EXPECT_FALSE(in.String(s, c.limit));
    EXPECT_EQ("kept", s);
    // The whole buffer is still unread, so a failed string read does not even consume its
    // four-byte length prefix.
    EXPECT_EQ(out.Size(), in.Remaining());  // the length was not consumed
  }
}

}  // namespace

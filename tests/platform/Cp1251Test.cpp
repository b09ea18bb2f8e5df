#include <gtest/gtest.h>

#include "platform/Cp1251.h"

namespace {

TEST(Cp1251, CheckedConversionRefusesWhatIsNotUtf8AndMarksWhatHasNoByte) {
  const struct {
    const char* utf8;
    bool wellFormed;
    const char* cp1251;  // as UTF-8 again, to read; '?' for a character without a byte
    int unmapped;
  } cases[] = {
      {"plain", true, "plain", 0},
      {"Алиса ёЁ №", true, "Алиса ёЁ №", 0},
      {"Zo\xC3\xAB \xE6\x97\xA5", true, "Zo? ?", 2},  // e with diaeresis, a CJK character
      {"\xF0\x9F\x98\x80", true, "?", 1},             // four bytes
      {"", true, "", 0},
      {"\xCE\xF8\xE8\xE1\xEA\xE0", false, "", 0},    // code page 1251 text
      {"a\x80z", false, "", 0},                      // a stray continuation byte
      {"a\xD0", false, "", 0},                       // cut short
      {"\xC0\xAF", false, "", 0},                    // overlong "/"
      {"\xED\xA0\x80", false, "", 0},                // a surrogate
      {"\xF4\x90\x80\x80", false, "", 0},            // above U+10FFFF
  };
  for (const auto& c : cases) {
    std::string out;
    int unmapped = -1;
    ASSERT_EQ(Cp1251::FromUtf8Checked(c.utf8, out, unmapped), c.wellFormed) << c.utf8;
    if (!c.wellFormed) continue;
    EXPECT_EQ(Cp1251::ToUtf8(out), c.cp1251) << c.utf8;
    EXPECT_EQ(unmapped, c.unmapped) << c.utf8;
  }
}

}  // namespace

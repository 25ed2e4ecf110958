// The code page 437 glyph table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "term/cp437.h"

namespace {

// Decodes one UTF-8 sequence that must make up the whole string; -1 when it does not.
long decode_single(const std::string& s) {
  if (s.empty()) return -1;
  unsigned char b = s[0];
  size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 0;
  if (n == 0 || s.size() != n) return -1;
  long cp = n == 1 ? b : n == 2 ? (b & 0x1F) : (b & 0x0F);
  for (size_t i = 1; i < n; i++) {
    unsigned char c = s[i];
    if ((c & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (c & 0x3F);
  }
  return cp;
}

TEST(Cp437, EveryCodeIsOneDistinctPrintableGlyph) {
  std::set<long> seen;
  for (int code = 0; code < 256; code++) {
    long cp = decode_single(term_cp437_utf8(uint8_t(code)));
    ASSERT_GE(cp, 0x20) << "code " << code;
    ASSERT_NE(cp, 0x7F) << "code " << code;
    if (code == 0 || code == 32 || code == 255) {
      EXPECT_EQ(cp, 0x20) << "code " << code;
    } else {
      EXPECT_TRUE(seen.insert(cp).second) << "code " << code << " repeats U+" << std::hex << cp;
    }
  }
}

TEST(Cp437, LandmarksOfEachRange) {
  const struct { int code; long cp; } marks[] = {
      {0x01, 0x263A}, {0x0F, 0x263C}, {0x10, 0x25BA}, {0x1F, 0x25BC}, {'A', 'A'},
      {0x7F, 0x2302}, {0x80, 0x00C7}, {0x9E, 0x20A7}, {0xB0, 0x2591}, {0xB3, 0x2502},
      {0xC4, 0x2500}, {0xC9, 0x2554}, {0xDA, 0x250C}, {0xDB, 0x2588}, {0xDF, 0x2580},
      {0xE1, 0x00DF}, {0xE6, 0x00B5}, {0xF9, 0x2219}, {0xFA, 0x00B7}, {0xFE, 0x25A0},
  };
  for (const auto& m : marks)
    EXPECT_EQ(decode_single(term_cp437_utf8(uint8_t(m.code))), m.cp) << "code " << m.code;
}

}  // namespace

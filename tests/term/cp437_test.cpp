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
  // The lead byte gives the length: 110xxxxx starts two bytes and 1110xxxx three. Anything else
  // above 7Fh, four-byte leads included, gives 0 and is refused below.
  size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 0;
  if (n == 0 || s.size() != n) return -1;
  // The lead byte keeps its low bits and each further byte adds six. E2 94 80 starts with 2,
  // becomes 94h after the second byte and 2500h after the third.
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
    // This also catches a failed decode, since -1 is below 20h.
    ASSERT_GE(cp, 0x20) << "code " << code;
    ASSERT_NE(cp, 0x7F) << "code " << code;
    // These three codes share the blank, so they stay out of the set that checks for repeats.
    if (code == 0 || code == 32 || code == 255) {
      EXPECT_EQ(cp, 0x20) << "code " << code;
    } else {
      EXPECT_TRUE(seen.insert(cp).second) << "code " << code << " repeats U+" << std::hex << cp;
    }
  }
}

TEST(Cp437, LandmarksOfEachRange) {
  // The picks include both ends of the low symbols (01h and 1Fh) and the places where the table
  // changes kind, such as 7Fh to 80h.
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

namespace {

// Text conversion: every code has a character of its own and comes back from it.
TEST(Cp437Text, EveryCodeConvertsBothWays) {
  std::set<std::string> seen;
  for (int code = 0; code < 256; code++) {
    std::string text = term_cp437_text_utf8(uint8_t(code));
    EXPECT_TRUE(seen.insert(text).second) << "code " << code << " shares its character";
    // As glyphs, 0 and 255 are both a plain blank. Text needs a separate character for each, or
    // they could not be told apart on the way back.
    if (code != 0 && code != 255) {
      EXPECT_EQ(text, term_cp437_utf8(uint8_t(code)));
    }
    uint8_t back = 0;
    size_t used = 0;
    ASSERT_EQ(term_cp437_from_utf8(text.data(), text.size(), &back, &used), TERM_UTF8_OK);
    EXPECT_EQ(back, code);
    EXPECT_EQ(used, text.size());
  }
  uint8_t c = 0;
  size_t used = 0;
  ASSERT_EQ(term_cp437_from_utf8("\x01", 1, &c, &used), TERM_UTF8_OK);  // a control code
  // Code 1 can thus be reached from two inputs: the raw control byte and U+263A, its glyph.
  EXPECT_EQ(c, 1);
}

TEST(Cp437Text, RefusesWhatIsNotUtf8OrNotInTheCodePage) {
  // The invalid rows cover a lone continuation byte, cut sequences, overlong forms (C0 A9, E0 80
  // AF), a surrogate (ED A0 80) and a value past U+10FFFF (F4 90 80 80). Each uses up one byte, so
  // after C3 28 the '(' can still be read. A valid character outside the code page uses its full
  // length.
  const struct {
    std::string bytes;
    int result;
    size_t used;
  } cases[] = {
      {"\x80", TERM_UTF8_INVALID, 1},           {"\xC3", TERM_UTF8_INVALID, 1},
      {"\xC3(", TERM_UTF8_INVALID, 1},          {"\xC0\xA9", TERM_UTF8_INVALID, 1},
      {"\xE0\x80\xAF", TERM_UTF8_INVALID, 1},   {"\xED\xA0\x80", TERM_UTF8_INVALID, 1},
      {"\xF4\x90\x80\x80", TERM_UTF8_INVALID, 1}, {"\xFF", TERM_UTF8_INVALID, 1},
      {"\xE2\x82\xAC", TERM_UTF8_NOT_CP437, 3},  // the euro sign
      {"\xF0\x9F\x98\x80", TERM_UTF8_NOT_CP437, 4},
      {"\xC3\xA9x", TERM_UTF8_OK, 2},            // é, then more text
  };
  for (const auto& c : cases) {
    uint8_t code = 0;
    size_t used = 0;
    EXPECT_EQ(term_cp437_from_utf8(c.bytes.data(), c.bytes.size(), &code, &used), c.result)
        << c.bytes;
    EXPECT_EQ(used, c.used) << c.bytes;
  }
}

}  // namespace

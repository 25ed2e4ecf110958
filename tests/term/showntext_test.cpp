// What a message shows of a text the user gave.
#include <gtest/gtest.h>

#include <string>

#include "term/showntext.h"

namespace {

TEST(ShownText, InvisibleBytesAsEscapesAndUtf8AsItIs) {
  struct Case {
    std::string text;
    size_t shown_max;
    std::string shown;
  };
  const Case cases[] = {
      {"9600", 60, "9600"},
      {"9600\x01", 60, "9600\\x01"},
      {"a\tb\x7F", 60, "a\\x09b\\x7F"},
      {"two\r\nlines", 60, "two\\r\\nlines"},
      {"96\xC2\xA0" "00", 60, "96\xC2\xA0" "00"},  // a no-break space stays one
      {"Caf\xE9", 60, "Caf\\xE9"},                 // not UTF-8
      {"\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80", 4, "\xE2\x94\x80\xE2\x94\x80\xE2\x80\xA6"},  // cut at a character
      {std::string("a\0b", 3), 60, "a\\x00b"},
  };
  for (const Case& c : cases) {
    char out[256];
    term_shown_text(c.text.data(), c.text.size(), c.shown_max, out, sizeof out);
    EXPECT_EQ(std::string(out), c.shown) << testing::PrintToString(c.text);
  }
  char small[12];  // never past the end, always terminated
  term_shown_text("\x01\x02\x03\x04\x05", 5, 60, small, sizeof small);
  EXPECT_LT(std::string(small).size(), sizeof small);
}

}  // namespace

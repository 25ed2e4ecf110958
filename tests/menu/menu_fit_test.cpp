// Lines fitted to a width: shortened at a word, never cut inside one, the answer of a
// question kept.
#include "menu/menu_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MenuFit, LinesShortenAtAWordAndKeepTheAnswer) {
  // The mark is a single character and counts towards the width, so a shortened line has width - 1
  // left for its words.
  const std::string mark(1, MENU_FIT_MARK);
  struct Case {
    const char* what;
    std::string text;
    int width;
    std::string fitted;
  };
  // At width 60 the answer from the colon on takes 34, below the limit of 40. The 21 characters
  // before it and the mark make 56, and " disk" would make 61. The path has no blank to stop at,
  // so it alone is cut inside a word: 9 characters and the mark.
  const Case cases[] = {
      {"a line that fits", "Sorted; F2 saves", 20, "Sorted; F2 saves"},
      {"exactly the width", "abc def", 7, "abc def"},
      {"shortened after a whole word", "one two three four", 12, "one two" + mark},
      {"a word ending at the edge stays whole", "one two three", 8, "one two" + mark},
      {"the answer of a question kept",
       " The files changed on disk since they were read: Y writes over them, N keeps them", 60,
       " The files changed on" + mark + ": Y writes over them, N keeps them"},
      {"an answer longer than two thirds of the width is no answer",
       "Phone: \"1.2.3.4.5.6.7.8.9.0.1\" holds more than 10 '.' and would read as no phone number",
       60, "Phone: \"1.2.3.4.5.6.7.8.9.0.1\" holds more than 10 '.' and" + mark},
      {"one word longer than the width", "C:\\very\\long\\folder\\qv.fon", 10,
       "C:\\very\\l" + mark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char out[128];
    // The buffer is larger than the widest width here, 60, so the width alone decides where a line
    // is cut.
    menu_fit_line(out, sizeof out, c.text.c_str(), c.width);
    EXPECT_EQ(std::string(out), c.fitted);
    EXPECT_LE(std::string(out).size(), static_cast<size_t>(c.width));
  }
}

}  // namespace

// The tokenizer, as a table of lines and the tokens they give.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "install/cfg_token.h"

namespace {

// The part of the tokenizer's arguments that depends on what is being scanned; blanks and the
// escape are the same for each case.
struct TokenSet {
  int case_mode;
  const char* breaks;
  const char* quotes;
};

const TokenSet KEY_READER = {CFG_CASE_LOWER, CFG_KEY_BREAKS, CFG_QUOTES};
// Differs from the key reader only in case folding, so both split a line at the same positions
// while this one returns the key as spelled.
const TokenSet KEY_WRITER = {CFG_CASE_KEEP, CFG_KEY_BREAKS, CFG_QUOTES};
const TokenSet ELEMENT = {CFG_CASE_LOWER, CFG_ELEMENT_BREAKS, CFG_QUOTES};
const TokenSet VALUE = {CFG_CASE_LOWER, CFG_VALUE_BREAKS, CFG_QUOTES};
const TokenSet UPPER = {CFG_CASE_UPPER, CFG_KEY_BREAKS, "\"'"};

// One call on a line, not a whole line split up. To follow a line further, a second case starts at
// the end position of the first, as the two for "Port = 3" do with 8.
struct TokenCase {
  const char* what;
  TokenSet set;
  std::string line;
  int start;
  std::string token;
  // Zero both at the end of the line and when a blank ended the token with another word following;
  // only the end position tells these apart.
  char break_used;
  // Where the next call would start. A break character is consumed, but a quote or an escape that
  // begins the next token is not: ab"c" stops at 2, on the quote, so that the next call sees it
  // open.
  int end;
  int quoted;
};

// Blanks after a token are skipped to look for a break: in " 27 , 19" the comma at index 4 is
// consumed and the position becomes 5. Folding spares quoted text but not the text around an
// escape, so a`=B gives a=b. An unclosed quote takes in the line feed too and reports no break.
const TokenCase CASES[] = {
    {"spaces around the key", KEY_READER, "  Port = 3   % modem line\n", 0, "port", '=', 8, 0},
    {"the writer keeps case", KEY_WRITER, "  Port = 3   % modem line\n", 0, "Port", '=', 8, 0},
    {"value up to a comment", VALUE, "  Port = 3   % modem line\n", 8, "3", '%', 14, 0},
    {"line feed ends a token", VALUE, "port\n", 0, "port", '\n', 5, 0},
    {"end of line ends a token", VALUE, "ab", 0, "ab", 0, 2, 0},
    {"a word ends at a space", KEY_READER, "ab cd=1", 0, "ab", 0, 3, 0},
    {"tab is part of a token", KEY_READER, "a\tb = 1", 0, "a\tb", '=', 5, 0},
    {"a quote right after a word", KEY_READER, "ab\"c\"=1", 0, "ab", '"', 2, 0},
    {"that quote read again", KEY_READER, "ab\"c\"=1", 2, "c", '=', 6, 1},
    {"a quote after a closing quote", KEY_READER, "\"a\"\"b\"", 0, "a", '"', 3, 1},
    {"quotes keep case and spaces", VALUE, "\"ATDT 9,\"\n", 0, "ATDT 9,", '\n', 10, 1},
    {"breaks inside quotes", KEY_READER, "\"a=b%\"=", 0, "a=b%", '=', 7, 1},
    {"an unclosed quote runs to the end", VALUE, "\"ATDT 9,\n", 0, "ATDT 9,\n", 0, 9, 1},
    {"the other quote inside quotes", UPPER, "'a\"b'", 0, "a\"b", 0, 5, 1},
    {"case mode 1 folds up", UPPER, "abC \"def\"", 0, "ABC", '"', 4, 0},
    {"escape takes = literally", KEY_READER, "a`=B=1", 0, "a=b", '=', 5, 0},
    {"escape starts a token", KEY_READER, "  `\"x=1", 0, "\"x", '=', 6, 0},
    {"escape inside quotes", VALUE, "\"a`\"b\"", 0, "a\"b", 0, 6, 1},
    {"escape before the end stands for itself", VALUE, "ab`", 0, "ab`", 0, 3, 0},
    {"escape after a word is not consumed", VALUE, "ab `c", 0, "ab", 0, 3, 0},
    {"list element", ELEMENT, "0,1,53\n", 2, "1", ',', 4, 0},
    {"empty element", ELEMENT, ",,", 0, "", ',', 1, 0},
    {"blanks before a break", ELEMENT, " 27 , 19", 0, "27", ',', 5, 0},
};

// Failures name the case, not its bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.what; }

// Holds no state. The parameterised tests are registered under the prefix Lines, which keeps them
// apart from the plain tests below that use the same suite name.
class Tokenizer : public testing::TestWithParam<TokenCase> {};

TEST_P(Tokenizer, GivesTokenBreakAndPosition) {
  const TokenCase& c = GetParam();
  char token[CFG_TOKEN_SIZE];
  // Neither this value nor the 7 below is expected by a case, so an output that the call failed to
  // set would be noticed.
  char brk = 'z';
  int position = c.start;
  int quoted = 7;
  int result = cfg_next_token(c.set.case_mode, token, CFG_TOKEN_SIZE, c.line.c_str(), CFG_WHITE,
                              c.set.breaks, c.set.quotes, CFG_ESCAPE, &brk, &position, &quoted);
  // Zero means a token was delivered, even an empty one, as for the first comma of ",,".
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::string(token), c.token);
  EXPECT_EQ(brk, c.break_used);
  EXPECT_EQ(position, c.end);
  EXPECT_EQ(quoted, c.quoted);
}

INSTANTIATE_TEST_SUITE_P(Lines, Tokenizer, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<TokenCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

TEST(Tokenizer, AtTheTerminatorReturnsOneAndLeavesTheToken) {
  char token[CFG_TOKEN_SIZE] = "old";
  char brk = 'z';
  int quoted = 7;
  // The index of the terminating NUL of "ab=c". The return value of 1 tells this apart from an
  // empty token, and while the token buffer keeps its old text, the break and the quoted flag are
  // cleared.
  int position = 4;
  EXPECT_EQ(cfg_next_token(CFG_CASE_LOWER, token, CFG_TOKEN_SIZE, "ab=c", CFG_WHITE,
                           CFG_VALUE_BREAKS, CFG_QUOTES, CFG_ESCAPE, &brk, &position, &quoted),
            1);
  EXPECT_STREQ(token, "old");
  EXPECT_EQ(brk, 0);
  EXPECT_EQ(quoted, 0);
  EXPECT_EQ(position, 4);
}

TEST(Tokenizer, SurplusOfALongTokenIsLostAndTheScanGoesOn) {
  std::string line = std::string(100, 'X') + "=1";
  char token[CFG_TOKEN_SIZE];
  char brk = 0;
  int quoted = 0;
  int position = 0;
  cfg_next_token(CFG_CASE_LOWER, token, CFG_TOKEN_SIZE, line.c_str(), CFG_WHITE, CFG_KEY_BREAKS,
                 CFG_QUOTES, CFG_ESCAPE, &brk, &position, &quoted);
  // The 80-byte buffer keeps 79 characters and the terminator. The scan still runs over all 100 to
  // the equals sign at index 100, so the rest of the key is not mistaken for a new token.
  EXPECT_EQ(std::string(token), std::string(79, 'x'));
  EXPECT_EQ(brk, '=');
  EXPECT_EQ(position, 101);

  // A small buffer holds token_size - 1 characters.
  char small[4];
  position = 0;
  cfg_next_token(CFG_CASE_KEEP, small, sizeof small, "abcdef,g", CFG_WHITE, CFG_ELEMENT_BREAKS,
                 CFG_QUOTES, CFG_ESCAPE, &brk, &position, &quoted);
  EXPECT_STREQ(small, "abc");
  // One past the comma at index 6, although only three characters were stored.
  EXPECT_EQ(position, 7);
}

TEST(Tokenizer, CharIndex) {
  EXPECT_EQ(cfg_char_index('=', "=%\n"), 0);
  EXPECT_EQ(cfg_char_index('\n', "=%\n"), 2);
  EXPECT_EQ(cfg_char_index('x', "=%\n"), -1);
  // Unlike strchr, the search does not match the terminator of the set, so the end of a line is
  // never taken for a break character.
  EXPECT_EQ(cfg_char_index('\0', "=%\n"), -1);
  EXPECT_EQ(cfg_char_index('a', ""), -1);
}

}  // namespace

// Bracketed paste: what the key decoder gives between the paste's start and end, and the
// text a paste gathers into.
#include "term/paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/term/paste_bytes.h"

namespace {

std::vector<int> decode(const std::string& bytes) {
  TermKeyDecoder d;
  term_keydec_init(&d, 0);
  std::vector<int> out;
  for (unsigned char b : bytes) {
    for (int k = term_keydec_feed(&d, b); k != TERM_KEY_NONE; k = term_keydec_next(&d))
      out.push_back(k);
  }
  return out;
}

constexpr int P = TERM_KEY_PASTED, LINE = TERM_KEY_PASTED_LINE_END, DROP = TERM_KEY_PASTED_DROPPED;
constexpr int START = TERM_KEY_PASTE_START, END = TERM_KEY_PASTE_END;

// Inside a paste no byte is a key: Esc, Enter, Tab, Backspace and the Ctrl letters are
// text or dropped; after the paste's end keys are keys again.
TEST(Paste, TheDecoderGivesTextBetweenStartAndEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"letters", "\x1b[200~ab\x1b[201~", {START, P + 'a', P + 'b', END}},
      {"CR, LF and CR LF are one line end each", "\x1b[200~a\rb\nc\r\nd\x1b[201~",
       {START, P + 'a', LINE, P + 'b', LINE, P + 'c', LINE, P + 'd', END}},
      {"a Tab is a blank", "\x1b[200~a\tb\x1b[201~", {START, P + 'a', P + ' ', P + 'b', END}},
      {"control characters and DEL are dropped", "\x1b[200~\x01\x08\x7f\x1b[201~",
       {START, DROP, DROP, DROP, END}},
      {"a lone Esc is dropped, what follows is text", "\x1b[200~\x1b" "x\x1b[201~",
       {START, DROP, P + 'x', END}},
      {"an Esc [ that is not the end", "\x1b[200~\x1b[A\x1b[201~",
       {START, DROP, P + 'A', END}},
      {"UTF-8 to code page 437, symbols below 32 too", "\x1b[200~\xc3\xa9\xe2\x86\x90\x1b[201~",
       {START, P + 0x82, P + 0x1B, END}},
      {"a character the code page lacks", "\x1b[200~\xe2\x82\xac" "a\x1b[201~",
       {START, DROP, P + 'a', END}},
      {"broken UTF-8", "\x1b[200~\xc3z\x1b[201~", {START, DROP, P + 'z', END}},
      {"keys again after the end", "\x1b[200~a\x1b[201~\r\x1b", {START, P + 'a', END, 0x1C0D}},
      {"an end without a start is nothing", "\x1b[201~x", {0x2D78}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode(c.bytes), c.want);
  }
}

// A pause inside a paste (a terminal that sends it in pieces) drops no text and ends
// nothing: the decoder is not waiting for a key there.
TEST(Paste, APauseInsideAPasteKeepsThePasteGoing) {
  TermKeyDecoder d;
  term_keydec_init(&d, 0);
  for (unsigned char b : std::string("\x1b[200~ab")) term_keydec_feed(&d, b);
  EXPECT_FALSE(term_keydec_waiting(&d));
  EXPECT_EQ(term_keydec_timeout(&d), TERM_KEY_NONE);
  EXPECT_EQ(term_keydec_feed(&d, '\r'), TERM_KEY_PASTED_LINE_END);
}

TEST(Paste, LineEndsBecomeOneBlankBetweenText) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
    bool dropped;
  };
  const Case cases[] = {
      {"three lines", "X\r\nS\r\nThird", "X S Third", false},
      {"a line copied with its line end", "Pelican Board\n", "Pelican Board", false},
      {"blank lines between", "a\n\n\nb", "a b", false},
      {"line ends first", "\r\n\r\nab", "ab", false},
      {"the euro sign is dropped", "10 \xe2\x82\xac", "10 ", true},
      {"beyond the most kept", std::string(TERM_PASTE_MAX + 5, 'x'),
       std::string(TERM_PASTE_MAX, 'x'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TermPaste p = paste_of(c.bytes);
    EXPECT_EQ(paste_text(p), c.text);
    EXPECT_EQ(p.dropped, c.dropped);
  }
}

}  // namespace

/*
 * Runs terminal input bytes through a TermKeyDecoder and compares the key words that come out with
 * fixed tables, then tries random input. Nearly all tests go through decode(), which sets up a new
 * decoder for each call, so no state passes between cases. In a key word the low byte is the
 * character and the high byte the PC scan code: 0x1E61 is the A key giving 'a'. Keys without a
 * character have a zero low byte; characters outside ASCII that arrive as UTF-8 have a zero high
 * byte.
 */
#include "term/keydecode.h"

#include "term/cp437.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Keys = std::vector<int>;

// Feeds each burst byte by byte; after each burst no byte comes in time, so a waiting
// decoder times out.
Keys decode(const std::vector<std::string>& bursts, int flags = 0) {
  TermKeyDecoder d;
  term_keydec_init(&d, flags);
  Keys keys;
  for (const std::string& burst : bursts) {
    for (unsigned char b : burst) {
      int k = term_keydec_feed(&d, b);
      if (k != TERM_KEY_NONE) keys.push_back(k);
      // One byte can finish two keys. With TERM_KEYDEC_ESC_ALONE the Esc of Esc x is held until x
      // shows that no sequence begins; feed then returns 0x011B and next gives 0x2D78.
      if (k != TERM_KEY_NONE && (k = term_keydec_next(&d)) != TERM_KEY_NONE) keys.push_back(k);
    }
    // The pause settles what is held: a lone Esc becomes 0x011B, while a half-read sequence such
    // as Esc [ 1 ; gives TERM_KEY_NONE and is dropped.
    if (term_keydec_waiting(&d)) {
      int k = term_keydec_timeout(&d);
      if (k != TERM_KEY_NONE) keys.push_back(k);
    }
    EXPECT_FALSE(term_keydec_waiting(&d));
  }
  return keys;
}

// Key lists are compared as text so that a failed test prints hex words, not decimal numbers.
std::string hex(const Keys& keys) {
  std::string s;
  for (int k : keys) {
    char buf[8];
    snprintf(buf, sizeof buf, "%04X ", k);
    s += buf;
  }
  return s;
}

struct Case {
  const char* what;
  // A std::string rather than a char pointer, so that a case can hold a NUL byte, as Ctrl+@ does.
  std::string bytes;
  Keys want;
};

void check_table(const std::vector<Case>& cases, int flags = 0) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hex(decode({c.bytes}, flags)), hex(c.want));
  }
}

// Shifted and plain characters share their key's scan code: '1' is 0x0231 and '!' is 0x0221. Ctrl
// keeps it too and changes the low byte, so Ctrl+A is 0x1E01.
TEST(KeyDecode, CharactersAndControlKeys) {
  check_table({
      {"letters", "aZ", {0x1E61, 0x2C5A}},
      {"digits and shifted digits", "1!0)", {0x0231, 0x0221, 0x0B30, 0x0B29}},
      {"punctuation", "-=[];'`\\,./", {0x0C2D, 0x0D3D, 0x1A5B, 0x1B5D, 0x273B, 0x2827, 0x2960,
                                       0x2B5C, 0x332C, 0x342E, 0x352F}},
      {"space", " ", {0x3920}},
      {"enter", "\r", {0x1C0D}},
      {"line feed from a terminal is ctrl+enter", "\n", {0x1C0A}},
      {"tab", "\t", {0x0F09}},
      {"backspace as DEL and as BS", "\x7f\x08", {0x0E08, 0x0E08}},
      {"ctrl+letters", "\x01\x13\x1a", {0x1E01, 0x1F13, 0x2C1A}},
      {"ctrl+@", std::string(1, '\0'), {0x0300}},
      {"ctrl+\\ ] ^ _", "\x1c\x1d\x1e\x1f", {0x2B1C, 0x1B1D, 0x071E, 0x0C1F}},
  });
  EXPECT_EQ(hex(decode({"\n"}, TERM_KEYDEC_LF_IS_ENTER)), hex({0x1C0D}));
}

// From a pipe an Esc stays Esc before any key, and still begins sequences.
TEST(KeyDecode, PipedEscIsAlwaysEsc) {
  const int pipe = TERM_KEYDEC_LF_IS_ENTER | TERM_KEYDEC_ESC_ALONE;
  check_table({
      {"esc then a letter", "\x1bx", {0x011B, 0x2D78}},
      {"esc then enter", "\x1b\r\x1b\n", {0x011B, 0x1C0D, 0x011B, 0x1C0D}},
      {"esc esc", "\x1b\x1b", {0x011B, 0x011B}},
      {"esc then a character", "\x1b\xc3\xa9", {0x011B, 0x0082}},
      {"sequences", "\x1b[A\x1bOP\x1b\x1b[B", {0x4800, 0x3B00, 0x011B, 0x5000}},
      {"alt through CSI u", "\x1b[120;3u", {0x2D00}},
  }, pipe);
}

TEST(KeyDecode, XtermCursorAndEditingKeys) {
  check_table({
      {"arrows, normal mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {0x4800, 0x5000, 0x4D00, 0x4B00}},
      {"arrows, application mode", "\x1bOA\x1bOB\x1bOC\x1bOD", {0x4800, 0x5000, 0x4D00, 0x4B00}},
      {"home and end", "\x1b[H\x1b[F\x1bOH\x1bOF", {0x4700, 0x4F00, 0x4700, 0x4F00}},
      {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0x5200, 0x5300, 0x4900, 0x5100}},
      {"keypad 5", "\x1b[E", {0x4C00}},
      {"shift+tab", "\x1b[Z", {0x0F00}},
  });
}

// The numbers before ~ skip 16 and 22, and the codes jump from 0x4400 for F10 to 0x8500 for F11,
// so no single offset gives either. In the Linux console form the second [ must not end the
// sequence, or the letter after it would come out as a key.
TEST(KeyDecode, FunctionKeys) {
  check_table({
      {"F1-F4 xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
      {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400, 0x8500, 0x8600}},
      {"F1-F5 linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}},
      {"F1-F4 rxvt and vt220", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
  });
}

// The modifier parameter is 1 plus a bit set: Shift 1, Alt 2, Ctrl 4. So 5 is Ctrl, 3 is Alt, and
// 7 is Ctrl with Alt (1+2+4), where Alt wins: 0x9800, not 0x8D00.
TEST(KeyDecode, ModifiedKeys) {
  check_table({
      {"ctrl arrows", "\x1b[1;5A\x1b[1;5B\x1b[1;5D\x1b[1;5C", {0x8D00, 0x9100, 0x7300, 0x7400}},
      {"alt arrows", "\x1b[1;3A\x1b[1;3B\x1b[1;3D\x1b[1;3C", {0x9800, 0xA000, 0x9B00, 0x9D00}},
      {"shift arrow is the plain key", "\x1b[1;2C", {0x4D00}},
      {"ctrl home end pgup pgdn", "\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", {0x7700, 0x7500, 0x8400, 0x7600}},
      {"alt and ctrl ins del", "\x1b[2;3~\x1b[3;5~", {0xA200, 0x9300}},
      {"modified arrows in application mode", "\x1bO5A\x1bO3D", {0x8D00, 0x9B00}},
      {"shift ctrl alt F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", {0x5400, 0x5E00, 0x6800}},
      {"shift F5 ctrl F10 alt F12", "\x1b[15;2~\x1b[21;5~\x1b[24;3~", {0x5800, 0x6700, 0x8C00}},
      {"shift ctrl F11", "\x1b[23;2~\x1b[23;5~", {0x8700, 0x8900}},
      {"alt wins over ctrl", "\x1b[1;7A", {0x9800}},
      {"linux console shift F3 F10", "\x1b[25~\x1b[34~", {0x5600, 0x5D00}},
  });
}

// rxvt puts the modifier in the final byte, $ for Shift and ^ for Ctrl, so Esc [ 23 $ is
// Shift+F11. Yet $ cannot end every sequence, since a mode report has it before its final y. CSI u
// gives character then modifier, 97;5 for Ctrl+A; modifyOtherKeys gives modifier then character
// after its 27.
TEST(KeyDecode, RxvtScreenAndTmuxForms) {
  check_table({
      {"rxvt home end", "\x1b[7~\x1b[8~", {0x4700, 0x4F00}},
      {"vt220 home end of screen and tmux", "\x1b[1~\x1b[4~", {0x4700, 0x4F00}},
      {"rxvt shift", "\x1b[2$\x1b[23$\x1b[b", {0x5200, 0x8700, 0x5000}},
      {"rxvt ctrl", "\x1b[11^\x1b[5^\x1b[24^", {0x5E00, 0x8400, 0x8A00}},
      {"rxvt ctrl arrows", "\x1bOa\x1bOb\x1bOd\x1bOc", {0x8D00, 0x9100, 0x7300, 0x7400}},
      {"keypad in application mode", "\x1bOM\x1bOp\x1bOy\x1bOk\x1bOm",
       {0x1C0D, 0x5230, 0x4939, 0x4E2B, 0x4A2D}},
      {"CSI u and modifyOtherKeys", "\x1b[97;5u\x1b[9;2u\x1b[27u\x1b[27;5;97~",
       {0x1E01, 0x0F00, 0x011B, 0x1E01}},
  });
}

TEST(KeyDecode, AltAndEscape) {
  struct Timed {
    const char* what;
    std::vector<std::string> bursts;
    Keys want;
  };
  // Where the pause falls decides the key: Esc [ and then a pause is Alt+[, but Esc [ A in one
  // burst is an arrow. Literals such as "\x1b" "A" are split because a hex escape takes in every
  // hex digit after it.
  const Timed cases[] = {
      {"alt letter", {"\x1bx", "\x1b" "A"}, {0x2D00, 0x1E00}},
      {"alt digits", {"\x1b" "1\x1b" "0\x1b-"}, {0x7800, 0x8100, 0x8200}},
      {"alt backspace enter tab", {"\x1b\x7f\x1b\r\x1b\t"}, {0x0E00, 0x1C00, 0xA500}},
      {"lone esc after the wait", {"\x1b"}, {0x011B}},
      {"esc does not swallow the next key", {"\x1b", "x"}, {0x011B, 0x2D78}},
      {"esc before an arrow", {"\x1b", "\x1b[A"}, {0x011B, 0x4800}},
      {"two escs", {"\x1b\x1b"}, {0x011B, 0x011B}},
      {"esc esc then a sequence", {"\x1b\x1b[B"}, {0x011B, 0x5000}},
      {"alt [ and alt O", {"\x1b[", "\x1bO"}, {0x1A00, 0x1800}},
      {"a sequence cut by the wait is dropped", {"\x1b[1;", "a"}, {0x1E61}},
  };
  for (const Timed& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hex(decode(c.bursts)), hex(c.want));
  }
}

// Broken input must give nothing and leave the letter after it intact. The overlong E0 80 A9 would
// come to 29h, a ')', if it were accepted; a C3 cut short by 'd' is dropped, but the 'd' still
// counts.
TEST(KeyDecode, Utf8ToCodePage437) {
  check_table({
      {"latin letters", "\xc3\xa9\xc3\xbc\xc3\x87\xc3\xbf", {0x0082, 0x0081, 0x0080, 0x0098}},
      {"box drawing and shades", "\xe2\x94\x80\xe2\x95\xac\xe2\x96\x91\xe2\x96\x88", {0x00C4, 0x00CE, 0x00B0, 0x00DB}},
      {"greek and maths", "\xce\xb1\xc3\x9f\xe2\x88\x9e\xc2\xb1", {0x00E0, 0x00E1, 0x00EC, 0x00F1}},
      {"no-break space", "\xc2\xa0", {0x00FF}},
      {"the PC's symbols", "\xe2\x99\xa5\xc2\xa7\xe2\x8c\x82", {0x0003, 0x0015, 0x007F}},
      {"no code page 437 form", "\xe2\x82\xac" "a", {0x1E61}},
      {"4-byte character", "\xf0\x9f\x98\x80" "b", {0x3062}},
      {"stray and invalid bytes", "\x80\xff\xc0\xaf" "c", {0x2E63}},
      {"cut short by a new character", "\xc3" "d", {0x2064}},
      {"surrogate", "\xed\xa0\x80" "e", {0x1265}},
      {"overlong", "\xe0\x80\xa9" "f", {0x2166}},
  });
}

// The trailing x shows that the decoder is back at its start: a sequence ended too early would
// leak its remaining bytes as keys before 0x2D78. The X10 mouse report runs three bytes past its
// M.
TEST(KeyDecode, UnknownSequencesAreDroppedWhole) {
  check_table({
      {"unknown tilde number", "\x1b[99~x", {0x2D78}},
      {"unknown final", "\x1b[1;5Xx", {0x2D78}},
      {"device attributes answer", "\x1b[?62;1;6cx", {0x2D78}},
      {"mode report", "\x1b[?2026;2$yx", {0x2D78}},
      {"cursor position report", "\x1b[12;40Rx", {0x2D78}},
      {"sgr mouse", "\x1b[<0;10;5Mx\x1b[<0;10;5m", {0x2D78}},
      {"x10 mouse", "\x1b[M !!x", {0x2D78}},
      {"focus", "\x1b[I\x1b[Ox", {0x2D78}},
      {"overlong parameters", "\x1b[" + std::string(60, '1') + "~x", {0x2D78}},
      {"unknown ss3", "\x1bOzx", {0x2D78}},
      {"interrupted by a new sequence", "\x1b[1;5\x1bOS", {0x3E00}},
      {"linux console unknown", "\x1b[[Zx", {0x2D78}},
  });
}

// What the display shows for a code, typed back, is that code: the two tables agree.
TEST(KeyDecode, TypedGlyphsGiveTheirCodes) {
  for (int code = 1; code < 255; code++) {
    // Codes 20h-7Eh are skipped since ASCII bytes come with a scan code, 'a' as 0x1E61 and not
    // 0x0061.
    if (code >= 0x20 && code < 0x7F) continue;
    SCOPED_TRACE(code);
    TermKeyDecoder d;
    term_keydec_init(&d, 0);
    int key = TERM_KEY_NONE;
    for (const char* p = term_cp437_utf8(static_cast<uint8_t>(code)); *p; p++)
      key = term_keydec_feed(&d, static_cast<uint8_t>(*p));
    EXPECT_EQ(key, code);
  }
}

// The symbols of codes 01h-1Fh and 7Fh typed as UTF-8 are characters, told apart from the
// keys that send those control codes (Esc, Tab, Backspace, Enter, the Ctrl letters).
TEST(KeyDecode, SymbolsBelow32AreCharactersNotControlKeys) {
  std::vector<int> codes;
  for (int code = 1; code < 32; code++) codes.push_back(code);
  codes.push_back(0x7F);
  for (int code : codes) {
    SCOPED_TRACE(code);
    Keys typed = decode({term_cp437_utf8(static_cast<uint8_t>(code))});
    ASSERT_EQ(typed.size(), 1u);
    // Code 1Bh shows the difference: typed as the UTF-8 of its arrow symbol it is 0x001B, while
    // the byte 1Bh gives the Esc key, 0x011B.
    EXPECT_TRUE(term_key_is_glyph(typed[0]));
    Keys control = decode({std::string(1, static_cast<char>(code))});
    for (int k : control) EXPECT_FALSE(term_key_is_glyph(k)) << hex(control);
  }
  EXPECT_FALSE(term_key_is_glyph(0x1E61));  // a
  EXPECT_FALSE(term_key_is_glyph(0x0082));  // é
  EXPECT_FALSE(term_key_is_glyph(0x3B00));  // F1
}

// Bytes that begin a sequence never come out as loose characters: whatever the
// parameters and final byte, a CSI sequence gives a key without a character code or
// nothing. (Esc [ Z, CSI u and modifyOtherKeys carry characters on purpose.)
TEST(KeyDecode, NoSequenceLeaksItsLetters) {
  std::mt19937 rng(12345);
  const std::string param_bytes = "0123456789;:<=>?";
  for (int i = 0; i < 20000; i++) {
    std::string seq = "\x1b[";
    int n = static_cast<int>(rng() % 8);
    for (int j = 0; j < n; j++) seq += param_bytes[rng() % param_bytes.size()];
    char final = static_cast<char>(0x40 + rng() % 0x3F);
    // M is left out as well because in an X10 mouse report three more bytes follow it.
    if (final == 'u' || final == '~' || final == 'M' || final == 'Z') continue;
    seq += final;
    Keys keys = decode({seq, "k"});
    // Must stop the test here, as back() on an empty vector is undefined. The message leaves out
    // the leading Esc so that printing it sends the terminal no live sequence.
    ASSERT_FALSE(keys.empty()) << seq.substr(1);
    EXPECT_EQ(keys.back(), 0x256B) << seq.substr(1);
    for (size_t k = 0; k + 1 < keys.size(); k++) EXPECT_EQ(keys[k] & 0xFF, 0) << seq.substr(1);
  }
}

// Any bytes at all: key words stay in range, and after a pause the decoder takes the
// next key as it should.
TEST(KeyDecode, RandomBytesLeaveTheDecoderSound) {
  std::mt19937 rng(777);
  for (int i = 0; i < 5000; i++) {
    std::string junk;
    int n = 1 + static_cast<int>(rng() % 40);
    for (int j = 0; j < n; j++) junk += static_cast<char>(rng() % 256);
    // The pause between the bursts settles an Esc left at the end of the junk; in one burst it
    // would turn the Enter into Alt+Enter, 0x1C00.
    Keys keys = decode({junk, "\r"});
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), 0x1C0D);
    for (int k : keys) EXPECT_TRUE(k >= 0 && k <= 0xFFFF);
  }
}

}  // namespace

namespace {

// Asked for, a character without a code page 437 code is reported, by UTF-8 and by its
// code in a CSI u report; invalid bytes stay dropped.
TEST(KeyDecode, CharactersTheCodePageLacksReportedWhenAsked) {
  // One word stands for the whole character, not one for each byte: the three UTF-8 bytes of the
  // euro sign and its decimal code 8364 give the same result.
  const Keys euro_then_a = {TERM_KEY_UNMAPPED, 0x1E61};
  EXPECT_EQ(decode({"\xe2\x82\xac" "a"}, TERM_KEYDEC_UNMAPPED), euro_then_a);
  EXPECT_EQ(decode({"\x1b[8364u" "a"}, TERM_KEYDEC_UNMAPPED), euro_then_a);
  EXPECT_EQ(decode({"\xf0\x9f\x98\x80"}, TERM_KEYDEC_UNMAPPED), Keys{TERM_KEY_UNMAPPED});
  EXPECT_EQ(decode({"\x80\xff" "c"}, TERM_KEYDEC_UNMAPPED), Keys{0x2E63});
  EXPECT_EQ(decode({"\xc3\xa9"}, TERM_KEYDEC_UNMAPPED), Keys{0x0082});
}

}  // namespace

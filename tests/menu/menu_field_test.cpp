// The text field's line editor: key sequences over a starting text, the text, cursor
// and first shown character they leave, and what each key did.
#include "menu/menu_field.h"

#include <gtest/gtest.h>

#include "menu/menu.h"
#include "menu/menu_keys.h"
#include "pc/pc.h"
#include "pc/pckbd.h"
#include "term/cp437.h"
#include "tests/term/paste_bytes.h"

#include <string>
#include <vector>

namespace {

// Each of these words has a zero low byte and the key's number in the high byte, so none can equal
// a typed character code, which stays at 0xFF or below. BS is the exception: Backspace is the
// plain code 8.
constexpr int16_t LEFT = 0x4B00, RIGHT = 0x4D00, HOME = 0x4700, END = 0x4F00;
constexpr int16_t BS = 8, DEL = 0x5300, INS = 0x5200;
constexpr int16_t CTRL_LEFT = 0x7300, CTRL_RIGHT = 0x7400;

// Reading through unsigned char keeps codes from 0x80 up positive. A signed char holding 0x81
// would become a negative event.
std::vector<int16_t> typed(const std::string& s) {
  std::vector<int16_t> keys;
  for (unsigned char c : s) keys.push_back(c);
  return keys;
}

// Takes a by value, so appending changes only the copy and the table below can join brace lists
// and typed() in one expression.
std::vector<int16_t> operator+(std::vector<int16_t> a, const std::vector<int16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* what;
  const char* start;
  // Most rows give width as max + 1, which leaves a cell for the cursor after the last character
  // of a full field.
  int16_t max, width;
  std::vector<int16_t> keys;
  const char* text;
  int16_t cursor, scroll;
};

// Every row starts with the cursor behind the start text. "insert in the middle" goes from 8 back
// to 4, and the t moves it to 5. "overwrite replaces" lays six letters over "Night ", blank
// included, so Owl follows directly. In the scrolling row the cursor at 7 must stay within 5
// cells, so the first one shown is 7 - 5 + 1 = 3.
const Case CASES[] = {
    {"typing appends", "", 30, 31, typed("Night Owl"), "Night Owl", 9, 0},
    {"insert in the middle", "Nigh Owl", 30, 31,
     std::vector<int16_t>{LEFT, LEFT, LEFT, LEFT} + typed("t"), "Night Owl", 5, 0},
    {"overwrite replaces", "Night Owl", 30, 31, std::vector<int16_t>{HOME, INS} + typed("Bright"),
     "BrightOwl", 6, 0},
    {"overwrite at the end appends", "ab", 30, 31, std::vector<int16_t>{INS} + typed("cd"), "abcd",
     4, 0},
    {"backspace", "Night Owl", 30, 31, {BS, BS, BS}, "Night ", 6, 0},
    {"backspace at the start does nothing", "ab", 30, 31, {HOME, BS}, "ab", 0, 0},
    {"del under the cursor", "Night Owl", 30, 31, {HOME, DEL, DEL}, "ght Owl", 0, 0},
    {"del at the end does nothing", "ab", 30, 31, {DEL}, "ab", 2, 0},
    {"home and end", "abc", 30, 31, {HOME, RIGHT, END, LEFT}, "abc", 2, 0},
    {"word left", "one two  three", 30, 31, {CTRL_LEFT}, "one two  three", 9, 0},
    {"word left twice", "one two  three", 30, 31, {CTRL_LEFT, CTRL_LEFT}, "one two  three", 4, 0},
    {"word right",
     "one two  three",
     30,
     31,
     {HOME, CTRL_RIGHT, CTRL_RIGHT},
     "one two  three",
     9,
     0},
    {"full field refuses more", "12345", 5, 6, typed("6"), "12345", 5, 0},
    {"control characters refused", "ab", 30, 31, {1, 0x1F, 127}, "ab", 2, 0},
    {"glyphs are text", "", 30, 31,
     {int16_t(MENU_KEY_GLYPH + 0x1B), int16_t(MENU_KEY_GLYPH + 9), int16_t(MENU_KEY_GLYPH + 8),
      int16_t(MENU_KEY_GLYPH + 0x7F)},
     "\x1b\x09\x08\x7f", 4, 0},
    {"code page 437 letters typed", "", 30, 31, {0x81, 0x94, 0xE1}, "\x81\x94\xE1", 3, 0},
    {"text scrolls when the cursor passes the right edge", "", 30, 5, typed("abcdefg"), "abcdefg",
     7, 3},
    {"and back at the left edge", "abcdefg", 30, 5, {HOME, RIGHT}, "abcdefg", 1, 0},
    {"start text cut to max", "abcdefgh", 4, 5, {}, "abcd", 4, 0},
};

TEST(MenuField, KeySequences) {
  for (const Case& c : CASES) {
    // A new field for each row keeps overwrite mode and scroll from carrying over to the next one.
    MenuField f;
    menu_field_set(&f, c.start, c.max, c.width);
    for (int16_t k : c.keys) menu_field_key(&f, k);
    EXPECT_EQ(std::string(f.text), c.text) << c.what;
    // The stored length is checked apart from the text, since an edit could move the terminator
    // and leave len behind.
    EXPECT_EQ(f.len, static_cast<int16_t>(std::string(c.text).size())) << c.what;
    EXPECT_EQ(f.cursor, c.cursor) << c.what;
    EXPECT_EQ(f.scroll, c.scroll) << c.what;
  }
}

TEST(MenuField, WhatEachKeyDid) {
  MenuField f;
  // The field starts full with the cursor at its end, and the steps below build on each other: the
  // one Left leaves the cursor on the b, which the x later replaces.
  menu_field_set(&f, "ab", 2, 3);
  EXPECT_EQ(menu_field_key(&f, 'c'), MENU_FIELD_REFUSED);    // full
  EXPECT_EQ(menu_field_key(&f, RIGHT), MENU_FIELD_REFUSED);  // at the end
  EXPECT_EQ(menu_field_key(&f, LEFT), MENU_FIELD_DONE);
  EXPECT_EQ(menu_field_key(&f, 2), MENU_FIELD_REFUSED);  // Ctrl+B
  // Keys of the form around the field pass: Tab, Enter, Esc, Up, F10, Shift+Tab.
  for (int16_t k : {9, 13, 27, 0x4800, 0x4400, 0x0F00}) {
    // PASS differs from REFUSED: the key is not the field's own, so the caller can act on it
    // instead of ringing.
    EXPECT_EQ(menu_field_key(&f, k), MENU_FIELD_PASS) << k;
  }
  EXPECT_EQ(std::string(f.text), "ab");
  EXPECT_FALSE(f.overwrite);
  EXPECT_EQ(menu_field_key(&f, INS), MENU_FIELD_DONE);
  EXPECT_TRUE(f.overwrite);
  // Overwriting does not lengthen the text, so the limit of 2 that refused the c above does not
  // apply.
  EXPECT_EQ(menu_field_key(&f, 'x'), MENU_FIELD_DONE);  // overwrites at full length
  EXPECT_EQ(std::string(f.text), "ax");
}

// Every symbol of codes 01h-1Fh and 7Fh typed as UTF-8, through the key decoder and the
// key reader: a character of the text, never the key of its code; and refused (the
// caller rings) by a field whose text may hold none.
TEST(MenuField, SymbolsBelow32TypedAreText) {
  pc_reset(PC_VGA, 3);
  MenuField f, plain;
  menu_field_set(&f, "", 40, 41);
  menu_field_set(&plain, "", 40, 41);
  plain.refuse_glyphs = true;
  std::string want;
  // Runs 1 to 31, jumps to 0x7F and ends at 0x80: 32 codes, which fit the field's 40.
  for (int code = 1; code <= 0x7F; code = code == 31 ? 0x7F : code + 1) {
    SCOPED_TRACE(code);
    TermKeyDecoder d;
    term_keydec_init(&d, 0);
    int word = TERM_KEY_NONE;
    // Each symbol is two or three bytes in UTF-8, and only the word returned for the last byte is
    // kept.
    for (const char* p = term_cp437_utf8(static_cast<uint8_t>(code)); *p; p++)
      word = term_keydec_feed(&d, static_cast<uint8_t>(*p));
    pc_push_key(word);
    int16_t event = menu_read_key(-1);
    EXPECT_EQ(menu_key_text(event), code);
    // Codes such as 8, 13 and 27 would be Backspace, Enter and Esc if they arrived bare, so DONE
    // here shows that the event still carries the glyph mark.
    EXPECT_EQ(menu_field_key(&f, event), MENU_FIELD_DONE);
    EXPECT_EQ(menu_field_key(&plain, event), MENU_FIELD_REFUSED);
    want += static_cast<char>(code);
  }
  EXPECT_EQ(std::string(f.text), want);
  EXPECT_EQ(plain.len, 0);
  // Its low byte is 1Bh, the same code as the left arrow symbol typed in the loop.
  pc_push_key(0x011B);  // the Esc key is still Esc
  EXPECT_EQ(menu_read_key(-1), MENU_KEY_ESC);
}

// A paste types what fits at the cursor; anything left out is one refusal.
TEST(MenuField, PastesTypeWhatFits) {
  struct Case {
    const char* what;
    const char* start;
    int back;  // Left pressed before the paste
    int16_t max;
    bool refuse_glyphs;
    std::string paste;
    const char* text;
    MenuFieldResult result;
  };
  // REFUSED does not mean an unchanged text: "cdefgh" after "ab" with room for 5 leaves "abcde"
  // and still reports what was dropped. A CR LF pair gives one blank, and the line end closing the
  // paste gives none and is no refusal.
  const Case cases[] = {
      {"into the middle", "ad", 1, 10, false, "bc", "abcd", MENU_FIELD_DONE},
      {"a line end becomes a blank", "", 0, 10, false, "one\r\ntwo\r\n", "one two",
       MENU_FIELD_DONE},
      {"too long: what fits", "ab", 0, 5, false, "cdefgh", "abcde", MENU_FIELD_REFUSED},
      {"the euro sign left out", "", 0, 10, false, "5\xe2\x82\xac!", "5!", MENU_FIELD_REFUSED},
      {"a symbol below 32 is text", "", 0, 10, false, "\xe2\x86\x90", "\x1b", MENU_FIELD_DONE},
      {"unless the field refuses it", "", 0, 10, true, "a\xe2\x86\x90" "b", "ab",
       MENU_FIELD_REFUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuField f;
    menu_field_set(&f, c.start, c.max, 20);
    f.refuse_glyphs = c.refuse_glyphs;
    // One Left in "ad" puts the cursor between the letters, so the paste lands there and not at
    // the end.
    for (int i = 0; i < c.back; i++) menu_field_key(&f, LEFT);
    TermPaste p = paste_of(c.paste);
    EXPECT_EQ(menu_field_paste(&f, &p), c.result);
    EXPECT_EQ(std::string(f.text), c.text);
  }
}

}  // namespace

#pragma once
// Code page 437 glyphs as Unicode text.
#include <cstddef>
#include <cstdint>

// The UTF-8 text of the glyph that a PC text screen shows for character code `code`,
// including the symbols at 1-31 and 127. Codes 0 and 255 show as a blank and give " ".
const char* term_cp437_utf8(uint8_t code);

// Code page 437 text as UTF-8 and back, with one character for every code, so that
// text converts both ways unchanged: the glyphs above, but code 0 is U+2400 (the
// symbol for null) and code 255 U+00A0 (the no-break space), whose glyphs are blanks.
const char* term_cp437_text_utf8(uint8_t code);

// Results of term_cp437_from_utf8.
constexpr int TERM_UTF8_OK = 0;
constexpr int TERM_UTF8_INVALID = -1;  // the bytes are not UTF-8
constexpr int TERM_UTF8_NOT_CP437 = -2;  // a character that code page 437 has not

// Reads the UTF-8 character at the start of s (len bytes, len > 0): its code in *code
// and its length in bytes in *used. U+0000-U+007F are their own codes, the symbols and
// letters of term_cp437_text_utf8 theirs. Overlong forms, surrogates and code points
// past U+10FFFF are not UTF-8. On TERM_UTF8_INVALID *used is 1; on
// TERM_UTF8_NOT_CP437 it is the character's length.
int term_cp437_from_utf8(const char* s, size_t len, uint8_t* code, size_t* used);

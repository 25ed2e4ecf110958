#pragma once
// Code page 437 glyphs as Unicode text.
#include <cstdint>

// The UTF-8 text of the glyph that a PC text screen shows for character code `code`,
// including the symbols at 1-31 and 127. Codes 0 and 255 show as a blank and give " ".
const char* term_cp437_utf8(uint8_t code);

#pragma once
// The PC's sixteen colours as the terminal can be told them.
#include <cstdint>

// The VGA palette: red, green and blue of PC colour 0-15 (black, blue, green, cyan, red,
// magenta, brown, light grey, then the bright eight).
extern const uint8_t TERM_VGA_RGB[16][3];

// The terminal's own colour (ANSI 0-7) of PC colour 0-7: the PC orders its colours
// blue-green-red, ANSI red-green-blue.
extern const uint8_t TERM_PC_TO_ANSI[8];

// For the output of a line-oriented program on a terminal: the escape that sets the
// text's colour to PC colour pc (0-7, in the terminal's own palette), and the one that
// sets every attribute back.
const char* term_palette_text_colour(int pc);
constexpr const char* TERM_TEXT_PLAIN = "\x1b[0m";

// Red, green and blue of entry 16-255 of the 256-colour palette: the 6 x 6 x 6 colour
// cube (levels 0, 95, 135, 175, 215, 255) and the grey ramp 8, 18 ... 238. Entries
// 0-15 are the terminal's theme colours and have no fixed value (all zero here).
void term_palette_rgb(int entry, uint8_t rgb[3]);

// The entry of 16-255 nearest PC colour `pc` (0-15) in the sRGB distance to its VGA
// value, the lower entry on a tie: brown is 130, light grey 248, black 16.
uint8_t term_palette_256(int pc);

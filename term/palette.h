#pragma once
// The PC's sixteen colours as the terminal can be told them.
#include <cstdint>

// The VGA palette: red, green and blue of PC colour 0-15 (black, blue, green, cyan, red,
// magenta, brown, light grey, then the bright eight).
extern const uint8_t TERM_VGA_RGB[16][3];

// Red, green and blue of entry 16-255 of the 256-colour palette: the 6 x 6 x 6 colour
// cube (levels 0, 95, 135, 175, 215, 255) and the grey ramp 8, 18 ... 238. Entries
// 0-15 are the terminal's theme colours and have no fixed value (all zero here).
void term_palette_rgb(int entry, uint8_t rgb[3]);

// The entry of 16-255 nearest PC colour `pc` (0-15) in the sRGB distance to its VGA
// value, the lower entry on a tie: brown is 130, light grey 248, black 16.
uint8_t term_palette_256(int pc);

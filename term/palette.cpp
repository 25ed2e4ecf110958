/*
 * Converts PC colour numbers into what a terminal takes: escapes for the basic eight, or palette
 * entries from 16 up. term_palette_256 answers from a table filled on its first call, by measuring
 * each entry's term_palette_rgb value against TERM_VGA_RGB. Colour numbers are masked, not
 * checked, so 17 reads as 1.
 */
#include "term/palette.h"

const uint8_t TERM_VGA_RGB[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Swaps bits 0 and 2: PC 1 becomes ANSI 4, PC 6 becomes 3. The table is its own inverse.
const uint8_t TERM_PC_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

const char* term_palette_text_colour(int pc) {
  static const char* const SGR[8] = {"\x1b[30m", "\x1b[31m", "\x1b[32m", "\x1b[33m",
                                     "\x1b[34m", "\x1b[35m", "\x1b[36m", "\x1b[37m"};
  return SGR[TERM_PC_TO_ANSI[pc & 7]];
}

namespace {

const uint8_t CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};

int distance(const uint8_t a[3], const uint8_t b[3]) {
  int sum = 0;
  for (int k = 0; k < 3; k++) sum += (a[k] - b[k]) * (a[k] - b[k]);
  return sum;
}

uint8_t nearest[16];
bool nearest_ready = false;

// Worked out on first use: sixteen searches of 240 entries.
void find_nearest() {
  for (int pc = 0; pc < 16; pc++) {
    int best = 16, best_distance = 1 << 30;
    for (int e = 16; e < 256; e++) {
      uint8_t rgb[3];
      term_palette_rgb(e, rgb);
      int dist = distance(rgb, TERM_VGA_RGB[pc]);
      // Strictly less, so that the lower entry wins a tie.
      if (dist < best_distance) best = e, best_distance = dist;
    }
    nearest[pc] = uint8_t(best);
  }
  nearest_ready = true;
}

}  // namespace

void term_palette_rgb(int entry, uint8_t rgb[3]) {
  if (entry >= 232 && entry < 256) {
    rgb[0] = rgb[1] = rgb[2] = uint8_t(8 + 10 * (entry - 232));
  } else if (entry >= 16 && entry < 232) {
    // Entry 130: i is 114, the levels 3, 1 and 0, the colour 175, 95, 0.
    int i = entry - 16;
    rgb[0] = CUBE_LEVELS[i / 36];
    rgb[1] = CUBE_LEVELS[i / 6 % 6];
    rgb[2] = CUBE_LEVELS[i % 6];
  } else {
    rgb[0] = rgb[1] = rgb[2] = 0;
  }
}

uint8_t term_palette_256(int pc) {
  if (!nearest_ready) find_nearest();
  return nearest[pc & 15];
}

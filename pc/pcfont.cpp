// Synthetic ROM fonts. Nothing is ever drawn from them; they only have to be tables
// whose rows can be told apart, so that font building can be checked byte by byte.
#include "pc/pc_machine.h"

static uint8_t rom8[256 * 8];
static uint8_t rom14[256 * 14];
static uint8_t rom16[256 * 16];

static void build(uint8_t* table, int height) {
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < height; ++row) {
      table[code * height + row] = static_cast<uint8_t>(code + 1 + row * 0x35 + height);
    }
  }
}

const uint8_t* pc_rom_font(int height) {
  static bool built = false;
  if (!built) {
    build(rom8, 8);
    build(rom14, 14);
    build(rom16, 16);
    built = true;
  }
  if (height == 8) return rom8;
  return height == 16 ? rom16 : rom14;
}

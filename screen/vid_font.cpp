// Fonts built from the ROM fonts for the 26-row and 35-row screens.
#include <cstdlib>
#include <cstring>

#include "pc/pcbios.h"
#include "screen/vid.h"

int16_t vid_font_glyph_raised(int code) {
  switch (code) {
    case '_': case 'g': case 'j': case 'p': case 'q': case 'y': return 1;
    default: return 0;
  }
}

// One glyph of the new font. The raised glyphs start one ROM row further down and get
// a blank row in place of the one they lose, so no row of a neighbouring glyph shows.
static void copy_glyph(uint8_t* cell, const uint8_t* rom, int code, int rom_height, int n,
                       bool raise) {
  const uint8_t* glyph = rom + code * rom_height;
  if (raise) {
    std::memcpy(cell, glyph + 1, static_cast<size_t>(n < rom_height ? n : rom_height - 1));
  } else {
    std::memcpy(cell, glyph, static_cast<size_t>(n));
  }
}

void vid_load_rom_font(int16_t rom_height, int16_t cell_height, int16_t no_shift) {
  if (rom_height <= 0 || cell_height <= 0) return;
  const uint8_t* rom = pc_bios_font_info(rom_height == 8 ? 3 : 2);
  if (!rom) return;
  // Without memory for the table the font stays as it is.
  uint8_t* table = static_cast<uint8_t*>(std::calloc(256, static_cast<size_t>(cell_height)));
  if (!table) return;
  int n = rom_height < cell_height ? rom_height : cell_height;
  for (int code = 0; code < 256; ++code) {
    bool raise = !no_shift && vid_font_glyph_raised(code);
    copy_glyph(table + code * cell_height, rom, code, rom_height, n, raise);
  }
  pc_bios_load_user_font(table, 256, 0, static_cast<uint8_t>(cell_height), 0);
  std::free(table);
}

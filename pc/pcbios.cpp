// BIOS video services: mode, cursor, character generator, EGA information.
#include "pc/pcbios.h"

#include <cstring>

#include "pc/pc.h"
#include "pc/pc_machine.h"

// CGA CRTC registers 0..11 per mode group, as the BIOS programs them.
static const uint8_t CRTC_40[12] = {0x38, 0x28, 0x2D, 0x0A, 0x1F, 0x06,
                                    0x19, 0x1C, 0x02, 0x07, 0x06, 0x07};
static const uint8_t CRTC_80[12] = {0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06,
                                    0x19, 0x1C, 0x02, 0x07, 0x06, 0x07};
// Register 6 is 64h (100) here but 19h (25) in the text tables, which is why pc_displayed_rows
// reads it on a CGA only while mode control bit 1 is clear.
static const uint8_t CRTC_GRAPHICS[12] = {0x38, 0x28, 0x2D, 0x0A, 0x7F, 0x06,
                                          0x64, 0x70, 0x02, 0x01, 0x06, 0x07};
static const uint8_t CRTC_MONO[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                      0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
// CGA mode control register per mode 0..7.
static const uint8_t MODE_CONTROL[8] = {0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E, 0x29};

// Mode 7 has to be tested first, since it would also pass the test for 4 and above.
static const uint8_t* crtc_table(uint8_t mode) {
  if (mode == 7) return CRTC_MONO;
  if (mode >= 4) return CRTC_GRAPHICS;
  return mode <= 1 ? CRTC_40 : CRTC_80;
}

static int default_font_height(uint8_t mode) {
  switch (pc_machine.kind) {
    case PC_CGA: return 8;
    case PC_VGA: return 16;
    case PC_EGA: return (mode >= 4 && mode <= 6) ? 8 : 14;
    default: return 14;
  }
}

// Codes past 255 are dropped: 10 glyphs from code 250 load only 6. Each slot is zeroed first, so a
// shorter font leaves no rows of a taller one behind. The height must not exceed PC_GLYPH_STRIDE,
// or a glyph would run into the next slot.
static void load_font(const uint8_t* table, int count, int first, int height) {
  for (int i = 0; i < count && first + i < 256; ++i) {
    uint8_t* glyph = &pc_machine.font[(first + i) * PC_GLYPH_STRIDE];
    std::memset(glyph, 0, PC_GLYPH_STRIDE);
    std::memcpy(glyph, table + i * height, static_cast<size_t>(height));
  }
}

// The BIOS keeps the row count and cell height of EGA/VGA text in its data area.
static void note_font_height(int height) {
  // Must be stored before pc_displayed_rows runs, which divides by it on an EGA or VGA. Height 8
  // on a VGA gives 50 rows, so the data area byte becomes 49.
  pc_machine.font_height = height;
  pc_bda[PC_BDA_ROWS] = static_cast<uint8_t>(pc_displayed_rows() - 1);
  pc_bda_set_word(PC_BDA_CHAR_HEIGHT, static_cast<uint16_t>(height));
}

// A mode above 7 returns before anything changes, which also keeps the MODE_CONTROL index in
// range. Registers are loaded before the font because note_font_height derives the row count, on a
// CGA from CRTC register 6 and the mode control register.
void pc_apply_mode(uint8_t mode_byte) {
  uint8_t mode = mode_byte & 0x7F;
  if (mode > 7) return;
  pc_machine.keep_memory_bit = mode_byte & 0x80;
  pc_bda[PC_BDA_MODE] = mode;
  bool text = mode <= 3 || mode == 7;
  pc_bda_set_word(PC_BDA_COLUMNS, (mode <= 1 || mode == 4 || mode == 5) ? 40 : 80);
  pc_bda_set_word(PC_BDA_CURSOR, 0);
  pc_bda_set_word(PC_BDA_SHAPE, mode == 7 ? 0x0B0C : 0x0607);
  std::memcpy(pc_machine.crtc, crtc_table(mode), 12);
  pc_machine.mode_control = MODE_CONTROL[mode];
  int height = default_font_height(mode);
  load_font(pc_rom_font(height), 256, 0, height);
  note_font_height(height);
  if (!(mode_byte & 0x80)) {
    // The segment follows from the mode byte on an EGA or VGA, so this relies on the new mode
    // being stored already. The other segment keeps its contents.
    uint16_t* cells = pc_segment(pc_displayed_seg());
    uint16_t blank = text ? 0x0720 : 0x0000;
    for (int i = 0; i < PC_VRAM_CELLS; ++i) cells[i] = blank;
  }
}

// The call is counted even when the mode is rejected. pc_reset goes to pc_apply_mode directly, so
// a fresh machine starts with a count of 0.
void pc_bios_set_mode(uint8_t mode) {
  ++pc_machine.mode_sets;
  pc_apply_mode(mode);
}

void pc_bios_set_cursor_shape(uint8_t start, uint8_t end) {
  pc_bda_set_word(PC_BDA_SHAPE, static_cast<uint16_t>(start << 8 | end));
}

void pc_bios_set_cursor_pos(uint8_t page, uint8_t row, uint8_t col) {
  if (page != 0) return;
  pc_bda_set_word(PC_BDA_CURSOR, static_cast<uint16_t>(row << 8 | col));
}

void pc_bios_read_cursor(uint8_t page, uint8_t* row, uint8_t* col, uint8_t* start,
                         uint8_t* end) {
  // Other pages report position (0, 0), while the shape is the same for every page.
  uint16_t pos = page == 0 ? pc_bda_word(PC_BDA_CURSOR) : 0;
  uint16_t shape = pc_bda_word(PC_BDA_SHAPE);
  if (row) *row = static_cast<uint8_t>(pos >> 8);
  if (col) *col = static_cast<uint8_t>(pos);
  if (start) *start = static_cast<uint8_t>(shape >> 8);
  if (end) *end = static_cast<uint8_t>(shape);
}

uint8_t pc_bios_get_mode() {
  return static_cast<uint8_t>(pc_current_mode() | pc_machine.keep_memory_bit);
}

void pc_bios_load_user_font(const uint8_t* table, uint16_t count, uint16_t first,
                            uint8_t bytes_per_glyph, uint8_t block) {
  if (!pc_has_ega_bios() || !table || block != 0) return;
  // Height 0 would end in a division by zero in pc_displayed_rows, and more than 32 bytes would
  // overrun the glyph's slot.
  if (bytes_per_glyph < 1 || bytes_per_glyph > PC_GLYPH_STRIDE) return;
  ++pc_machine.font_loads;
  load_font(table, count, first, bytes_per_glyph);
  note_font_height(bytes_per_glyph);
}

// Replaces all 256 glyphs, user-loaded ones included, and changes the row count with the height:
// on a VGA, 14 lines give 28 rows and 8 lines give 50. The cursor position is not touched.
static void load_rom(int height, uint8_t block) {
  if (!pc_has_ega_bios() || block != 0) return;
  ++pc_machine.font_loads;
  load_font(pc_rom_font(height), 256, 0, height);
  note_font_height(height);
}

void pc_bios_load_rom_8x14(uint8_t block) { load_rom(14, block); }
void pc_bios_load_rom_8x8(uint8_t block) { load_rom(8, block); }

const uint8_t* pc_bios_font_info(uint8_t bh) {
  if (!pc_has_ega_bios()) return nullptr;
  if (bh == 2) return pc_rom_font(14);
  if (bh == 3) return pc_rom_font(8);
  if (bh == 6 && pc_machine.kind == PC_VGA) return pc_rom_font(16);
  return nullptr;
}

void pc_bios_ega_info(uint16_t* bx, uint16_t* cx) {
  if (!pc_has_ega_bios()) return;
  // BH colour (0) or mono (1), BL 256K of memory; CH feature bits 0, CL switches 9.
  if (bx) *bx = static_cast<uint16_t>((pc_current_mode() == 7 ? 0x0100 : 0) | 0x03);
  if (cx) *cx = 0x0009;
}

int pc_font_height() { return pc_machine.font_height; }
// The code wraps at 256. The pointer leads into the live font, so a later font load or mode set
// changes the bytes behind it.
const uint8_t* pc_font_glyph(int code) {
  return &pc_machine.font[(code & 0xFF) * PC_GLYPH_STRIDE];
}
int pc_font_loads() { return pc_machine.font_loads; }
int pc_mode_sets() { return pc_machine.mode_sets; }

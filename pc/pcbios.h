#pragma once
// BIOS video services of the virtual PC (interrupt 10h), one function per service.
// They act on the adapter chosen by pc_reset/pc_start and keep its state: mode,
// cursor, font cell height and the rows the adapter displays (see pc/pcview.h).
#include <cstdint>

// 00h set mode. `mode` 0..7; bit 7 set keeps video memory, otherwise the displayed
// segment is cleared to blanks in attribute 07h. Afterwards: 40 columns for modes 0, 1,
// 4, 5, else 80 (BIOS data area word 4Ah); 25 rows displayed; cursor at (0, 0) with the
// mode's default shape; the default font of the adapter; on a CGA the CRTC registers
// and the mode control register of the mode.
void pc_bios_set_mode(uint8_t mode);

// 01h set cursor shape: start and end scan line. Bit 5 (20h) of `start` hides it.
void pc_bios_set_cursor_shape(uint8_t start, uint8_t end);

// 02h set cursor position. Only page 0 is kept; other pages are ignored.
void pc_bios_set_cursor_pos(uint8_t page, uint8_t row, uint8_t col);

// 03h read cursor position and shape of page 0 (any pointer may be null).
void pc_bios_read_cursor(uint8_t page, uint8_t* row, uint8_t* col, uint8_t* start,
                         uint8_t* end);

// 0Fh get mode: AL, the current mode with the "keep memory" bit 7 of the last set.
uint8_t pc_bios_get_mode();

// 11h AL=10h load user font: `count` glyphs from code `first`, `bytes_per_glyph` bytes
// each (the cell height, 1..32), into character generator block `block`. Only an EGA or
// VGA BIOS answers; block 0 changes the cell height and so the rows displayed.
void pc_bios_load_user_font(const uint8_t* table, uint16_t count, uint16_t first,
                            uint8_t bytes_per_glyph, uint8_t block);
// 11h AL=11h load the ROM 8x14 font; AL=12h the ROM 8x8 font (EGA/VGA only).
void pc_bios_load_rom_8x14(uint8_t block);
void pc_bios_load_rom_8x8(uint8_t block);

// 11h AL=30h font information: BH = 2 gives the ROM 8x14 table (256 x 14 bytes),
// BH = 3 the ROM 8x8 table (256 x 8 bytes, contiguous). nullptr for other values and
// on adapters without an EGA BIOS. The glyph data is synthetic (every row of every
// code differs from its neighbours), since no glyph is ever drawn.
const uint8_t* pc_bios_font_info(uint8_t bh);

// 12h BL=10h EGA information: an EGA or VGA BIOS stores its answer in *bx and *cx;
// on an MDA or CGA both stay as they were (so CX = 0FFFFh stays unchanged).
void pc_bios_ega_info(uint16_t* bx, uint16_t* cx);

// Test access to the character generator and the services' history.
int pc_font_height();              // scan lines per cell of the loaded font
const uint8_t* pc_font_glyph(int code);  // loaded glyph rows (pc_font_height() bytes)
int pc_font_loads();               // fonts loaded through 11h since reset (user or ROM)
int pc_mode_sets();                // 00h calls since reset

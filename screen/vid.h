#pragma once
// Video adapter, text rows and hardware cursor: the lowest layer of the window toolkit.
// It stands on the virtual PC's BIOS services and ports.
#include <cstdint>

// Adapter state (load values in brackets).
extern int16_t cur_mode;      // BIOS mode as last set or read by vid_set_screen [-1: unread]
extern int16_t screen_cols;   // text columns, from the BIOS data area [80]
extern int16_t screen_rows;   // text rows as last set by vid_set_screen [25]
extern int16_t orig_mode;     // mode found at start-up
extern int16_t orig_rows;     // rows at start-up, always 25
extern int16_t snow_wait;     // 1 = wait for the horizontal retrace around video access [0]
extern uint16_t screen_seg;   // video segment in use: B800h or B000h
extern uint8_t cursor_start;  // saved cursor shape
extern uint8_t cursor_end;

// Put every variable above back to its load value (for tests; a program never needs it).
void vid_reset();

// 1 when an EGA or VGA BIOS answers the EGA information call, else 0.
int16_t vid_is_ega();

// Classify the adapter from cur_mode (right after vid_set_screen(-1)): modes 0..3 on a
// CGA wait for retraces in segment B800h; with an EGA/VGA BIOS they do not; mode 7 and
// the graphics modes 4..6 count as monochrome (B000h, cursor 11..13).
void vid_classify_adapter();

// Set or restore the screen. code -1: record the start-up mode (once); -2: restore the
// start-up mode and rows; 0, 1, 2, 3, 7: that BIOS text mode; 25, 26, 27..32, 35, 43, 50:
// that many text rows, where the adapter offers them. Other values only re-read the
// column count and set screen_rows to 25.
void vid_set_screen(int16_t code);

// Hardware cursor position on page 0. vid_set_cursor does nothing in off-screen mode.
void vid_set_cursor(int16_t col, int16_t row);
void vid_get_cursor(int16_t* col, int16_t* row);

// Cursor shape with the saved pair cursor_start/cursor_end:
//   0 hide (start | 20h), 1 save *start/*end (low bytes) and set them, 2 store the saved
//   pair into *start/*end, 3 show the saved pair, 0FDh/0FFh read the BIOS shape into the
//   saved pair, 0FEh saved pair := 11..13 without touching the hardware; others nothing.
// The pointers are read only by op 1 and written only by op 2.
void vid_cursor_shape(int16_t op, int16_t* start, int16_t* end);

// Build a font of `cell_height` scan lines from the ROM font of `rom_height` lines and load
// it as the user font (26 rows: 14 -> 13; 35 rows: 8 -> 10). Without `no_shift` the
// glyphs that vid_font_glyph_raised accepts are taken one ROM row further down, so they
// sit one scan line higher in their cell.
void vid_load_rom_font(int16_t rom_height, int16_t cell_height, int16_t no_shift);
// The glyph test of the shifted font: '_' 'g' 'j' 'p' 'q' 'y'.
int16_t vid_font_glyph_raised(int code);

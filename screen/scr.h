#pragma once
// Shadow screen, owner map and direct video memory access.
//
// The toolkit composes the screen in the shadow screen (a copy of the whole text screen
// in ordinary memory) and records in the owner map which window each cell shows. The
// functions here copy cells, rows, rectangles and outlines from the shadow screen to
// video memory, waiting for the horizontal retrace on a CGA (snow_wait). All positions
// are screen cells; rectangle operations do nothing for a width or height <= 0.
#include <cstdint>

// Toolkit screen geometry, copied from screen_cols/screen_rows by scr_init and fixed
// until scr_term, whatever the row count becomes later.
extern int16_t scr_cols;
extern int16_t scr_rows;
extern int16_t scr_cells;      // scr_cols * scr_rows
extern int16_t scr_row_bytes;  // scr_cols * 2

// The shadow screen: scr_cells cells, row by row, starting on a 16-byte boundary inside
// the heap block scr_shadow_block (scr_cells * 2 + 64 bytes). nullptr before scr_init.
extern uint16_t* scr_shadow;
extern void* scr_shadow_block;
// Video memory of screen_seg, set by scr_init.
extern uint16_t* scr_video;

// Owner map: one window number per cell, index row * scr_cols + col; 0 = background.
constexpr int OWNER_MAP_SIZE = 5000;
extern uint8_t scr_owner_map[OWNER_MAP_SIZE];

// Off-screen mode: while 1, cell writes reach only the shadow screen, vid_set_cursor and
// scr_refresh_outline do nothing (and the window layer shows no effects).
extern int16_t scr_offscreen;

// Owned-cell writer: writes (ch, attr) at (col, row) for window w only when the owner map
// holds w there. The four variants are chosen by scr_set_offscreen.
using ScrCellWriter = void (*)(int16_t w, int16_t col, int16_t row, int16_t ch,
                               int16_t attr);
extern ScrCellWriter scr_cell_writer;
void scr_put_cell_80(int16_t w, int16_t col, int16_t row, int16_t ch, int16_t attr);
void scr_put_cell_any(int16_t w, int16_t col, int16_t row, int16_t ch, int16_t attr);
void scr_put_cell_80_shadow(int16_t w, int16_t col, int16_t row, int16_t ch,
                            int16_t attr);
void scr_put_cell_any_shadow(int16_t w, int16_t col, int16_t row, int16_t ch,
                             int16_t attr);
// Calls through scr_cell_writer.
void scr_put_owned_cell(int16_t w, int16_t col, int16_t row, int16_t ch, int16_t attr);

// Start: copy the geometry, point scr_video at screen_seg's memory, allocate and align
// the shadow screen. 0 ready; 1 when there is no memory or the screen has more cells
// than the owner map holds. The shadow screen's contents are undefined until filled.
int16_t scr_init();
// Release the shadow screen.
void scr_term();
// For tests: release the shadow screen, clear the owner map, off-screen mode 0 with the
// general screen writer, geometry back to 80 x 25.
void scr_reset();

// Sets off-screen mode (0 or 1) and selects the writer; returns the previous mode.
int16_t scr_set_offscreen(int16_t on);

// Retrace waits on status port 3DAh: until the bit is clear, then until it is set.
void scr_wait_hretrace();
void scr_wait_vretrace();

// Reads a cell from video memory (retrace wait with snow_wait); character and attribute
// come back as unsigned bytes 0..255.
void scr_read_cell(int16_t col, int16_t row, int16_t* ch, int16_t* attr);
// Copies one shadow cell to video memory (retrace wait with snow_wait).
void scr_refresh_cell(int16_t col, int16_t row);
// Shows the shadow cell (with character `ch` instead, unless 0) in video memory only,
// with its attribute inverted; the next refresh of the cell removes the mark.
void scr_mark_cell(int16_t col, int16_t row, int16_t ch);

// Rectangle copies from the shadow screen to video memory.
void scr_refresh_rect(int16_t col, int16_t row, int16_t width, int16_t height);
void scr_refresh_rect_synced(int16_t col, int16_t row, int16_t width, int16_t height);
void scr_refresh_sides(int16_t col, int16_t row, int16_t width, int16_t height);
void scr_refresh_outline(int16_t col, int16_t row, int16_t width, int16_t height);

// Copies `rows` whole rows from `first_row` on between two screen-shaped areas (video
// memory and the shadow screen, either way). On an 80-column CGA the display is blanked
// for the copy, starting at a vertical retrace; the mode control register ends at 29h.
void scr_copy_rows(uint16_t* dest, const uint16_t* src, int16_t first_row, int16_t rows);

// Stores `count` copies of `cell` from `p` on.
void scr_fill_cells(uint16_t* p, uint16_t cell, int16_t count);
// Copies those of `count` cells whose byte in `owner_row` equals w; others untouched.
void scr_copy_owned(int16_t w, const uint8_t* owner_row, uint16_t* dest,
                    const uint16_t* src, int16_t count);

// The owner map byte at (col, row), or -1 outside the screen.
int16_t win_owner_at(int16_t col, int16_t row);

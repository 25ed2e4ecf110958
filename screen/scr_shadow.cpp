// Shadow screen and owner map: start, end, off-screen mode and the owned-cell writers.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pc/pc.h"
#include "screen/scr.h"
#include "screen/vid.h"

// Holds the state that the screen layer shares and the writers that put one character cell on the
// screen for a window. A write reaches the shadow screen only where the owner map names that
// window, and then video memory too unless off-screen mode is on. scr_init takes over the geometry
// from the video layer but does not pick a writer; scr_set_offscreen does that from the column
// count and snow_wait as they are when it is called. It therefore has to be called again after
// either changes.
int16_t scr_cols = 80;
int16_t scr_rows = 25;
int16_t scr_cells = 80 * 25;
int16_t scr_row_bytes = 80 * 2;
uint16_t* scr_shadow = nullptr;
void* scr_shadow_block = nullptr;
uint16_t* scr_video = nullptr;
uint8_t scr_owner_map[OWNER_MAP_SIZE];
int16_t scr_offscreen = 0;
ScrCellWriter scr_cell_writer = scr_put_cell_any;

static void set_geometry(int16_t cols, int16_t rows) {
  scr_cols = cols;
  scr_rows = rows;
  scr_cells = static_cast<int16_t>(cols * rows);
  scr_row_bytes = static_cast<int16_t>(cols * 2);
}

// The size and segment are checked before anything is released, so a refusal there leaves the
// earlier shadow screen in use. A screen of 80 x 50 needs 4000 map bytes and fits; 132 x 43 needs
// 5676 and is refused.
int16_t scr_init() {
  // The owner map has one byte per cell: a larger screen cannot be managed.
  if (screen_cols <= 0 || screen_rows <= 0 || screen_cols * screen_rows > OWNER_MAP_SIZE) {
    return 1;
  }
  uint16_t* video = pc_segment(screen_seg);
  if (!video) return 1;
  scr_term();
  set_geometry(screen_cols, screen_rows);
  scr_video = video;
  // Used from the next 16-byte boundary, so the block has room to spare.
  scr_shadow_block = std::malloc(static_cast<size_t>(scr_cells) * 2 + 64);
  // scr_term has already set scr_shadow to null, so after a failed allocation the cell writers do
  // nothing.
  if (!scr_shadow_block) return 1;
  // Rounds up to a multiple of 16: a block at 1008h is used from 1010h. At most 15 of the 64 spare
  // bytes are lost, and scr_shadow_block keeps the address that free needs.
  uintptr_t start = (reinterpret_cast<uintptr_t>(scr_shadow_block) + 15) & ~uintptr_t{15};
  scr_shadow = reinterpret_cast<uint16_t*>(start);
  return 0;
}

void scr_term() {
  std::free(scr_shadow_block);
  scr_shadow_block = nullptr;
  scr_shadow = nullptr;
}

void scr_reset() {
  scr_term();
  scr_video = nullptr;
  set_geometry(80, 25);
  std::memset(scr_owner_map, 0, sizeof scr_owner_map);
  scr_offscreen = 0;
  scr_cell_writer = scr_put_cell_any;
}

int16_t scr_set_offscreen(int16_t on) {
  // Returning the old mode lets a caller put it back afterwards, so off-screen sections can be
  // nested.
  int16_t previous = scr_offscreen;
  scr_offscreen = on;
  bool cga80 = scr_cols == 80 && snow_wait == 1;
  if (on) {
    scr_cell_writer = cga80 ? scr_put_cell_80_shadow : scr_put_cell_any_shadow;
  } else {
    scr_cell_writer = cga80 ? scr_put_cell_80 : scr_put_cell_any;
  }
  return previous;
}

static bool cell_on_screen(int16_t col, int16_t row) {
  // A shadow screen also implies a video pointer: scr_init sets scr_video first and scr_reset
  // drops both. The writers need no test of their own for it.
  return scr_shadow && col >= 0 && row >= 0 && col < scr_cols && row < scr_rows;
}

static uint16_t make_cell(int16_t ch, int16_t attr) {
  // The masks keep a negative ch from spilling into the attribute byte. 'A' (41h) with attribute
  // 1Fh makes 1F41h.
  return static_cast<uint16_t>((attr & 0xFF) << 8 | (ch & 0xFF));
}

// 80 columns on a CGA: the row offset by shifts (row * 64 + row * 16), always waiting.
void scr_put_cell_80(int16_t w, int16_t col, int16_t row, int16_t ch, int16_t attr) {
  if (!cell_on_screen(col, row)) return;
  // Row 2, column 5 gives 128 + 32 + 5 = 165. This holds only for 80 columns.
  int index = (row << 6) + (row << 4) + col;
  if (scr_owner_map[index] != w) return;
  uint16_t cell = make_cell(ch, attr);
  scr_shadow[index] = cell;
  scr_wait_hretrace();
  scr_video[index] = cell;
}

void scr_put_cell_any(int16_t w, int16_t col, int16_t row, int16_t ch, int16_t attr) {
  if (!cell_on_screen(col, row)) return;
  int index = row * scr_cols + col;
  if (scr_owner_map[index] != w) return;
  uint16_t cell = make_cell(ch, attr);
  scr_shadow[index] = cell;
  if (snow_wait) scr_wait_hretrace();
  scr_video[index] = cell;
}

void scr_put_cell_80_shadow(int16_t w, int16_t col, int16_t row, int16_t ch,
                            int16_t attr) {
  if (!cell_on_screen(col, row)) return;
  int index = (row << 6) + (row << 4) + col;
  // Video memory stays as it was until a later refresh copies the cell.
  if (scr_owner_map[index] == w) scr_shadow[index] = make_cell(ch, attr);
}

void scr_put_cell_any_shadow(int16_t w, int16_t col, int16_t row, int16_t ch,
                             int16_t attr) {
  if (!cell_on_screen(col, row)) return;
  int index = row * scr_cols + col;
  if (scr_owner_map[index] == w) scr_shadow[index] = make_cell(ch, attr);
}

void scr_put_owned_cell(int16_t w, int16_t col, int16_t row, int16_t ch, int16_t attr) {
  scr_cell_writer(w, col, row, ch, attr);
}

int16_t win_owner_at(int16_t col, int16_t row) {
  if (col < 0 || row < 0 || col >= scr_cols || row >= scr_rows) return -1;
  return scr_owner_map[row * scr_cols + col];
}

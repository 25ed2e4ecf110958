// Copies from the shadow screen to video memory, with the CGA's retrace waits.
#include <cstring>

#include "pc/pcport.h"
#include "screen/scr.h"
#include "screen/vid.h"

// Brings what was composed in the shadow screen to video memory, as cells, rectangles, outlines or
// whole rows. Most routines cut their area to the screen or skip cells outside it, so callers may
// pass positions that are partly off the edge. Where snow_wait is set, single cells are written
// just after a horizontal retrace begins, while whole rows are moved with the display blanked. The
// shadow screen itself is only read by these refreshes, so a cell can be copied again at any time.
void scr_wait_hretrace() {
  // A retrace already under way may be nearly over, so it is left to pass; the second loop then
  // stops at the start of a fresh one, with its full length ahead.
  while (pc_inb(PC_PORT_STATUS) & PC_STATUS_HRETRACE) {
  }
  while (!(pc_inb(PC_PORT_STATUS) & PC_STATUS_HRETRACE)) {
  }
}

void scr_wait_vretrace() {
  while (pc_inb(PC_PORT_STATUS) & PC_STATUS_VRETRACE) {
  }
  while (!(pc_inb(PC_PORT_STATUS) & PC_STATUS_VRETRACE)) {
  }
}

// Both pointers are tested because scr_term clears the shadow screen but leaves scr_video set.
static bool ready() { return scr_shadow && scr_video; }

static int index_of(int16_t col, int16_t row) { return row * scr_cols + col; }

static bool on_screen(int16_t col, int16_t row) {
  return col >= 0 && row >= 0 && col < scr_cols && row < scr_rows;
}

// Cuts a rectangle to the screen; false when nothing is left.
static bool clip(int16_t& col, int16_t& row, int16_t& width, int16_t& height) {
  // The caller's variables are changed only on success. On 80 columns, col -3 with width 10
  // becomes col 0 with width 7, and col 75 with width 10 keeps width 5.
  if (width <= 0 || height <= 0 || !ready()) return false;
  int left = col < 0 ? 0 : col;
  int top = row < 0 ? 0 : row;
  int right = col + width > scr_cols ? scr_cols : col + width;
  int bottom = row + height > scr_rows ? scr_rows : row + height;
  if (left >= right || top >= bottom) return false;
  col = static_cast<int16_t>(left);
  row = static_cast<int16_t>(top);
  width = static_cast<int16_t>(right - left);
  height = static_cast<int16_t>(bottom - top);
  return true;
}

// One cell from the shadow screen, with a retrace wait when asked.
static void copy_cell(int16_t col, int16_t row, bool wait) {
  if (!ready() || !on_screen(col, row)) return;
  int i = index_of(col, row);
  if (wait) scr_wait_hretrace();
  scr_video[i] = scr_shadow[i];
}

void scr_read_cell(int16_t col, int16_t row, int16_t* ch, int16_t* attr) {
  // Outside the screen *ch and *attr keep their old values, so a caller should preset them. The
  // shadow screen is not needed here, and a mark made by scr_mark_cell is read back as shown.
  if (!scr_video || !on_screen(col, row)) return;
  if (snow_wait) scr_wait_hretrace();
  uint16_t cell = scr_video[index_of(col, row)];
  if (ch) *ch = static_cast<int16_t>(cell & 0xFF);
  if (attr) *attr = static_cast<int16_t>(cell >> 8);
}

void scr_refresh_cell(int16_t col, int16_t row) { copy_cell(col, row, snow_wait != 0); }

void scr_mark_cell(int16_t col, int16_t row, int16_t ch) {
  if (!ready() || !on_screen(col, row)) return;
  int i = index_of(col, row);
  uint16_t cell = scr_shadow[i];
  if (ch) cell = static_cast<uint16_t>((cell & 0xFF00) | (ch & 0xFF));
  // Inverting drops the blink bit, then the foreground is forced to contrast: bright white on
  // backgrounds 0 to 2, black on the others. Attribute 07h gives 78h and then 70h; 70h gives 0Fh.
  int a = ~(cell >> 8) & 0x7F;
  a = ((a >> 4) & 7) < 3 ? (a | 0x0F) : (a & 0x70);
  if (snow_wait) scr_wait_hretrace();
  scr_video[i] = static_cast<uint16_t>(a << 8 | (cell & 0xFF));
}

void scr_refresh_rect(int16_t col, int16_t row, int16_t width, int16_t height) {
  if (!clip(col, row, width, height)) return;
  for (int r = row; r < row + height; ++r) {
    int i = index_of(col, static_cast<int16_t>(r));
    // Two bytes per cell, a whole row piece at a time and without a retrace wait, whatever
    // snow_wait says.
    std::memcpy(&scr_video[i], &scr_shadow[i], static_cast<size_t>(width) * 2);
  }
}

void scr_refresh_rect_synced(int16_t col, int16_t row, int16_t width, int16_t height) {
  if (!clip(col, row, width, height)) return;
  for (int r = row; r < row + height; ++r) {
    for (int c = col; c < col + width; ++c) {
      // Waits before each cell even when snow_wait is 0, so a full row of 80 cells costs 80
      // retraces.
      copy_cell(static_cast<int16_t>(c), static_cast<int16_t>(r), true);
    }
  }
}

void scr_refresh_sides(int16_t col, int16_t row, int16_t width, int16_t height) {
  if (width <= 0 || height <= 0) return;
  // The rectangle is not clipped first: that would move a side lying off the screen onto the
  // screen's edge. copy_cell drops such cells one by one instead.
  int16_t right = static_cast<int16_t>(col + width - 1);
  for (int r = row; r < row + height; ++r) {
    copy_cell(col, static_cast<int16_t>(r), snow_wait != 0);
    copy_cell(right, static_cast<int16_t>(r), snow_wait != 0);
  }
}

void scr_refresh_outline(int16_t col, int16_t row, int16_t width, int16_t height) {
  if (scr_offscreen || width <= 0 || height <= 0) return;
  auto copy_row = snow_wait == 1 ? scr_refresh_rect_synced : scr_refresh_rect;
  copy_row(col, row, width, 1);
  copy_row(col, static_cast<int16_t>(row + height - 1), width, 1);
  scr_refresh_sides(col, row, width, height);
}

void scr_copy_rows(uint16_t* dest, const uint16_t* src, int16_t first_row, int16_t rows) {
  if (!dest || !src) return;
  // With 25 rows, first_row 23 and rows 5 leave two rows to copy; first_row -2 and rows 5 leave
  // rows 0 to 2.
  int top = first_row < 0 ? 0 : first_row;
  int bottom = first_row + rows > scr_rows ? scr_rows : first_row + rows;
  if (top >= bottom) return;
  size_t offset = static_cast<size_t>(top) * scr_cols;
  size_t bytes = static_cast<size_t>(bottom - top) * scr_cols * 2;
  if (snow_wait == 1 && scr_cols == 80) {
    // Blank the display from a vertical retrace on, so the block move makes no snow.
    scr_wait_vretrace();
    // Bit 3 of the CGA's mode control register enables the picture: 25h has it clear, 29h sets it.
    // The second write must follow the move, or the screen stays dark.
    pc_outb(PC_PORT_MODE_CONTROL, 0x25);
    std::memmove(dest + offset, src + offset, bytes);
    pc_outb(PC_PORT_MODE_CONTROL, 0x29);
    return;
  }
  std::memmove(dest + offset, src + offset, bytes);
}

void scr_fill_cells(uint16_t* p, uint16_t cell, int16_t count) {
  for (int i = 0; p && i < count; ++i) p[i] = cell;
}

void scr_copy_owned(int16_t w, const uint8_t* owner_row, uint16_t* dest,
                    const uint16_t* src, int16_t count) {
  if (!owner_row || !dest || !src || count <= 0) return;
  // The leading run of owned cells in one move, then cell by cell.
  int run = 0;
  while (run < count && owner_row[run] == w) ++run;
  // For w = 2 and owners 2 2 2 5 2, three cells go in this move; the loop then skips the fourth
  // and copies the fifth.
  std::memmove(dest, src, static_cast<size_t>(run) * 2);
  for (int i = run; i < count; ++i) {
    if (owner_row[i] == w) dest[i] = src[i];
  }
}

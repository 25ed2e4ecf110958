// Start and end of the window toolkit: the table, records, stacking list, formatting
// buffer, shadow screen and window 0.
#include <cstdlib>
#include <cstring>

#include "pc/pc_viewport.h"
#include "screen/scr.h"
#include "screen/vid.h"
#include "screen/win.h"
#include "screen/win_internal.h"

// Builds the toolkit's global state in stages and tears it down through one shared release path.
// win_init allocates the tables, starts the screen layer, then sets up window 0 from what the
// screen shows; a failure at any of these stages runs release_all and returns 1. win_table doubles
// as the started flag: win_init refuses to run while it is set, and release_all clears it so that
// a later start can succeed.
int win_alloc_fail_at = 0;

void* win_alloc(size_t bytes) {
  // Counts down per call: set to 3, two calls go through, the third returns nullptr, and the
  // counter rests at 0 so later calls succeed again.
  if (win_alloc_fail_at > 0 && --win_alloc_fail_at == 0) return nullptr;
  return std::malloc(bytes);
}

// Frees a window's buffer and frame lines: the slot becomes free.
static void free_window_memory(Window* win) {
  std::free(win->buffer);
  std::free(win->top_line);
  std::free(win->bottom_line);
  win->buffer = nullptr;
  win->top_line = nullptr;
  win->bottom_line = nullptr;
}

// Releases everything the toolkit holds; safe on a partial start-up.
static void release_all() {
  if (win_table) {
    for (int i = 0; i < WIN_MAX; ++i) {
      Window* win = win_table[i];
      if (!win) continue;
      free_window_memory(win);
      std::free(win->esc_buf);
      std::free(win);
    }
    std::free(win_table);
    win_table = nullptr;
  }
  std::free(win_stack);
  win_stack = nullptr;
  std::free(win_fmt_buf);
  win_fmt_buf = nullptr;
  scr_term();
}

static bool allocate_tables() {
  win_table = static_cast<Window**>(win_alloc(sizeof(Window*) * WIN_MAX));
  if (!win_table) return false;
  // All slots are nulled before any record is allocated, so release_all can walk the table when a
  // later allocation fails.
  for (int i = 0; i < WIN_MAX; ++i) win_table[i] = nullptr;
  for (int i = 0; i < WIN_MAX; ++i) {
    win_table[i] = static_cast<Window*>(win_alloc(sizeof(Window)));
    if (!win_table[i]) return false;
    std::memset(win_table[i], 0, sizeof(Window));
  }
  win_stack = static_cast<uint8_t*>(win_alloc(WIN_MAX));
  if (!win_stack) return false;
  std::memset(win_stack, 0, WIN_MAX);
  win_fmt_buf = static_cast<char*>(win_alloc(FMT_BUF_SIZE));
  if (!win_fmt_buf) return false;
  win_fmt_buf[0] = 0;
  return true;
}

// Window 0: the whole screen as found, the cursor where the hardware has it.
static bool set_up_background() {
  Window* bg = win_table[0];
  vid_get_cursor(&bg->cur_col, &bg->cur_row);
  int16_t ch = 0;
  int16_t attr = 7;
  scr_read_cell(bg->cur_col, bg->cur_row, &ch, &attr);
  bg->attr = attr;
  // The zeroed record has no frame, so the inset is 0 and buffer cells coincide with screen cells.
  bg->width = bg->buf_width = scr_cols;
  bg->height = bg->buf_height = scr_rows;
  bg->dim_ok = bg->wrap = bg->lf_cr = bg->overwrite = 1;
  bg->bell = 1;
  bg->title = bg->footer = "";
  win_set_output_mode(0, 0);
  // Two bytes a cell, character and attribute: 2000 cells take 4000 bytes.
  bg->buffer = static_cast<uint16_t*>(win_alloc(static_cast<size_t>(scr_cells) * 2));
  if (!bg->buffer) return false;
  int16_t start = 0;
  int16_t end = 0;
  vid_cursor_shape(2, &start, &end);
  bg->cursor_top = start;
  bg->cursor_bottom = end;
  return true;
}

int16_t win_init() {
  if (win_table) return -1;
  if (!allocate_tables()) {
    release_all();
    return 1;
  }
  vid_set_screen(-1);
  vid_classify_adapter();
  if (scr_init() != 0) {
    release_all();
    return 1;
  }
  std::memcpy(win_default_frame, DEFAULT_FRAME, WIN_FRAME_LEN);
  scr_set_offscreen(0);
  win_default_options();
  if (!set_up_background()) {
    release_all();
    return 1;
  }
  // Every cell belongs to the background until windows are shown.
  std::memset(scr_owner_map, 0, OWNER_MAP_SIZE);
  // The screen goes to the shadow first, because window 0's buffer is then filled from the shadow.
  scr_copy_rows(scr_shadow, scr_video, 0, scr_rows);
  std::memcpy(win_table[0]->buffer, scr_shadow, static_cast<size_t>(scr_cells) * 2);
  // The hook may outlive the tables: win_focus checks for null tables and reports -1 rows.
  pc_focus_hook = win_focus;
  return 0;
}

int16_t win_term(int16_t mode_only) {
  // Mode 1 leaves the tables and windows allocated, so the toolkit still counts as started.
  if (mode_only == 1) {
    vid_set_screen(-2);
    return 0;
  }
  win_delete_all();
  if (!win_table) return -1;
  release_all();
  vid_set_screen(-2);
  return 0;
}

void win_reset() {
  release_all();
  std::memset(win_default_frame, 0, WIN_FRAME_LEN);
  win_alloc_fail_at = 0;
  scr_effect_probe = nullptr;
}

// The stacking order: show, show below and above, hide, and the list helpers.
#include "screen/scr.h"
#include "screen/vid.h"
#include "screen/win.h"
#include "screen/win_internal.h"

// Also returns the records of free slots; win_existing is the check for a window with a buffer.
Window* win_record(int16_t w) {
  if (!win_table || w < 0 || w >= WIN_MAX) return nullptr;
  return win_table[w];
}

Window* win_existing(int16_t w) {
  Window* win = win_record(w);
  return win && win->buffer ? win : nullptr;
}

bool win_on_top(int16_t w) { return win_stack && win_stack[0] == w; }

int win_stack_find(int16_t w) {
  if (!win_stack) return -1;
  for (int i = 0; i < WIN_MAX; ++i) {
    // The match is tested before the terminator, so looking for 0 yields the end of the list:
    // win_show_above(w, 0) enters w there as the lowest window.
    if (win_stack[i] == w) return i;
    if (win_stack[i] == 0) break;
  }
  return -1;
}

// Unlike win_stack_find, the scan runs past zeros, so it also finds numbers left behind window 0
// after that was brought to the front.
void win_stack_remove(int16_t w) {
  if (!win_stack) return;
  int i = 0;
  while (i < WIN_MAX && win_stack[i] != w) ++i;
  if (i == WIN_MAX) return;
  for (; i < WIN_MAX - 1; ++i) win_stack[i] = win_stack[i + 1];
  win_stack[WIN_MAX - 1] = 0;
}

// Entries from pos on shift down by one, and the one in the last slot drops off.
void win_stack_insert(int16_t w, int pos) {
  if (!win_stack || pos < 0 || pos >= WIN_MAX) return;
  for (int i = WIN_MAX - 1; i > pos; --i) win_stack[i] = win_stack[i - 1];
  win_stack[pos] = static_cast<uint8_t>(w);
}

int16_t win_borrow_option(int16_t index, int16_t from) {
  int16_t saved = win_options[index];
  win_options[index] = win_options[from];
  return saved;
}

void win_cursor_to_hardware(int16_t w) {
  Window* win = win_record(w);
  if (!win) return;
  vid_cursor_shape(1, &win->cursor_top, &win->cursor_bottom);
  win_goto(w, -1, -1);
}

// Marks the outer rectangle of w as its own in the owner map.
static void claim_outer_rect(int16_t w, const Window* win) {
  int16_t f = win_frame_size(win);
  for (int r = win->row; r < win->row + win->height + f; ++r) {
    for (int c = win->col; c < win->col + win->width + f; ++c) {
      // A window may hang over the screen edge; cells outside would index another row or leave the
      // map.
      if (c < 0 || r < 0 || c >= scr_cols || r >= scr_rows) continue;
      scr_owner_map[r * scr_cols + c] = static_cast<uint8_t>(w);
    }
  }
}

void win_show(int16_t w) {
  // Window 0 is let through even when in front, since an empty list also starts with 0.
  if (w != 0 && (w < 0 || win_on_top(w))) return;
  Window* win = w == 0 ? win_record(0) : win_existing(w);
  if (!win) return;
  if (!win->hidden) win_stack_remove(w);
  win->hidden = 0;
  win_stack_insert(w, 0);
  claim_outer_rect(w, win);
  // Frame and contents are composed in the shadow screen, then shown in one effect.
  int16_t was_offscreen = scr_set_offscreen(1);
  win_draw_frame(w);
  win_draw_content(w);
  scr_set_offscreen(was_offscreen);
  int16_t f = win_frame_size(win);
  scr_show_rect_effect(win_options[WIN_OPT_SHOW], win->col, win->row,
                       static_cast<int16_t>(win->width + f),
                       static_cast<int16_t>(win->height + f));
  win_cursor_to_hardware(w);
}

// Enters w at the place of `other` (above) or right after it (below).
static void show_next_to(int16_t w, int16_t other, bool below) {
  Window* win = win_existing(w);
  if (w <= 0 || !win || w == other || other < 0) return;
  if (!win->hidden) {
    // A shown window would stand twice on the list: take it off first.
    win_stack_remove(w);
    // Marks it as off the list, so that win_show below does not remove it again.
    win->hidden = 1;
  }
  // Looked up only after the removal, which shifts positions. With 5, 3, 7 and window 5 going
  // below 7, removal leaves 3, 7; 7 is at 1 and 5 goes in at 2. The earlier position of 7 would
  // put 5 at 3, behind the terminating 0.
  int p = win_stack_find(other);
  if (p < 0) {
    win_show(w);
    return;
  }
  win_stack_insert(w, below ? p + 1 : p);
  win->hidden = 0;
  int16_t f = win_frame_size(win);
  win_recompose(win_options[WIN_OPT_SHOW], win->col, win->row,
                static_cast<int16_t>(win->width + f), static_cast<int16_t>(win->height + f),
                below ? 0 : w);
}

void win_show_below(int16_t w, int16_t other) {
  if (other == 0) return;
  show_next_to(w, other, true);
}

void win_show_above(int16_t w, int16_t other) { show_next_to(w, other, false); }

void win_hide(int16_t w) {
  Window* win = win_existing(w);
  if (w <= 0 || !win || win->hidden) return;
  win_stack_remove(w);
  win->hidden = 1;
  int16_t f = win_frame_size(win);
  win_recompose(win_options[WIN_OPT_HIDE], win->col, win->row,
                static_cast<int16_t>(win->width + f), static_cast<int16_t>(win->height + f), 0);
  // With no window left the first entry is 0, so the cursor goes to the background.
  win_cursor_to_hardware(win_stack[0]);
}

int16_t win_at_depth(int16_t depth) {
  if (!win_stack || depth < 0 || depth >= WIN_MAX) return 0;
  return win_stack[depth];
}

void win_swap_numbers(int16_t a, int16_t b) {
  if (!win_record(a) || !win_record(b)) return;
  // Only the table pointers trade places; the stacking list keeps its numbers, which now lead to
  // the other record.
  Window* keep = win_table[a];
  win_table[a] = win_table[b];
  win_table[b] = keep;
  if (a == 0 || b == 0) win_table[0]->hidden = 0;
}

// The window table, stacking list, default frame, options and their accessors.
#include "screen/wintable.h"

Window** win_table = nullptr;
uint8_t* win_stack = nullptr;
char* win_fmt_buf = nullptr;
uint8_t win_default_frame[WIN_FRAME_LEN] = {0};
int16_t win_options[WIN_OPTION_COUNT] = {0};

// Ordered by the WIN_OPT_ indices; a new option needs its value at its own index, since a missing
// initializer silently becomes 0.
static const int16_t OPTION_DEFAULTS[WIN_OPTION_COUNT] = {2, 3, 0, 0, 0, 0, 0, 0, 1, 1, 0};

void win_default_options() {
  for (int i = 0; i < WIN_OPTION_COUNT; ++i) win_options[i] = OPTION_DEFAULTS[i];
}

int16_t win_option(int16_t index, int16_t value) {
  if (index < 0 || index >= WIN_OPTION_COUNT) return -1;
  int16_t previous = win_options[index];
  // A negative value only queries. After the defaults, win_option(8, 0) returns 1 and stores 0;
  // win_option(8, -1) then returns 0.
  if (value >= 0) win_options[index] = value;
  return previous;
}

// The record of window w, or nullptr for a number outside the table.
static Window* record(int16_t w) {
  if (w < 0 || w >= WIN_MAX || !win_table) return nullptr;
  return win_table[w];
}

// A null output is skipped, so callers can ask for one value of a pair.
static void store_pair(int16_t a, int16_t b, int16_t* out_a, int16_t* out_b) {
  if (out_a) *out_a = a;
  if (out_b) *out_b = b;
}

// Without a record the outputs stay untouched, so callers should preset them.
void win_get_attrs(int16_t w, int16_t* attr, int16_t* frame_attr) {
  if (Window* win = record(w)) store_pair(win->attr, win->frame_attr, attr, frame_attr);
}

void win_get_pos(int16_t w, int16_t* col, int16_t* row) {
  if (Window* win = record(w)) store_pair(win->col, win->row, col, row);
}

void win_get_size(int16_t w, int16_t* width, int16_t* height) {
  if (Window* win = record(w)) store_pair(win->width, win->height, width, height);
}

void win_get_buffer_size(int16_t w, int16_t* width, int16_t* height) {
  if (Window* win = record(w)) store_pair(win->buf_width, win->buf_height, width, height);
}

uint16_t* win_get_buffer(int16_t w) {
  Window* win = record(w);
  // Null for a free slot too; otherwise the window's own cells, not a copy.
  return win ? win->buffer : nullptr;
}

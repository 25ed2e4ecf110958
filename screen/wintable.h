#pragma once
// Window record, window table, stacking list and toolkit options: the data every window
// operation shares. win_init allocates and fills them; these are their plain accessors.
#include <cstdint>

constexpr int WIN_MAX = 100;          // window slots; 0 is the background window
constexpr int FMT_BUF_SIZE = 260;     // formatting buffer: 259 characters and NUL
constexpr int WIN_FRAME_LEN = 8;      // corner, edge, corner, left, right, corner, edge, corner
constexpr int WIN_ESC_BUF_SIZE = 20;  // escape-sequence buffer of a window

// The single-line frame (code page 437).
inline constexpr char DEFAULT_FRAME[WIN_FRAME_LEN + 1] = "\xDA\xC4\xBF\xB3\xB3\xC0\xC4\xD9";

// Output handler of a window: handler(w, character, attribute or -1) returns the
// character, 0 for the character code 0 (nothing written).
using WinOutput = int16_t (*)(int16_t w, int16_t ch, int16_t attr);

struct Window {
  int16_t col, row;                // outer rectangle's top-left corner on the screen
  int16_t width, height;           // visible interior size
  int16_t buf_width, buf_height;   // text buffer size
  int16_t view_col, view_row;      // buffer cell shown at the interior's top-left
  int16_t cur_col, cur_row;        // text cursor, buffer coordinates
  int16_t attr;                    // text attribute
  int16_t frame_attr;              // frame attribute
  int16_t resizable;               // 1 = win_resize allowed
  int16_t hidden;                  // 1 = not on the stacking list
  int16_t frozen;                  // 1 = screen updates suspended
  int16_t dim_ok;                  // 1 = low-intensity text attributes allowed
  int16_t bell;                    // 1 = BEL sounds the speaker
  int16_t wrap;                    // 1 = output wraps at the last column
  int16_t lf_cr;                   // 1 = LF also returns to column 0
  int16_t overwrite;               // 1 = overwrite, 0 = insert
  int16_t cursor_top, cursor_bottom;  // cursor scan lines; 20h in cursor_top = hidden
  uint8_t frame[WIN_FRAME_LEN];    // frame characters; frame[0] == 0: no frame
  const char* title;               // caller's text centred in the top frame line
  const char* footer;              // caller's text centred in the bottom frame line
  uint16_t* buffer;                // buf_width * buf_height cells; nullptr = free slot
  WinOutput output;                // win_tty_putc or win_ansi_putc
  uint16_t* top_line;              // prepared frame lines
  uint16_t* bottom_line;
  int16_t output_mode;             // 0 plain, 1 escape sequences
  int16_t saved_col, saved_row;    // escape-sequence state
  int16_t esc_state, esc_len;
  char* esc_buf;                   // WIN_ESC_BUF_SIZE bytes, kept when the slot is reused
};

// The window table: WIN_MAX record pointers (nullptr until win_init).
extern Window** win_table;
// The stacking list: WIN_MAX window numbers, topmost first, ended by the first 0.
extern uint8_t* win_stack;
// The formatting buffer, FMT_BUF_SIZE bytes.
extern char* win_fmt_buf;
// The current default frame, given to new framed windows; win_set_frame(0, ...) sets it.
extern uint8_t win_default_frame[WIN_FRAME_LEN];

// Toolkit options: the effect (0 plain, 1 whole rows, 2 explode, 3 implode) used by each
// kind of screen change.
constexpr int WIN_OPT_OPEN = 0;
constexpr int WIN_OPT_CLOSE = 1;
constexpr int WIN_OPT_SHOW = 2;
constexpr int WIN_OPT_HIDE = 3;
constexpr int WIN_OPT_MOVE = 4;
constexpr int WIN_OPT_RESIZE = 5;
constexpr int WIN_OPT_RESHAPE = 6;
constexpr int WIN_OPT_DRAW = 7;
constexpr int WIN_OPT_SCROLL = 8;
constexpr int WIN_OPT_FOLLOW = 9;
constexpr int WIN_OPT_CLEAR = 10;
constexpr int WIN_OPTION_COUNT = 11;
extern int16_t win_options[WIN_OPTION_COUNT];
// Set every option to its default (open 2, close 3, scroll 1, follow 1, others 0).
void win_default_options();

// Previous value of option `index`; a `value` >= 0 replaces it. -1 for an index outside
// 0..10 (nothing changes).
int16_t win_option(int16_t index, int16_t value);

// Getters; they do nothing for a negative window number (win_get_buffer: nullptr).
void win_get_attrs(int16_t w, int16_t* attr, int16_t* frame_attr);
void win_get_pos(int16_t w, int16_t* col, int16_t* row);
void win_get_size(int16_t w, int16_t* width, int16_t* height);
void win_get_buffer_size(int16_t w, int16_t* width, int16_t* height);
uint16_t* win_get_buffer(int16_t w);

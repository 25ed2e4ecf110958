// Escape-sequence output of a window: cursor movement, erasing, line and character
// insertion and deletion, colours and three modes; everything else is teletype output.
#include <cstring>

#include "screen/win.h"
#include "screen/win_internal.h"

namespace {

constexpr int16_t ESC = 27;
constexpr int16_t STATE_TEXT = 0;
constexpr int16_t STATE_ESCAPE = 1;
constexpr int16_t STATE_PARAMS = 2;
// esc_len beyond the buffer marks a sequence with too many parameter characters: it is
// swallowed up to its final character and then dropped.
constexpr int16_t ESC_OVERFLOW = WIN_ESC_BUF_SIZE;

// ANSI colour number to the adapter's colour bits (blue 1, green 2, red 4).
constexpr uint8_t COLOUR_BITS[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void end_sequence(Window* win) {
  win->esc_state = STATE_TEXT;
  win->esc_len = 0;
}

int16_t last_col(const Window* win) { return static_cast<int16_t>(win->buf_width - 1); }
int16_t last_row(const Window* win) { return static_cast<int16_t>(win->buf_height - 1); }

// Cursor down one line; past the last line the whole buffer scrolls up instead.
void index_down(int16_t w, Window* win) {
  if (++win->cur_row >= win->buf_height) {
    win->cur_row = last_row(win);
    win_scroll_region(w, WIN_SCROLL_UP, 1, 0, 0, last_col(win), last_row(win), win->attr);
  }
}

// Cursor up one line; above the first line the whole buffer scrolls down instead.
void index_up(int16_t w, Window* win) {
  if (--win->cur_row < 0) {
    win->cur_row = 0;
    win_scroll_region(w, WIN_SCROLL_DOWN, 1, 0, 0, last_col(win), last_row(win), win->attr);
  }
}

void save_cursor(Window* win) {
  win->saved_col = win->cur_col;
  win->saved_row = win->cur_row;
}

void restore_cursor(int16_t w, const Window* win) {
  win_goto(w, win->saved_col, win->saved_row);
}

// The character after ESC.
void escape_char(int16_t w, Window* win, int16_t ch, int16_t attr) {
  switch (ch) {
    case '7':
      save_cursor(win);
      break;
    case '8':
      restore_cursor(w, win);
      break;
    case 'D':
      index_down(w, win);
      break;
    case 'E':
      win->cur_col = 0;
      index_down(w, win);
      break;
    case 'M':
      index_up(w, win);
      break;
    case '[':
    case 'O':
      win->esc_state = STATE_PARAMS;
      win->esc_len = 0;
      return;
    case ESC:
      win_tty_putc(w, ESC, attr);
      return;
    default:
      break;
  }
  end_sequence(win);
}

// The count of A-D, L, M and P: 1 without parameters, else exactly one number; -1 when
// the sequence is to be ignored.
int count_param(const char* text) {
  if (!*text) return 1;
  int16_t values[WIN_CSI_MAX_PARAMS];
  return win_parse_csi_params(text, values) == 1 ? values[0] : -1;
}

void move_cursor(int16_t w, Window* win, int n, int dc, int dr) {
  for (int i = 0; i < n; ++i) {
    int c = win->cur_col + dc;
    int r = win->cur_row + dr;
    if (c < 0 || r < 0 || c >= win->buf_width || r >= win->buf_height) break;
    win_goto(w, static_cast<int16_t>(c), static_cast<int16_t>(r));
  }
}

void cursor_position(int16_t w, const char* text) {
  if (!*text) {
    win_goto(w, 0, 0);
    return;
  }
  int16_t v[WIN_CSI_MAX_PARAMS];
  int count = win_parse_csi_params(text, v);
  // A parameter 0 gives -1: the cursor stays where it is.
  if (count == 1) win_goto(w, 0, static_cast<int16_t>(v[0] - 1));
  if (count == 2) win_goto(w, static_cast<int16_t>(v[1] - 1), static_cast<int16_t>(v[0] - 1));
}

void blank_rows(int16_t w, const Window* win, int top, int bottom, int16_t attr) {
  if (top > bottom) return;
  win_scroll_region(w, WIN_SCROLL_UP, 0, 0, static_cast<int16_t>(top), last_col(win),
                    static_cast<int16_t>(bottom), attr);
}

void blank_in_line(int16_t w, const Window* win, int left, int right, int16_t attr) {
  win_scroll_region(w, WIN_SCROLL_UP, 0, static_cast<int16_t>(left), win->cur_row,
                    static_cast<int16_t>(right), win->cur_row, attr);
}

// Erase in display: the parts are blanked with the plain copy, whatever the scroll option.
void erase_display(int16_t w, Window* win, const char* text, int16_t attr) {
  bool empty = !*text;
  if (!empty && text[1]) return;
  char kind = empty ? '0' : text[0];
  if (kind == '2') {
    win_clear(w);
    return;
  }
  if (kind != '0' && kind != '1') return;
  int16_t saved = win_options[WIN_OPT_SCROLL];
  win_options[WIN_OPT_SCROLL] = EFFECT_PLAIN;
  if (kind == '0') {
    blank_in_line(w, win, win->cur_col, last_col(win), attr);
    blank_rows(w, win, win->cur_row + 1, last_row(win), attr);
  } else {
    blank_rows(w, win, 0, win->cur_row - 1, attr);
    blank_in_line(w, win, 0, win->cur_col, attr);
  }
  win_options[WIN_OPT_SCROLL] = saved;
}

void erase_line(int16_t w, Window* win, const char* text, int16_t attr) {
  bool empty = !*text;
  if (!empty && text[1]) return;
  char kind = empty ? '0' : text[0];
  if (kind == '0') {
    win_fill_at(w, win->cur_col, win->cur_row, ' ', attr,
                static_cast<int16_t>(win->buf_width - win->cur_col));
  } else if (kind == '1') {
    win_fill_at(w, 0, win->cur_row, ' ', attr, static_cast<int16_t>(win->cur_col + 1));
  } else if (kind == '2') {
    win_fill_at(w, 0, win->cur_row, ' ', attr, win->buf_width);
  }
}

// L, M and P. The count goes to the scroll as it is, so the scroll's limits decide: a
// count beyond the lines (cells) from the cursor to the edge, up to the buffer's height
// (width), clears all of them; a larger one does nothing. A count of 0 does nothing.
void insert_delete(int16_t w, Window* win, char final, const char* text, int16_t attr) {
  int n = count_param(text);
  if (n <= 0) return;
  int16_t count = static_cast<int16_t>(n);
  if (final == 'P') {
    win_scroll_region(w, WIN_SCROLL_LEFT, count, win->cur_col, win->cur_row, last_col(win),
                      win->cur_row, attr);
    return;
  }
  win_scroll_region(w, final == 'L' ? WIN_SCROLL_DOWN : WIN_SCROLL_UP, count, 0, win->cur_row,
                    last_col(win), last_row(win), win->attr);
}

// Applies one colour parameter to the working attribute; false for an unsupported one.
bool apply_colour(int& a, int p) {
  if (p == 0) {
    a = 0x07;
  } else if (p == 1) {
    a |= 0x08;
  } else if (p == 4) {
    a |= 0x01;
  } else if (p == 5) {
    a |= 0x80;
  } else if (p == 7) {
    a = (a & 0x80) | (a & 0x07) << 4 | (a & 0x70) >> 4;
  } else if (p == 8) {
    a = 0;
  } else if (p >= 30 && p <= 37) {
    a = (a & 0xF8) | COLOUR_BITS[p - 30];
  } else if (p >= 40 && p <= 47) {
    a = (a & 0x8F) | COLOUR_BITS[p - 40] << 4;
  } else {
    return false;
  }
  return true;
}

void set_colours(Window* win, const char* text, int16_t attr) {
  int16_t v[WIN_CSI_MAX_PARAMS];
  int count = win_parse_csi_params(text, v);
  if (count < 0) return;
  int a = attr & 0xFF;
  for (int i = 0; i < count; ++i) {
    if (!apply_colour(a, v[i])) return;
  }
  if (win->dim_ok == 0 && a != 0) a |= 0x08;
  win->attr = static_cast<int16_t>(a);
}

void set_mode(Window* win, const char* text, bool on) {
  if (text[0] == '2' && text[1] == '0') {
    win->lf_cr = on ? 1 : 0;
  } else if (text[0] == '?' && text[1] == '7') {
    win->wrap = on ? 1 : 0;
  } else if (text[0] == '4') {
    win->overwrite = on ? 0 : 1;
  }
}

void final_char(int16_t w, Window* win, char final, int16_t attr) {
  const char* text = win->esc_buf;
  switch (final) {
    case 'A': move_cursor(w, win, count_param(text), 0, -1); break;
    case 'B': move_cursor(w, win, count_param(text), 0, 1); break;
    case 'C': move_cursor(w, win, count_param(text), 1, 0); break;
    case 'D': move_cursor(w, win, count_param(text), -1, 0); break;
    case 'H':
    case 'f': cursor_position(w, text); break;
    case 'J': erase_display(w, win, text, attr); break;
    case 'K': erase_line(w, win, text, attr); break;
    case 'L':
    case 'M':
    case 'P': insert_delete(w, win, final, text, attr); break;
    case 'm': set_colours(win, text, attr); break;
    case 's': save_cursor(win); break;
    case 'u': restore_cursor(w, win); break;
    case 'h': set_mode(win, text, true); break;
    case 'l': set_mode(win, text, false); break;
    default: break;
  }
}

bool is_letter(int16_t ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool is_param_char(int16_t ch) { return (ch >= '0' && ch <= '9') || ch == ';' || ch == '?'; }

void parameter_char(int16_t w, Window* win, int16_t ch, int16_t attr) {
  if (is_param_char(ch)) {
    if (win->esc_len < WIN_ESC_BUF_SIZE - 1) {
      win->esc_buf[win->esc_len++] = static_cast<char>(ch);
    } else {
      win->esc_len = ESC_OVERFLOW;
    }
    return;
  }
  if (is_letter(ch) && win->esc_len < ESC_OVERFLOW) {
    win->esc_buf[win->esc_len] = 0;
    final_char(w, win, static_cast<char>(ch), attr);
  }
  end_sequence(win);
}

}  // namespace

int16_t win_ansi_putc(int16_t w, int16_t ch, int16_t attr) {
  ch = static_cast<int16_t>(ch & 0xFF);
  if (ch == 0) return 0;
  Window* win = win_existing(w);
  if (!win) return 0;
  if (!win->esc_buf) return win_tty_putc(w, ch, attr);
  if (ch == '\r' || ch == '\n') end_sequence(win);
  int16_t a = attr == -1 ? win->attr : attr;
  if (win->esc_state == STATE_ESCAPE) {
    escape_char(w, win, ch, attr);
  } else if (win->esc_state == STATE_PARAMS) {
    parameter_char(w, win, ch, a);
  } else if (ch == ESC) {
    win->esc_state = STATE_ESCAPE;
  } else if (ch == '\f') {
    win_clear(w);
  } else {
    win_tty_putc(w, ch, attr);
  }
  return ch;
}

int16_t win_parse_csi_params(const char* text, int16_t* values) {
  if (!text || !values) return -1;
  int index = 0;
  values[0] = 0;
  bool number_expected = true;
  for (const char* p = text; *p; ++p) {
    if (*p == ';') {
      if (number_expected) return -1;
      if (++index == WIN_CSI_MAX_PARAMS) return -1;
      values[index] = 0;
      number_expected = true;
      continue;
    }
    // Numbers are 16-bit: a long run of digits wraps around.
    values[index] = static_cast<int16_t>(values[index] * 10 + (*p - '0'));
    number_expected = false;
  }
  return static_cast<int16_t>(index + 1);
}

// Character and string output through a window's output handler.
#include <cstdarg>
#include <cstdio>

#include "screen/win.h"
#include "screen/win_internal.h"

static WinOutput handler_of(int16_t w) {
  Window* win = win_existing(w);
  return win && win->output ? win->output : nullptr;
}

int16_t win_putc_attr(int16_t w, int16_t ch, int16_t attr) {
  WinOutput out = handler_of(w);
  if (!out) return 0;
  int16_t result = out(w, static_cast<int16_t>(ch & 0xFF), attr);
  win_goto(w, -1, -1);
  return result;
}

int16_t win_putc(int16_t w, int16_t ch) { return win_putc_attr(w, ch, -1); }

// Every byte of the text, its NUL included, until the handler answers 0; then the view and
// the hardware cursor catch up with the text cursor.
void win_puts_attr(int16_t w, int16_t attr, const char* text) {
  WinOutput out = handler_of(w);
  if (!out || !text) return;
  for (const char* p = text;; ++p) {
    if (out(w, static_cast<uint8_t>(*p), attr) == 0) break;
    if (*p == 0) break;
  }
  win_goto(w, -1, -1);
}

void win_puts(int16_t w, const char* text) { win_puts_attr(w, -1, text); }

static void format_into_buffer(const char* format, va_list args) {
  // vsnprintf never writes past the buffer: longer results are cut.
  std::vsnprintf(win_fmt_buf, FMT_BUF_SIZE, format, args);
}

void win_printf(int16_t w, const char* format, ...) {
  if (!win_fmt_buf || !format) return;
  va_list args;
  va_start(args, format);
  format_into_buffer(format, args);
  va_end(args);
  win_puts(w, win_fmt_buf);
}

void win_printf_attr(int16_t w, int16_t attr, const char* format, ...) {
  if (!win_fmt_buf || !format) return;
  va_list args;
  va_start(args, format);
  format_into_buffer(format, args);
  va_end(args);
  win_puts_attr(w, attr, win_fmt_buf);
}

void win_write_attr(int16_t w, int16_t attr, const char* text, int16_t max) {
  if (!text) return;
  for (int i = 0; i < max && text[i]; ++i) {
    win_putc_attr(w, static_cast<uint8_t>(text[i]), attr);
  }
  win_goto(w, -1, -1);
}

void win_write(int16_t w, const char* text, int16_t max) { win_write_attr(w, -1, text, max); }

// Bytes and CPU time of the terminal presenter for two typical presentations: a full
// 80 x 25 frame of mixed colours, and a selection bar moving across a 16-character item.
// Beside the bytes sent it prints the floor that no encoding of the same change can go
// under: one glyph per changed cell, the shortest colour sequence for every colour change
// in drawing order (4 bytes with the sixteen colours, 10 with the 256-colour palette,
// whose entries 16-255 take at least "CSI 38;5;nn m"), and the shortest cursor move for
// every jump (2 bytes to the start of the next row, else 3). The first frame with the
// alternate screen carries its switch (8 bytes) too.
#include <time.h>

#include <cstdio>
#include <cstring>

#include "term/cp437.h"
#include "term/display.h"

namespace {

size_t bytes_sent = 0;
long writes = 0;

void count_sink(const char*, size_t len) {
  bytes_sent += len;
  writes++;
}

double cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

TermFrame base, next;

// Overlapping windows: a blue desktop, framed windows in several colours, text of
// letters and digits, a status line and a few blinking and bright cells.
void mixed_frame(TermFrame* f) {
  *f = TermFrame{};
  f->cols = 80;
  f->rows = 25;
  f->blink = true;
  f->cursor_col = 0;
  f->cursor_row = 24;
  f->cursor_visible = false;
  const uint8_t window_attrs[] = {0x1F, 0x4E, 0x30, 0x70, 0x2F, 0x5E, 0x07};
  unsigned seed = 12345;
  for (int i = 0; i < 80 * 25; i++) f->cells[i] = {0xB1, 0x17};
  for (int w = 0; w < 7; w++) {
    int left = (w * 11) % 50, top = 1 + (w * 3) % 15, width = 16 + (w * 7) % 20, height = 5 + w % 4;
    uint8_t attr = window_attrs[w];
    for (int r = top; r < top + height && r < 24; r++) {
      for (int c = left; c < left + width && c < 80; c++) {
        bool edge = r == top || r == top + height - 1 || c == left || c == left + width - 1;
        seed = seed * 1103515245 + 12345;
        uint8_t ch = edge ? 0xC4 : ((seed >> 16) % 4 == 0 ? ' ' : uint8_t('A' + (seed >> 20) % 26));
        if (edge && (c == left || c == left + width - 1)) ch = 0xB3;
        f->cells[r * 80 + c] = {ch, edge ? uint8_t(attr ^ 0x08) : attr};
      }
    }
  }
  for (int c = 0; c < 80; c++) f->cells[24 * 80 + c] = {uint8_t(c % 10 ? 'a' + c % 26 : ' '), 0x30};
  f->cells[24 * 80 + 70] = {'!', 0xCE};
}

void bar_frame(TermFrame* f, int bar_row) {
  *f = TermFrame{};
  f->cols = 80;
  f->rows = 25;
  f->blink = true;
  for (int i = 0; i < 80 * 25; i++) f->cells[i] = {' ', 0x07};
  const char* items[] = {"COM Parameter   ", "Dial Prefix     ", "Protocol        "};
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 16; c++)
      f->cells[(8 + r) * 80 + 30 + c] = {uint8_t(items[r][c]), r == bar_row ? uint8_t(0x70) : uint8_t(0x07)};
  f->cursor_visible = false;
}

bool is_blank(uint8_t ch) { return ch == 0 || ch == ' ' || ch == 255; }

// The floor described at the top, for the cells of `to` that differ from `from`
// (`from` null: every cell).
size_t floor_bytes(const TermFrame* from, const TermFrame* to, size_t colour_change) {
  size_t total = 0;
  int last = -2;
  int fg = -1, bg = -1, blink = -1;
  for (int i = 0; i < to->cols * to->rows; i++) {
    TermCell c = to->cells[i];
    if (from && from->cells[i].ch == c.ch && from->cells[i].attr == c.attr) continue;
    total += strlen(term_cp437_utf8(c.ch));
    int want_fg = c.attr & 15, want_bg = (c.attr >> 4) & 7, want_blink = c.attr >> 7;
    bool changes = want_bg != bg || (!is_blank(c.ch) && (want_fg != fg || want_blink != blink));
    if (changes) total += colour_change;
    bg = want_bg;
    if (!is_blank(c.ch)) fg = want_fg, blink = want_blink;
    if (i != last + 1) total += (i % to->cols == 0) ? 2 : 3;
    last = i;
  }
  return total;
}

struct Result {
  size_t bytes;
  double micros;
};

// A presenter on the counting sink, asking for the mouse when `mouse` is set.
void open_counting(const TermDisplayOptions* options, bool mouse) {
  term_display_open(options, count_sink, 80, 25);
  if (mouse) term_display_mouse();
}

Result measure_full(const TermDisplayOptions* options, bool mouse, int rounds) {
  open_counting(options, mouse);
  bytes_sent = 0;
  term_display_present(&base);
  size_t bytes = bytes_sent;
  double start = cpu_seconds();
  for (int k = 0; k < rounds; k++) {
    term_display_invalidate();
    term_display_present(&base);
  }
  return {bytes, (cpu_seconds() - start) / rounds * 1e6};
}

Result measure_bar(const TermDisplayOptions* options, bool mouse, int rounds) {
  open_counting(options, mouse);
  term_display_present(&base);
  bytes_sent = 0;
  term_display_present(&next);
  size_t bytes = bytes_sent;
  double start = cpu_seconds();
  for (int k = 0; k < rounds; k++) {
    term_display_present(k % 2 ? &next : &base);
  }
  return {bytes, (cpu_seconds() - start) / rounds * 1e6};
}

}  // namespace

int main() {
  const struct {
    const char* name;
    TermDisplayOptions options;
    bool mouse;  // mouse tracking asked for (its bytes go with the first presentation)
  } setups[] = {
      {"16 colours", {TERM_COLORS_16, false, TERM_STYLE_DECSCUSR, false, false}, false},
      {"16 colours, synchronized", {TERM_COLORS_16, true, TERM_STYLE_DECSCUSR, false, false}, false},
      {"synchronized, mouse", {TERM_COLORS_16, true, TERM_STYLE_DECSCUSR, false, false}, true},
      {"16, sync, mouse, alt", {TERM_COLORS_16, true, TERM_STYLE_DECSCUSR, false, true}, true},
      {"256 colours", {TERM_COLORS_256, false, TERM_STYLE_DECSCUSR, false, false}, false},
      {"256, sync, mouse, alt", {TERM_COLORS_256, true, TERM_STYLE_DECSCUSR, false, true}, true},
      {"24-bit colour", {TERM_COLORS_TRUE, false, TERM_STYLE_DECSCUSR, false, false}, false},
  };
  printf("terminal display benchmark (bytes of one presentation, CPU time per presentation)\n");
  for (const auto& s : setups) {
    size_t colour_change = s.options.colors == TERM_COLORS_256 ? 10 : 4;
    mixed_frame(&base);
    size_t full_floor = floor_bytes(nullptr, &base, colour_change) + (s.options.altscreen ? 8 : 0);
    Result full = measure_full(&s.options, s.mouse, 2000);
    bar_frame(&base, 0);
    bar_frame(&next, 1);
    size_t bar_floor = floor_bytes(&base, &next, colour_change);
    Result bar = measure_bar(&s.options, s.mouse, 200000);
    printf("  %-26s full 80x25 frame: %6zu bytes (floor %6zu) %8.1f us\n", s.name, full.bytes,
           full_floor, full.micros);
    printf("  %-26s 16-cell bar move: %6zu bytes (floor %6zu) %8.2f us\n", s.name, bar.bytes,
           bar_floor, bar.micros);
  }
  return 0;
}

// The view of a picture taller than the terminal.
#include "pc/pc_viewport.h"

void (*pc_focus_hook)(PcFocus* focus) = nullptr;

namespace {

struct Span {
  int first, last;  // first -1: nothing
};

Span with_row(Span s, int row) {
  if (row < 0) return s;
  if (s.first < 0) return {row, row};
  return {s.first < row ? s.first : row, s.last > row ? s.last : row};
}

bool fits(Span s, int rows) { return s.first >= 0 && s.last - s.first + 1 <= rows; }

// The nearest top to `top` whose view of `rows` rows holds the span (its first rows
// when the span is taller).
int holding(Span s, int top, int rows) {
  if (s.first < top) return s.first;
  if (s.last > top + rows - 1) return s.last - rows + 1 < s.first ? s.last - rows + 1 : s.first;
  return top;
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

int pc_viewport_top(const PcViewportAsk& ask) {
  int rows = ask.terminal_rows;
  int most = ask.picture_rows - rows;
  if (most <= 0 || rows < 1) return 0;
  int top = clamp(ask.current_top, 0, most);
  Span all = with_row({ask.focus.first, ask.focus.last}, ask.cursor_row);
  Span on_top = with_row({ask.focus.top_first, ask.focus.top_last}, ask.cursor_row);
  Span cursor = {ask.cursor_row, ask.cursor_row};
  if (fits(all, rows)) return clamp(holding(all, top, rows), 0, most);
  if (fits(on_top, rows)) return clamp(holding(on_top, top, rows), 0, most);
  if (ask.cursor_row >= 0) return clamp(holding(cursor, top, rows), 0, most);
  if (ask.focus.top_first >= 0) return clamp(ask.focus.top_first, 0, most);
  return top;
}

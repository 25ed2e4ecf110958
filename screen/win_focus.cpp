// The rows the shown windows take, for a terminal with fewer rows than the screen: the
// view keeps them in sight (pc/pc_viewport.h).
#include "pc/pc_viewport.h"
#include "screen/win.h"
#include "screen/win_internal.h"
#include "screen/wintable.h"

namespace {

// The outer rows of a window, frame included.
void rows_of(const Window* win, int* first, int* last) {
  *first = win->row;
  *last = win->row + win->height + win_frame_size(win) - 1;
}

}  // namespace

void win_focus(PcFocus* focus) {
  *focus = {-1, -1, -1, -1};
  if (win_table == nullptr || win_stack == nullptr) return;
  // Window 0 is the screen as found: every row, and nothing the program put there.
  for (int depth = 0; depth < WIN_MAX && win_stack[depth] != 0; ++depth) {
    const Window* win = win_table[win_stack[depth]];
    if (win == nullptr || win->buffer == nullptr) continue;
    int first = 0, last = 0;
    rows_of(win, &first, &last);
    if (focus->top_first < 0) {
      focus->top_first = first;
      focus->top_last = last;
    }
    if (focus->first < 0 || first < focus->first) focus->first = first;
    if (last > focus->last) focus->last = last;
  }
}

#include "pc/pc_display.h"

#include "pc/pc.h"
#include "pc/pc_viewport.h"
#include "pc/pctime.h"
#include "pc/pcview.h"
#include "term/termsize.h"
#include "term/tty.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

TermFrame frame;
bool attached = false;
int term_cols = 0, term_rows = 0;  // the terminal's size
int least_cols = 0, least_rows = 0;  // smaller than this: the notice in place of the picture
int view_top = 0;                  // the picture's row on the terminal's first row
void (*previous_speaker)(unsigned hz) = nullptr;
unsigned speaker_was = 0;

// The speaker on the terminal: a tone that starts rings the bell once; a tone already
// sounding rings no second time.
void on_speaker(unsigned hz) {
  if (hz != 0 && speaker_was == 0) term_display_bell();
  speaker_was = hz;
  if (previous_speaker) previous_speaker(hz);
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Scan lines start..end of a cell `height` lines high. Covering half the cell or more
// reads as a block; fewer lines as the usual underline. A start below the end wraps
// around the cell on a CGA or MDA and so covers most of it.
TermCursorShape cursor_shape(int start, int end, int height) {
  if (start > end) return TERM_CURSOR_BLOCK;
  int last = end < height ? end : height - 1;
  int lines = last - start + 1;
  return 2 * lines >= height ? TERM_CURSOR_BLOCK : TERM_CURSOR_UNDERLINE;
}

// An EGA or VGA shows no cursor when its start line lies below its end line, nor when it
// starts beyond the cell.
bool cursor_visible(const PcView& v, int start, int end, int height) {
  if (v.cursor_hidden || !v.enabled || start >= height) return false;
  bool ega = v.kind == PC_EGA || v.kind == PC_VGA;
  return !(ega && start > end);
}

}  // namespace

namespace {

TermTtyHook previous_restore = nullptr, previous_resume = nullptr, previous_resize = nullptr;
bool hooked = false;

// May run in a signal handler: only the prepared bytes, with one write.
void on_restore() {
  term_display_restore_now();
  if (previous_restore) previous_restore();
}

void on_resume() {
  term_display_invalidate();
  pc_display_present();
  if (previous_resume) previous_resume();
}

void on_resize() {
  int cols = 0, rows = 0;
  if (term_size(STDOUT_FILENO, &cols, &rows)) {
    term_display_resize(cols, rows);
    term_cols = cols;
    term_rows = rows;
  }
  pc_display_present();
  if (previous_resize) previous_resize();
}

void unhook() {
  if (!hooked) return;
  term_tty_on_restore(previous_restore);
  term_tty_on_resume(previous_resume);
  term_tty_on_resize(previous_resize);
  hooked = false;
}

}  // namespace

void pc_display_frame(TermFrame* f) {
  PcView v = pc_view();
  f->cols = clamp(v.cols, 1, TERM_MAX_COLS);
  f->rows = clamp(v.rows, 1, TERM_MAX_ROWS);
  int cells = f->cols * f->rows;
  if (cells > PC_VRAM_CELLS) cells = PC_VRAM_CELLS;
  for (int i = 0; i < cells; i++) {
    uint16_t cell = v.enabled ? v.cells[i] : 0x0020;  // a blanked display shows black
    f->cells[i] = {uint8_t(cell & 0xFF), uint8_t(cell >> 8)};
  }
  int height = v.char_height > 0 ? v.char_height : 16;
  int start = v.cursor_start & 0x1F, end = v.cursor_end & 0x1F;
  f->cursor_col = v.cursor_col;
  f->cursor_row = v.cursor_row;
  f->cursor_visible = cursor_visible(v, start, end, height);
  f->cursor_shape = cursor_shape(start, end, height);
  f->mono = v.mono;
  f->blink = v.blink;
}

namespace {

bool too_small() { return term_cols < least_cols || term_rows < least_rows; }

// One centred line in place of a picture that the terminal cannot hold.
void notice_frame(TermFrame* f) {
  f->cols = clamp(term_cols, 1, TERM_MAX_COLS);
  f->rows = clamp(term_rows, 1, TERM_MAX_ROWS);
  for (int i = 0; i < f->cols * f->rows; i++) f->cells[i] = {' ', 0x07};
  char text[96];
  std::snprintf(text, sizeof text, "the terminal is %dx%d: make it at least %dx%d", term_cols,
                term_rows, least_cols, least_rows);
  int len = static_cast<int>(std::strlen(text));
  int col = len < f->cols ? (f->cols - len) / 2 : 0;
  TermCell* line = f->cells + (f->rows / 2) * f->cols;
  for (int i = 0; i < len && col + i < f->cols; i++) line[col + i].ch = static_cast<uint8_t>(text[i]);
  f->cursor_col = f->cursor_row = 0;
  f->cursor_visible = false;
  f->cursor_shape = TERM_CURSOR_UNDERLINE;
  f->mono = f->blink = false;
}

// A picture taller than the terminal: the rows of the view only.
void view_rows(TermFrame* f) {
  if (term_rows < 1 || f->rows <= term_rows) {
    view_top = 0;
    return;
  }
  PcViewportAsk ask{f->rows, term_rows, view_top, {-1, -1, -1, -1},
                    f->cursor_visible ? f->cursor_row : -1};
  if (pc_focus_hook != nullptr) pc_focus_hook(&ask.focus);
  view_top = pc_viewport_top(ask);
  std::memmove(f->cells, f->cells + view_top * f->cols,
               sizeof(TermCell) * static_cast<size_t>(term_rows * f->cols));
  f->rows = term_rows;
  f->cursor_row -= view_top;
}

}  // namespace

void pc_display_present() {
  if (!attached) return;
  if (too_small()) {
    notice_frame(&frame);
  } else {
    pc_display_frame(&frame);
    view_rows(&frame);
  }
  term_display_present(&frame);
}

void pc_display_require(int cols, int rows) {
  least_cols = cols;
  least_rows = rows;
}

int pc_display_too_small() { return attached && too_small() ? 1 : 0; }

int pc_display_view_top() { return attached ? view_top : 0; }

int pc_display_rows() { return attached ? term_rows : 0; }

void pc_display_attach(const TermDisplayOptions* options, TermSink sink, int cols, int rows) {
  term_display_open(options, sink, cols, rows);
  term_cols = cols;
  term_rows = rows;
  view_top = 0;
  attached = true;
  pc_present_hook = pc_display_present;
  // Attached again while attached: the hook is already ours, and stays chained as it was.
  if (pc_speaker_hook != on_speaker) previous_speaker = pc_speaker_hook;
  speaker_was = pc_speaker_hz();
  pc_speaker_hook = on_speaker;
}

void pc_display_stop() {
  if (!attached) return;
  pc_display_present();
  term_display_close();
  attached = false;
  least_cols = least_rows = 0;
  pc_present_hook = nullptr;
  pc_speaker_hook = previous_speaker;
  previous_speaker = nullptr;
  unhook();
}

int pc_display_start() {
  int cols = 0, rows = 0;
  if (!term_size(STDOUT_FILENO, &cols, &rows)) return -1;
  TermDisplayOptions options = term_display_options_from_env();
  pc_display_attach(&options, nullptr, cols, rows);
  previous_restore = term_tty_on_restore(on_restore);
  previous_resume = term_tty_on_resume(on_resume);
  previous_resize = term_tty_on_resize(on_resize);
  hooked = true;
  term_tty_start();
  return 0;
}

#include "pc/pc_display.h"

#include "pc/pc.h"
#include "pc/pcview.h"
#include "term/termsize.h"
#include "term/tty.h"

#include <unistd.h>

namespace {

TermFrame frame;
bool attached = false;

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
  if (term_size(STDOUT_FILENO, &cols, &rows)) term_display_resize(cols, rows);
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

void pc_display_present() {
  if (!attached) return;
  pc_display_frame(&frame);
  term_display_present(&frame);
}

void pc_display_attach(const TermDisplayOptions* options, TermSink sink, int term_cols,
                       int term_rows) {
  term_display_open(options, sink, term_cols, term_rows);
  attached = true;
  pc_present_hook = pc_display_present;
}

void pc_display_stop() {
  if (!attached) return;
  pc_display_present();
  term_display_close();
  attached = false;
  pc_present_hook = nullptr;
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

#include "term/display.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "term/cp437.h"
#include "term/palette.h"

namespace {

// --- Pens: what the terminal's SGR state is, and what a cell needs of it ------------

constexpr uint8_t PEN_DEFAULT = 16;  // the terminal's own default colour
constexpr uint8_t PEN_BOLD = 1, PEN_UNDERLINE = 2, PEN_BLINK = 4, PEN_REVERSE = 8;

// Which parts of the pen change how a cell looks. A blank shows only its background, so
// its foreground, intensity and blink may be anything: that saves colour changes.
constexpr uint8_t CARE_FG = 1, CARE_BG = 2, CARE_BOLD = 4, CARE_UNDERLINE = 8,
                  CARE_BLINK = 16, CARE_REVERSE = 32, CARE_ALL = 63;

struct Pen {
  uint8_t fg;     // PC colour 0-15 or PEN_DEFAULT
  uint8_t bg;     // PC colour 0-15 or PEN_DEFAULT
  uint8_t flags;  // PEN_BOLD ...
};

// A cell as the terminal shows it.
struct Look {
  uint8_t ch;  // code page 437 character; every blank is folded to 32
  Pen pen;
  uint8_t care;
};

constexpr Pen PEN_RESET = {PEN_DEFAULT, PEN_DEFAULT, 0};


bool pen_matches(Pen have, const Look& want) {
  uint8_t diff = 0;
  if (have.fg != want.pen.fg) diff |= CARE_FG;
  if (have.bg != want.pen.bg) diff |= CARE_BG;
  uint8_t flags = have.flags ^ want.pen.flags;
  if (flags & PEN_BOLD) diff |= CARE_BOLD;
  if (flags & PEN_UNDERLINE) diff |= CARE_UNDERLINE;
  if (flags & PEN_BLINK) diff |= CARE_BLINK;
  if (flags & PEN_REVERSE) diff |= CARE_REVERSE;
  return (diff & want.care) == 0;
}

bool pen_equal(Pen a, Pen b) { return a.fg == b.fg && a.bg == b.bg && a.flags == b.flags; }

bool looks_same(const Look& shown, const Look& want) {
  return shown.ch == want.ch && pen_matches(shown.pen, want);
}

// --- From PC cells to looks -----------------------------------------------------------

uint8_t fold_blank(uint8_t ch) { return (ch == 0 || ch == 255) ? 32 : ch; }

uint8_t care_for(uint8_t ch, uint8_t flags) {
  if (ch == 32 && (flags & (PEN_UNDERLINE | PEN_REVERSE)) == 0)
    return CARE_BG | CARE_UNDERLINE | CARE_REVERSE;
  return CARE_ALL;
}

// A monochrome monitor: foreground 0 on background 7 is reverse video, 0 on 0 hides the
// character, foreground 1 underlines, bit 3 is high intensity; other colours look normal.
Look mono_look(TermCell cell, bool blink) {
  uint8_t fore = cell.attr & 7, back = (cell.attr >> 4) & 7;
  Look look = {fold_blank(cell.ch), PEN_RESET, 0};
  if (fore == 0 && back == 0) {
    look.ch = 32;
  } else if (fore == 0 && back == 7) {
    look.pen.flags = PEN_REVERSE;
  } else {
    if (fore == 1) look.pen.flags |= PEN_UNDERLINE;
    if (cell.attr & 8) look.pen.flags |= PEN_BOLD;
  }
  if (blink && (cell.attr & 0x80) && look.ch != 32) look.pen.flags |= PEN_BLINK;
  look.care = care_for(look.ch, look.pen.flags);
  return look;
}

Look colour_look(TermCell cell, bool blink, bool bright_by_bold) {
  Look look = {fold_blank(cell.ch), {uint8_t(cell.attr & 15), 0, 0}, 0};
  if (blink) {
    look.pen.bg = (cell.attr >> 4) & 7;
    if (cell.attr & 0x80) look.pen.flags = PEN_BLINK;
  } else {
    look.pen.bg = cell.attr >> 4;
  }
  if (bright_by_bold && (cell.attr & 8)) {
    look.pen.fg &= 7;
    look.pen.flags |= PEN_BOLD;
  }
  look.care = care_for(look.ch, look.pen.flags);
  return look;
}

// --- Output buffer ----------------------------------------------------------------------

constexpr size_t OUT_SIZE = size_t(TERM_MAX_CELLS) * 64 + 1024;  // worst case per cell: move, SGR, glyph
char out_buf[OUT_SIZE];
size_t out_len = 0;

void put(const char* text, size_t len) {
  if (out_len + len > OUT_SIZE) return;  // cannot happen within the sizing above
  memcpy(out_buf + out_len, text, len);
  out_len += len;
}
void put(const char* text) { put(text, strlen(text)); }

// A short escape sequence under construction, so that candidates can be compared.
struct Seq {
  char text[128];
  int len;
};

void seq_add(Seq& s, const char* text) {
  while (*text && s.len < int(sizeof s.text) - 1) s.text[s.len++] = *text++;
  s.text[s.len] = 0;
}
void seq_add_num(Seq& s, int n) {
  char digits[12];
  int k = 0;
  do {
    digits[k++] = char('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (k > 0 && s.len < int(sizeof s.text) - 1) s.text[s.len++] = digits[--k];
  s.text[s.len] = 0;
}
// CSI n <final>, with n left out when it is 1 (the default of every sequence used here).
Seq csi_n(int n, const char* final) {
  Seq s = {{0}, 0};
  seq_add(s, "\x1b[");
  if (n != 1) seq_add_num(s, n);
  seq_add(s, final);
  return s;
}

// --- Module state ----------------------------------------------------------------------

struct Display {
  TermDisplayOptions options;
  TermSink sink;
  int term_cols, term_rows;
  bool shown_valid;
  int shown_cols, shown_rows;
  bool pen_known;
  Pen pen;
  bool pos_known;
  bool wrap_pending;  // a glyph went into the terminal's last column; only CR and CUP are safe
  int col, row;
  int cursor_visible;  // -1 unknown, 0 hidden, 1 shown
  int cursor_shape;    // -1 unknown, else TermCursorShape
  bool style_sent;
  bool have_frame;
  int last_cursor_col, last_cursor_row;
  int last_used_row;  // the last frame's lowest row that shows anything, or -1
  bool mouse_wanted;  // the terminal is asked for mouse reports
  bool mouse_sent;    // ... and has been since the last invalidation
  bool paste_wanted;  // the terminal is asked for bracketed paste
  bool paste_sent;    // ... and has been since the last invalidation
  bool bell_pending;  // a BEL goes out with the next presentation
  bool alt_on;        // the alternate screen was entered (and perhaps left by a restore)
};

const char MOUSE_ON[] = "\x1b[?1002h\x1b[?1006h";
const char MOUSE_OFF[] = "\x1b[?1006l\x1b[?1002l";
const char PASTE_ON[] = "\x1b[?2004h";
const char PASTE_OFF[] = "\x1b[?2004l";
const char ALT_ENTER[] = "\x1b[?1049h";
const char ALT_LEAVE[] = "\x1b[?1049l";

Display d;
Look shown[TERM_MAX_CELLS];
char restore_seq[2][128];
size_t restore_len[2] = {0, 0};
size_t restore_len_on_shell_screen[2] = {0, 0};  // the same bytes without the switch back
volatile sig_atomic_t restore_active = 0;
// The shell's screen was given back by the restore bytes or by close: the next
// presentation enters the alternate screen again.
volatile sig_atomic_t alt_left = 0;

void write_all(int fd, const char* bytes, size_t len) {
  while (len > 0) {
    ssize_t n = write(fd, bytes, len);
    if (n > 0) {
      bytes += n;
      len -= size_t(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p = {fd, POLLOUT, 0};
      poll(&p, 1, -1);
    } else if (n < 0 && errno != EINTR) {
      return;
    }
  }
}

void stdout_sink(const char* bytes, size_t len) { write_all(STDOUT_FILENO, bytes, len); }

void flush_out() {
  if (out_len > 0) d.sink(out_buf, out_len);
  out_len = 0;
}

// --- Colour changes ----------------------------------------------------------------------

void add_colour(Seq& s, uint8_t colour, bool background) {
  if (colour == PEN_DEFAULT) {
    seq_add(s, background ? "49" : "39");
  } else if (d.options.colors == TERM_COLORS_TRUE) {
    seq_add(s, background ? "48;2;" : "38;2;");
    for (int k = 0; k < 3; k++) {
      if (k) seq_add(s, ";");
      seq_add_num(s, TERM_VGA_RGB[colour][k]);
    }
  } else if (d.options.colors == TERM_COLORS_256) {
    seq_add(s, background ? "48;5;" : "38;5;");
    seq_add_num(s, term_palette_256(colour));
  } else {
    int base = (colour < 8 ? 30 : 90) + (background ? 10 : 0);
    seq_add_num(s, base + TERM_PC_TO_ANSI[colour & 7]);
  }
}

void add_param(Seq& s, bool& first) {
  if (!first) seq_add(s, ";");
  first = false;
}

struct FlagCode {
  uint8_t flag, care;
  const char *on, *off;
};
const FlagCode FLAG_CODES[] = {
    {PEN_BOLD, CARE_BOLD, "1", "22"},
    {PEN_UNDERLINE, CARE_UNDERLINE, "4", "24"},
    {PEN_BLINK, CARE_BLINK, "5", "25"},
    {PEN_REVERSE, CARE_REVERSE, "7", "27"},
};

// The pen `from` changed into what `want` needs, one parameter per differing part;
// `result` receives the pen the terminal then has.
Seq sgr_change(Pen from, const Look& want, Pen& result) {
  Seq s = {{0}, 0};
  seq_add(s, "\x1b[");
  bool first = true;
  result = from;
  if ((want.care & CARE_FG) && from.fg != want.pen.fg) {
    add_param(s, first);
    add_colour(s, want.pen.fg, false);
    result.fg = want.pen.fg;
  }
  if ((want.care & CARE_BG) && from.bg != want.pen.bg) {
    add_param(s, first);
    add_colour(s, want.pen.bg, true);
    result.bg = want.pen.bg;
  }
  for (const FlagCode& code : FLAG_CODES) {
    bool on = want.pen.flags & code.flag;
    if ((want.care & code.care) && bool(from.flags & code.flag) != on) {
      add_param(s, first);
      seq_add(s, on ? code.on : code.off);
      result.flags = uint8_t(on ? result.flags | code.flag : result.flags & ~code.flag);
    }
  }
  seq_add(s, "m");
  return s;
}

// A reset followed by whatever `want` needs beyond the defaults.
Seq sgr_reset(const Look& want, Pen& result) {
  Look needed = want;
  if (!(want.care & CARE_FG)) needed.pen.fg = PEN_DEFAULT;
  if (!(want.care & CARE_BG)) needed.pen.bg = PEN_DEFAULT;
  for (const FlagCode& code : FLAG_CODES)
    if (!(want.care & code.care)) needed.pen.flags &= uint8_t(~code.flag);
  Seq s = sgr_change(PEN_RESET, needed, result);
  // "\x1b[" + params + "m"  ->  "\x1b[0;" + params + "m"  (or "\x1b[0m" with no params)
  Seq r = {{0}, 0};
  seq_add(r, "\x1b[0");
  if (s.len > 3) seq_add(r, ";");
  seq_add(r, s.text + 2);
  return r;
}

void set_pen(const Look& want) {
  if (d.pen_known && pen_matches(d.pen, want)) return;
  Pen by_reset;
  Seq best = sgr_reset(want, by_reset);
  Pen result = by_reset;
  if (d.pen_known) {
    Pen by_change;
    Seq change = sgr_change(d.pen, want, by_change);
    if (change.len < best.len) {
      best = change;
      result = by_change;
    }
  }
  put(best.text, size_t(best.len));
  d.pen = result;
  d.pen_known = true;
}

// --- Cursor moves --------------------------------------------------------------------------

Seq cup(int col, int row) {
  Seq s = {{0}, 0};
  seq_add(s, "\x1b[");
  if (row != 0 || col != 0) seq_add_num(s, row + 1);
  if (col != 0) {
    seq_add(s, ";");
    seq_add_num(s, col + 1);
  }
  seq_add(s, "H");
  return s;
}

void consider(Seq& best, const Seq& candidate) {
  if (candidate.len < best.len) best = candidate;
}

// Rewriting the unchanged cells between the cursor and `col` moves the cursor too; it
// is worth it when their glyphs are shorter than a move and need no colour change.
void gap_rewrite(int col, Seq& best) {
  int base = d.row * d.shown_cols;
  Seq s = {{0}, 0};
  for (int c = d.col; c < col; c++) {
    const Look& cell = shown[base + c];
    if (!pen_matches(d.pen, cell)) return;
    seq_add(s, term_cp437_utf8(cell.ch));
    if (s.len >= best.len) return;
  }
  best = s;
}

// Column 0, `down` rows lower: CR then line feeds or CUD. The rows below are inside the
// terminal, so a line feed never scrolls.
Seq cr_lf(int down) {
  Seq s = {"\r", 1};
  if (down <= 3) {
    for (int k = 0; k < down; k++) seq_add(s, "\n");
  } else {
    seq_add(s, csi_n(down, "B").text);
  }
  return s;
}

void move_to(int col, int row) {
  if (d.pos_known && !d.wrap_pending && d.col == col && d.row == row) return;
  Seq best = cup(col, row);
  if (d.pos_known && d.wrap_pending) {
    if (col == 0 && row >= d.row) consider(best, cr_lf(row - d.row));
  } else if (d.pos_known) {
    if (row == d.row) {
      if (col == 0) consider(best, Seq{"\r", 1});
      if (col > d.col) consider(best, csi_n(col - d.col, "C"));
      if (col < d.col) consider(best, csi_n(d.col - col, "D"));
      consider(best, csi_n(col + 1, "G"));
      if (col > d.col && d.pen_known) gap_rewrite(col, best);
    } else {
      if (col == d.col) {
        consider(best, row > d.row ? csi_n(row - d.row, "B") : csi_n(d.row - row, "A"));
        consider(best, csi_n(row + 1, "d"));
      }
      if (col == 0 && row > d.row) consider(best, cr_lf(row - d.row));
    }
  }
  put(best.text, size_t(best.len));
  d.pos_known = true;
  d.wrap_pending = false;
  d.col = col;
  d.row = row;
}

// --- Cursor visibility and shape ----------------------------------------------------------

void put_shape(TermCursorShape shape) {
  // The PC cursor blinks: blinking underline or blinking block.
  if (d.options.cursor_style == TERM_STYLE_DECSCUSR) {
    put(shape == TERM_CURSOR_BLOCK ? "\x1b[1 q" : "\x1b[3 q");
  } else if (d.options.cursor_style == TERM_STYLE_LINUX) {
    put(shape == TERM_CURSOR_BLOCK ? "\x1b[?6c" : "\x1b[?2c");
  } else {
    return;
  }
  d.style_sent = true;
}

// The style a terminal starts with. DECSCUSR 0 is never sent: xterm takes it for a
// blinking block rather than for the user's own setting.
const char* style_restore() {
  switch (d.options.cursor_style) {
    case TERM_STYLE_DECSCUSR: return "\x1b[2 q";
    case TERM_STYLE_LINUX: return "\x1b[?0c";
    default: return "";
  }
}

// Without the alternate screen the picture stays, and the shell carries on from the
// cursor: at the frame's cursor when nothing shows from its row down, else at the start
// of the row below the picture's last one, on a line of its own. When that row lies
// beyond the terminal, the cursor goes to the last row and a line feed scrolls the
// picture up one row.
struct ShellLine {
  int col, row;
  bool scroll;
};

ShellLine shell_line() {
  ShellLine at = {d.last_cursor_col, d.last_cursor_row, false};
  if (d.last_used_row >= at.row) at = {0, d.last_used_row + 1, false};
  if (at.row >= d.term_rows) at = {0, d.term_rows - 1, true};
  return at;
}

// The bytes term_display_restore_now() writes, kept ready for a signal handler: two
// buffers, so that the one in use is never changed while a handler may be reading it.
// On the alternate screen the cursor is left alone: the switch back puts the shell's
// cursor back where it was.
void build_restore_seq() {
  int next = 1 - restore_active;
  Seq s = {{0}, 0};
  if (d.mouse_wanted) seq_add(s, MOUSE_OFF);
  if (d.paste_wanted) seq_add(s, PASTE_OFF);
  if (d.options.sync) seq_add(s, "\x1b[?2026l");
  if (d.have_frame && !d.alt_on) {
    ShellLine at = shell_line();
    seq_add(s, cup(at.col, at.row).text);
    if (at.scroll) seq_add(s, "\n");
  }
  seq_add(s, "\x1b[0m\x1b[?25h");
  seq_add(s, style_restore());
  restore_len_on_shell_screen[next] = size_t(s.len);
  if (d.alt_on) seq_add(s, ALT_LEAVE);
  memcpy(restore_seq[next], s.text, size_t(s.len));
  restore_len[next] = size_t(s.len);
  restore_active = next;
}

bool cursor_shows(const TermFrame* f, int cols, int rows) {
  return f->cursor_visible && f->cursor_col >= 0 && f->cursor_col < cols &&
         f->cursor_row >= 0 && f->cursor_row < rows;
}

void place_cursor(const TermFrame* f, int cols, int rows) {
  if (!cursor_shows(f, cols, rows)) return;
  move_to(f->cursor_col, f->cursor_row);
  if (d.cursor_shape != f->cursor_shape) {
    put_shape(f->cursor_shape);
    d.cursor_shape = f->cursor_shape;
  }
  if (d.cursor_visible != 1) {
    put("\x1b[?25h");
    d.cursor_visible = 1;
  }
}

// --- Presentation ---------------------------------------------------------------------------

void clear_terminal(int cols, int rows) {
  if (!d.pen_known || !pen_equal(d.pen, PEN_RESET)) put("\x1b[0m");
  put("\x1b[2J");
  d.pen = PEN_RESET;
  d.pen_known = true;
  Look blank = {32, PEN_RESET, care_for(32, 0)};
  for (int i = 0; i < cols * rows; i++) shown[i] = blank;
}

void draw_cell(int col, int row, const Look& want) {
  move_to(col, row);
  set_pen(want);
  put(term_cp437_utf8(want.ch));
  shown[row * d.shown_cols + col] = {want.ch, d.pen, want.care};
  d.col = col + 1;
  // After the terminal's last column the cursor waits to wrap, and terminals differ in
  // where relative moves take it from there.
  if (d.col >= d.term_cols) d.wrap_pending = true;
}

// The frame cells last brought onto the terminal, so that unchanged cells are passed
// over without working out how they look.
TermCell sent[TERM_MAX_CELLS];
bool sent_valid = false;
bool sent_mono = false, sent_blink = false;

bool same_cell(TermCell a, TermCell b) { return a.ch == b.ch && a.attr == b.attr; }

void draw_changes(const TermFrame* f, int cols, int rows) {
  bool mono = f->mono || d.options.colors == TERM_COLORS_NONE;
  bool compare = sent_valid && sent_mono == f->mono && sent_blink == f->blink;
  for (int r = 0; r < rows; r++) {
    for (int c = 0; c < cols; c++) {
      int i = r * d.shown_cols + c;
      TermCell cell = f->cells[r * f->cols + c];
      if (compare && same_cell(sent[i], cell)) continue;
      sent[i] = cell;
      Look want = mono ? mono_look(cell, f->blink)
                       : colour_look(cell, f->blink, d.options.bright_by_bold);
      if (!looks_same(shown[i], want)) draw_cell(c, r, want);
    }
  }
  sent_valid = true;
  sent_mono = f->mono;
  sent_blink = f->blink;
}

}  // namespace

void term_display_open(const TermDisplayOptions* options, TermSink sink, int term_cols,
                       int term_rows) {
  d = Display{};
  d.options = *options;
  d.sink = sink ? sink : stdout_sink;
  d.term_cols = term_cols;
  d.term_rows = term_rows;
  alt_left = 0;
  build_restore_seq();
  term_display_invalidate();
}

void term_display_mouse() {
  d.mouse_wanted = true;
  build_restore_seq();  // before the first request goes out, so that no way out misses it
}

void term_display_paste() {
  d.paste_wanted = true;
  build_restore_seq();
}

void term_display_bell() { d.bell_pending = true; }

void term_display_invalidate() {
  d.mouse_sent = false;
  d.paste_sent = false;
  d.shown_valid = false;
  sent_valid = false;
  d.pen_known = false;
  d.pos_known = false;
  d.wrap_pending = false;
  d.cursor_visible = -1;
  d.cursor_shape = -1;
}

void term_display_resize(int term_cols, int term_rows) {
  d.term_cols = term_cols;
  d.term_rows = term_rows;
  term_display_invalidate();
}

namespace {

// A cell that shows nothing: a blank on the black background, not in reverse video.
bool shows_nothing(TermCell cell) { return fold_blank(cell.ch) == 32 && (cell.attr & 0x70) == 0; }

// The lowest of the frame's first `rows` rows that shows anything, or -1.
int last_used_row(const TermFrame* f, int cols, int rows) {
  for (int r = rows - 1; r >= 0; r--) {
    for (int c = 0; c < cols; c++)
      if (!shows_nothing(f->cells[r * f->cols + c])) return r;
  }
  return -1;
}

// Where the frame's cursor is, inside the terminal, and how far down the picture
// reaches: close and the restore bytes leave the shell's cursor by them.
void remember_cursor(const TermFrame* f, int cols, int rows) {
  int col = f->cursor_col < 0 ? 0 : (f->cursor_col < cols ? f->cursor_col : cols - 1);
  int row = f->cursor_row < 0 ? 0 : (f->cursor_row < rows ? f->cursor_row : rows - 1);
  int used = d.options.altscreen ? -1 : last_used_row(f, cols, rows);
  if (d.have_frame && col == d.last_cursor_col && row == d.last_cursor_row &&
      used == d.last_used_row)
    return;
  d.have_frame = true;
  d.last_cursor_col = col;
  d.last_cursor_row = row;
  d.last_used_row = used;
  build_restore_seq();
}

// The alternate screen, entered once; entered again after the shell's screen was given
// back, repainting whole since the alternate screen comes back blank.
void enter_alt_screen() {
  if (!d.options.altscreen || (d.alt_on && !alt_left)) return;
  put(ALT_ENTER);
  d.alt_on = true;
  alt_left = 0;
  build_restore_seq();
}

}  // namespace

void term_display_present(const TermFrame* f) {
  if (!d.sink || f->cols < 1 || f->rows < 1 || f->cols > TERM_MAX_COLS ||
      f->rows > TERM_MAX_ROWS)
    return;
  int cols = f->cols < d.term_cols ? f->cols : d.term_cols;
  int rows = f->rows < d.term_rows ? f->rows : d.term_rows;
  if (d.alt_on && alt_left) term_display_invalidate();
  out_len = 0;
  if (d.options.sync) put("\x1b[?2026h");
  size_t start = out_len;
  enter_alt_screen();
  if (d.mouse_wanted && !d.mouse_sent) {
    put(MOUSE_ON);
    d.mouse_sent = true;
  }
  if (d.paste_wanted && !d.paste_sent) {
    put(PASTE_ON);
    d.paste_sent = true;
  }
  if (!cursor_shows(f, cols, rows) && d.cursor_visible != 0) {
    put("\x1b[?25l");
    d.cursor_visible = 0;
  }
  if (!d.shown_valid || f->cols != d.shown_cols || f->rows != d.shown_rows) {
    d.shown_cols = f->cols;
    d.shown_rows = f->rows;
    clear_terminal(f->cols, f->rows);
    d.shown_valid = true;
    sent_valid = false;
  }
  draw_changes(f, cols, rows);
  place_cursor(f, cols, rows);
  remember_cursor(f, cols, rows);
  if (d.bell_pending) put("\a");
  d.bell_pending = false;
  if (out_len == start) {
    out_len = 0;
    return;
  }
  if (d.options.sync) put("\x1b[?2026l");
  flush_out();
}

void term_display_close() {
  if (!d.sink) return;
  out_len = 0;
  if (d.bell_pending) put("\a");
  if (d.mouse_wanted) put(MOUSE_OFF);
  if (d.paste_wanted) put(PASTE_OFF);
  if (d.have_frame && !d.alt_on) {
    ShellLine at = shell_line();
    move_to(at.col, at.row);
    if (at.scroll) put("\n");
  }
  if (!d.pen_known || !pen_equal(d.pen, PEN_RESET)) put("\x1b[0m");
  if (d.cursor_visible != 1) put("\x1b[?25h");
  if (d.style_sent) put(style_restore());
  if (d.alt_on && !alt_left) put(ALT_LEAVE);
  alt_left = 1;
  flush_out();
  d = Display{};
}

// Switches back to the shell's screen only once: a second switch would move the
// shell's cursor back over whatever was printed after the first.
void term_display_restore_now() {
  int active = restore_active;
  size_t len = alt_left ? restore_len_on_shell_screen[active] : restore_len[active];
  if (len > 0) write_all(STDOUT_FILENO, restore_seq[active], len);
  alt_left = 1;
}

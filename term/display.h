#pragma once
// The terminal presenter: shows a PC-style text frame on a terminal with the least output.
//
// A frame is a grid of cells, each a code page 437 character and a PC text attribute
// (foreground bits 0-3, background bits 4-6, bit 7 blink or bright background), with a
// hardware cursor. The presenter remembers what the terminal shows and, on each
// presentation, sends only the cells that differ, choosing the shortest cursor moves and
// colour changes, as one write to its byte sink. The frame always sits at the top left.
#include <cstddef>
#include <cstdint>

constexpr int TERM_MAX_COLS = 132;
constexpr int TERM_MAX_ROWS = 60;
constexpr int TERM_MAX_CELLS = TERM_MAX_COLS * TERM_MAX_ROWS;

enum TermCursorShape : uint8_t { TERM_CURSOR_UNDERLINE, TERM_CURSOR_BLOCK };

struct TermCell {
  uint8_t ch;    // code page 437 character
  uint8_t attr;  // PC text attribute
};

struct TermFrame {
  int cols;  // 1..TERM_MAX_COLS
  int rows;  // 1..TERM_MAX_ROWS
  TermCell cells[TERM_MAX_CELLS];  // row by row, `cols` cells to a row
  int cursor_col;
  int cursor_row;
  bool cursor_visible;
  TermCursorShape cursor_shape;
  bool mono;   // monochrome adapter: underline, high intensity, reverse, hidden
  bool blink;  // attribute bit 7 blinks; when false it selects a bright background
};

// How colours reach the terminal.
enum TermColors : uint8_t {
  TERM_COLORS_16,    // the sixteen ANSI colours (30-37, 90-97, 40-47, 100-107)
  TERM_COLORS_TRUE,  // exact VGA palette as 24-bit colour
  TERM_COLORS_NONE,  // no colour at all: every frame is shown as on a monochrome monitor
  TERM_COLORS_256,   // the nearest entries of the 256-colour palette (term/palette.h)
};

// How the cursor shape is set.
enum TermCursorStyle : uint8_t {
  TERM_STYLE_DECSCUSR,  // CSI n SP q (xterm, VTE, tmux, screen)
  TERM_STYLE_LINUX,     // CSI ? n c (Linux console)
  TERM_STYLE_NONE,
};

struct TermDisplayOptions {
  TermColors colors;
  bool sync;  // wrap each presentation in synchronized output (mode 2026)
  TermCursorStyle cursor_style;
  // Bright foregrounds as bold with 30-37 (the Linux console, where 90-97 switch bold
  // on and the later 30-37 leave it on) rather than 90-97.
  bool bright_by_bold;
  // Work on the terminal's alternate screen (mode 1049): entered with the first
  // presentation, left on every way out, so that the shell gets its screen back.
  bool altscreen;
};

// Receives the bytes of one presentation (one call per presentation).
typedef void (*TermSink)(const char* bytes, size_t len);

// Options for the terminal named by the environment. Colours, the first that applies:
// NO_COLOR set and not empty gives TERM_COLORS_NONE; QV_COLORS 16, 256 or 24bit gives
// that form; COLORTERM truecolor or 24bit gives TERM_COLORS_TRUE; a TERM ending in
// -256color gives TERM_COLORS_256; else TERM_COLORS_16. TERM=linux... selects the
// console's cursor style, bright colours by bold and no synchronized output. The
// alternate screen is used except on TERM=linux... and TERM=dumb, and with QV_ALTSCREEN=0.
TermDisplayOptions term_display_options_from_env();

// Whether the user asks for no colour at all: NO_COLOR set and not empty.
bool term_no_color();

// Whether the environment lets a program ask the terminal for mouse reports: not on the
// Linux console (TERM=linux...), and not when QV_MOUSE is 0.
bool term_display_mouse_allowed();

// Starts presenting to `sink` (nullptr: standard output) on a terminal of the given size.
// Nothing is known of the terminal yet: the first presentation clears it and draws all.
void term_display_open(const TermDisplayOptions* options, TermSink sink, int term_cols,
                       int term_rows);

// Asks the terminal for mouse reports: presses, releases and moves with a button held
// (mode 1002), in SGR coordinates (mode 1006). They are switched on with the next
// presentation and again with the first one after every term_display_invalidate (a
// resume from Ctrl-Z, a resize), and off by term_display_close and by the restore bytes
// (signals, Ctrl-Z, exit). Presentations that follow carry no extra bytes. Until the
// next term_display_open.
void term_display_mouse();

// Asks the terminal for bracketed paste (mode 2004): pasted text comes between CSI 200 ~
// and CSI 201 ~ (term/keydecode.h), never as typed keys. Switched on and off as the
// mouse reports are (term_display_mouse). Until the next term_display_open.
void term_display_paste();

// Rings the terminal's bell: one BEL with the next presentation, which sends it even
// when no cell changed (and term_display_close sends one still pending).
void term_display_bell();

// Sends what differs between `frame` and the terminal, then places the cursor.
// Sends nothing at all when nothing differs and no bell is pending.
void term_display_present(const TermFrame* frame);

// Forgets what the terminal shows: the next presentation repaints everything.
void term_display_invalidate();

// The terminal has a new size; the next presentation repaints everything, clipped to it.
void term_display_resize(int term_cols, int term_rows);

// Leaves the terminal as a shell expects it: mouse reports and bracketed paste off, colours reset, cursor
// shown, cursor style restored. On the alternate screen it then switches back to the
// shell's screen, the cursor where the shell had it; otherwise the last picture stays,
// the cursor at the last frame's cursor position. What the program prints after this
// stands on the shell's screen.
void term_display_close();

// Restores the terminal on standard output with one write(2), as close does: mouse
// reports off, colours reset, cursor shown, style restored, then the shell's screen
// back (on the alternate screen) or the cursor to the last frame's cursor position.
// Safe to call from a signal handler (the bytes are prepared at each presentation).
// After it the next presentation enters the alternate screen again and repaints whole
// once invalidated (the resume from Ctrl-Z does both).
void term_display_restore_now();

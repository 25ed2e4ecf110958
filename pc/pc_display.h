#pragma once
// The virtual PC's display shown on the real terminal.
//
// A full-screen program first checks the terminal (term_check_screen in term/termsize.h),
// starts the machine (pc_start), then calls pc_display_start(). From then on every
// pc_present() of the machine (before each key wait and pause) shows what the adapter
// displays, on the terminal's alternate screen where the environment allows it
// (term_display_options_from_env). pc_display_stop() restores the terminal for the
// shell and gives it its screen back; without the alternate screen the last picture
// stays, the cursor where the BIOS cursor is. A program prints its closing messages
// after pc_display_stop(), so that they land on the shell's screen.
#include "term/display.h"

// Presents to standard output with the options the environment asks for (term/display.h:
// colours, alternate screen), starts raw input and the terminal's exit and signal
// handling (term/tty.h), repaints after a resize and after a resume from Ctrl-Z, and
// restores colours, cursor visibility and style and the shell's screen whenever the
// terminal is given back (Ctrl-Z, signals, exit).
// 0, or -1 when standard output is not a terminal (nothing is started then).
int pc_display_start();

// Presents the last picture and restores colours, cursor visibility and cursor style,
// then switches back to the shell's screen; without the alternate screen the picture
// stays, the cursor where the BIOS cursor is. Keys typed but not read are discarded at
// exit by the terminal's input layer.
void pc_display_stop();

// Presents to `sink` on a terminal of the given size, without touching the real
// terminal; for tests and benchmarks. pc_display_stop() ends it as well.
void pc_display_attach(const TermDisplayOptions* options, TermSink sink, int term_cols,
                       int term_rows);

// What the adapter displays now, as a frame for the presenter.
void pc_display_frame(TermFrame* frame);

// The least terminal the picture needs. A smaller terminal (at the start or after a
// resize) shows one centred line in its place, "the terminal is 60x20: make it at least
// 80x24", until it is large enough again. 0 x 0 (the default) shows the picture clipped.
void pc_display_require(int cols, int rows);
// 1 while the terminal is smaller than required: the program's keys wait.
int pc_display_too_small();

// A terminal with fewer rows than the picture shows a view of whole rows: those of the
// windows the program shows when they fit, else the window on top, and the cursor's row
// (pc/pc_viewport.h). The picture's row on the terminal's first row (0 when it fits, and
// while nothing is presented); a terminal row plus it is a picture row.
int pc_display_view_top();
// The terminal's rows while presenting, else 0.
int pc_display_rows();

// The presentation hook: shows the adapter's picture now.
void pc_display_present();

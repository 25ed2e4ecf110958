#pragma once
// Where the installation program's screen goes: the virtual PC's display on the real
// terminal when the program runs for a user, video memory alone under test.
#include <cstdio>

// Makes inst_display_begin present the virtual PC on the terminal (the program's main).
void inst_platform_use_terminal();

// Checks, before anything is read or written, that the kind of terminal (TERM) can show
// the screens: 0, or the exit status 1 when it cannot (the reason has been printed).
// Does nothing without the terminal.
int inst_display_check();
// Starts presenting the virtual PC's display: 0, or the exit status 1 when the terminal
// is smaller than 80 x 25 or standard output is none (the reason has been printed).
// Does nothing without the terminal.
int inst_display_begin();
// Restores the terminal for the shell: back on the shell's screen (or, without the
// alternate screen, the last picture left in place), then prints the closing messages
// held while the screens were shown.
void inst_display_end();
// 1 while the display is presented.
int inst_display_active();
// 1 while the display is presented on the terminal's alternate screen.
int inst_display_on_alt_screen();

// A message for the end of the run, on `stream` with a line end. While the screens are
// shown on the alternate screen it is held and printed, in the order given, right after
// inst_display_end has given the shell its screen back, so that it stands there below
// the shell's last prompt; otherwise it is printed at once.
void inst_closing_message(FILE* stream, const char* text);

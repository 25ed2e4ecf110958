#pragma once
// The start and end of a full-screen program: where its screens go (the virtual PC's
// display on the real terminal when the program runs for a user, video memory alone
// under test), the checks of the terminal's kind and size, the mouse, the alternate
// screen, NO_COLOR, and the closing messages held while the screens are shown. The
// installation program and the phone directory editor both run their screens this
// way, so that they check, show and restore the terminal alike.
#include <cstdio>

// Makes app_fullscreen_begin present the virtual PC on the terminal; `program` names the
// program in its messages (the program's main).
void app_fullscreen_use_terminal(const char* program);

// Checks, before anything is read or written, that the kind of terminal (TERM) can show
// the screens: 0, or the exit status 1 when it cannot (the reason has been printed).
// Does nothing without the terminal.
int app_fullscreen_check();
// Starts presenting the virtual PC's display, with the mouse where the terminal and
// the user allow it, and bracketed paste: 0, or the exit status 1 when the terminal is
// smaller than 80 x 24 or standard output is none (the reason has been printed). Does
// nothing without the terminal. A terminal made smaller later shows a notice in place of
// the screens (pc_display_require).
int app_fullscreen_begin();
// Restores the terminal for the shell: back on the shell's screen (or, without the
// alternate screen, the last picture left in place), then prints the closing messages
// held while the screens were shown.
void app_fullscreen_end();
// With 1, app_fullscreen_begin makes Ctrl-C a key the program reads while its screens
// are shown (so that it can ask before anything is lost), until app_fullscreen_end;
// SIGINT, SIGTERM and SIGHUP from outside end it as ever.
void app_fullscreen_ctrl_c_as_key(int on);
// 1 while the display is presented.
int app_fullscreen_active();
// 1 while the display is presented on the terminal's alternate screen.
int app_fullscreen_on_alt_screen();
// 1 when the screens look monochrome: a monochrome adapter, or colours switched off
// for the terminal (NO_COLOR). Such a screen has no dim text: the attribute that dims
// on colour (dark grey, 08h) would hide the text there.
int app_fullscreen_monochrome();

// A message for the end of the run, on `stream` with a line end, the program's name
// before it (app_print_line). While the screens are
// shown on the alternate screen it is held and printed, in the order given, right after
// app_fullscreen_end has given the shell its screen back, so that it stands there below
// the shell's last prompt; otherwise it is printed at once.
void app_fullscreen_closing_message(FILE* stream, const char* text);

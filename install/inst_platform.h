#pragma once
// Where the installation program's screen goes: the virtual PC's display on the real
// terminal when the program runs for a user, video memory alone under test.

// Makes inst_display_begin present the virtual PC on the terminal (the program's main).
void inst_platform_use_terminal();

// Starts presenting the virtual PC's display: 0, or the exit status 1 when the terminal
// cannot show it (the reason has been printed). Does nothing without the terminal.
int inst_display_begin();
// Leaves the last picture on the terminal and restores the terminal for the shell.
void inst_display_end();
// 1 while the display is presented.
int inst_display_active();

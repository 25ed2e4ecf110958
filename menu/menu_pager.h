#pragma once
// Lines of text in a framed window over the screen until the user has read them: the
// notes of what a program found, a help screen. Any key closes the window; when there
// are more lines than fit, the keys and the wheel that move through a list (Up, Down,
// PgUp, PgDn, Home, End) scroll them instead, and the frame's foot says so.
#include <cstdint>

// The largest window: interior columns and rows.
constexpr int16_t MENU_PAGER_WIDTH = 76;
constexpr int16_t MENU_PAGER_ROWS = 21;

// A hidden window for menu_pager; 0 when it cannot be made.
int16_t menu_pager_create(int16_t attr);
// Shows count lines in win (made by menu_pager_create) under the title, the window
// fitted to the longest line and centred on the screen (a longer line is cut), and
// reads keys with the menus' key reader until one closes it; hidden again after.
void menu_pager(int16_t win, const char* title, const char* const* lines, int count);

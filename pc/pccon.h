#pragma once
// Plain console output of the virtual PC, for what a program prints before its window
// toolkit takes over the screen: it writes the displayed segment at the BIOS cursor.
#include <cstdint>

// Clear the whole screen with blanks in the current text attribute, cursor to (0, 0).
void pc_con_clear();
// Text attribute of later writes and clears (07h after reset).
void pc_con_set_attr(uint8_t attr);
uint8_t pc_con_attr();
// Teletype output at the cursor: CR to column 0, LF down a row, BS left one column
// (never past column 0, nothing erased), BEL a short tone, every other byte a glyph in
// the text attribute; writing past the last column wraps to the next row, and moving
// below the last row scrolls the screen up one row (new row blank in the attribute).
void pc_con_putc(char ch);
void pc_con_write(const char* text);

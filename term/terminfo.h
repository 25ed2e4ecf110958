#pragma once
// What the terminal description database says of a terminal, asked of ncurses'
// libtinfo: only whether the terminal can address the cursor.

enum TermAddressing {
  TERM_ADDRESSING_YES,      // its entry has cursor addressing (the cup capability)
  TERM_ADDRESSING_NO,       // its entry has none (dumb, printing terminals)
  TERM_ADDRESSING_UNKNOWN,  // no readable entry of that name
};

// Looks `term` up with setupterm, wherever the database keeps its entries ($TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, the system's folders, in every layout libtinfo knows),
// and asks for its cup string (tigetstr). A name with a "/" is no entry: UNKNOWN.
TermAddressing term_cursor_addressing(const char* term);

#pragma once
// What the terminal description database says of a terminal, read from its compiled
// entries directly (no library): only whether the terminal can address the cursor.

enum TermAddressing {
  TERM_ADDRESSING_YES,      // its entry has cursor addressing (the cup capability)
  TERM_ADDRESSING_NO,       // its entry has none (dumb, printing terminals)
  TERM_ADDRESSING_UNKNOWN,  // no readable entry of that name
};

// Looks `term` up where the database keeps its entries: $TERMINFO, ~/.terminfo, the
// folders of $TERMINFO_DIRS, /etc/terminfo, /lib/terminfo, /usr/share/terminfo; in each,
// the file <first letter>/<name> or <first letter in hex>/<name>.
TermAddressing term_cursor_addressing(const char* term);

// The terminal description database through ncurses' libtinfo, which knows every
// layout of it (both header formats, hashed and directory trees, $TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS and the system's folders).
#include "term/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstring>

TermAddressing term_cursor_addressing(const char* term) {
  // A name with a slash would be looked up as a path outside the database.
  if (term == nullptr || *term == '\0' || std::strchr(term, '/') != nullptr) return TERM_ADDRESSING_UNKNOWN;
  int found = 0;
  // The status in `found` keeps setupterm from printing or exiting; the descriptor is
  // only asked for the size, which is not used here.
  if (setupterm(term, STDOUT_FILENO, &found) != OK || found != 1) return TERM_ADDRESSING_UNKNOWN;
  char* cup = tigetstr("cup");
  TermAddressing result = cup != nullptr && cup != reinterpret_cast<char*>(-1) ? TERM_ADDRESSING_YES : TERM_ADDRESSING_NO;
  del_curterm(cur_term);
  cur_term = nullptr;
  return result;
}

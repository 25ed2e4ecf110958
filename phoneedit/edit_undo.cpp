// Undo: the directory as it was before each change, kept in a ring of fixed size, put
// back one step at a time.
#include <cstdio>

#include "phonedir/fonstate.h"
#include "phoneedit/edit_internal.h"

namespace {

// Steps kept; past them the oldest is given up. Each holds a whole copy of the
// directory and its memos (about 14 KB).
constexpr int STEPS = 64;

struct Step {
  FonState before;
  int16_t cur;   // the entry the bar was on
  char what[48]; // "clear of entry 5"
};

Step steps[STEPS];
int first = 0;  // the oldest step in the ring
int count = 0;

Step& newest() { return steps[(first + count - 1) % STEPS]; }

}  // namespace

void edit_undo_keep(const char* what) {
  if (count == STEPS) {
    first = (first + 1) % STEPS;
    --count;
  }
  ++count;
  Step& s = newest();
  fon_state_take(&s.before);
  s.cur = edit_state.list.cur;
  std::snprintf(s.what, sizeof s.what, "%s", what);
}

void edit_undo_done() {
  if (count > 0 && fon_state_same(&newest().before)) --count;
}

void edit_undo() {
  if (count == 0) {
    edit_say(edit_changed() ? " Nothing more to undo" : " Nothing to undo: the files are as read or saved");
    edit_bell();
    return;
  }
  Step& s = newest();
  fon_state_put(&s.before);
  edit_state.list.cur = s.cur;
  char message[64];
  std::snprintf(message, sizeof message, " Undone: the %s", s.what);
  edit_say(message);
  --count;
}

void edit_undo_forget() { count = 0; }

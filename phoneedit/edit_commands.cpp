// The commands of the list on its entries: add, clear, copy, move, sort, and leaving.
#include <cstdio>
#include <cstring>

#include "menu/menu_keys.h"
#include "phonedir/fonfields.h"
#include "phonedir/fonsort.h"
#include "phoneedit/edit.h"
#include "phoneedit/edit_internal.h"

namespace {

// Carries out the list's commands on the loaded directory in memory; only leaving can save it. The
// bar's place, list.cur, counts from 0 while entries count from 1, hence the steps of one
// throughout. Clear, copy, move and sort make their change between edit_undo_keep and
// edit_undo_done, once nothing can turn them back; adding leaves this to the entry form.
EditList& list = edit_state.list;

// The lowest-numbered empty entry, or 0 when every entry is in use (said, with the bell).
int lowest_empty() {
  for (int n = 1; n <= FON_RECORDS; ++n) {
    if (fon_entry_is_empty(fon_entry(n))) return n;
  }
  edit_say(" Every entry is in use: clear one (Del) to make room");
  edit_bell();
  return 0;
}

const MenuItem SORT_KEYS[] = {
    {'1', "1 Name", 1},           {'2', "2 Phone number", 2},
    {'3', "3 Baud rate", 3},      {'4', "4 Total connection", 4},
    {'5', "5 Last call date", 5}, {0, nullptr, 0},
};
const MenuItem SORT_ORDERS[] = {
    {'A', "A Ascending order", 1},
    {'D', "D Descending order", 2},
    {0, nullptr, 0},
};

const MenuItem LEAVE[] = {
    {'S', "Save", 1},
    {'D', "Discard", 2},
    {'C', "Cancel", 3},
    {0, nullptr, 0},
};

}  // namespace

void edit_add_entry() {
  int n = lowest_empty();
  if (n == 0) return;
  // The bar moves before the form opens, so it stays on this empty entry even when the form is
  // cancelled.
  list.cur = static_cast<int16_t>(n - 1);
  char title[24];
  std::snprintf(title, sizeof title, " New entry %d ", n);
  edit_entry_form(n, title);
}

void edit_clear_entry() {
  int n = list.cur + 1;
  // An empty entry has nothing to clear.
  if (fon_entry_is_empty(fon_entry(n))) return;
  char title[32];
  std::snprintf(title, sizeof title, " Clear entry %d? ", n);
  edit_say(" Y clears the entry and its memo (its line settings stay); N or Esc keeps it");
  bool yes = edit_ask_yes(title);
  edit_say(nullptr);
  if (!yes) return;
  char what[32];
  std::snprintf(what, sizeof what, "clear of entry %d", n);
  edit_undo_keep(what);
  fon_entry_clear(fon_entry(n));
  // The memo is held apart from the record and has to be emptied on its own, inside the same undo
  // step.
  fon_memo_set(n, "", 0);
  edit_undo_done();
}

void edit_copy_entry() {
  int from = list.cur + 1;
  if (fon_entry_is_empty(fon_entry(from))) {
    edit_say(" An empty entry: nothing to copy");
    edit_bell();
    return;
  }
  int to = lowest_empty();
  if (to == 0) return;
  char what[40];
  std::snprintf(what, sizeof what, "copy of entry %d to %d", from, to);
  edit_undo_keep(what);
  std::memcpy(fon_entry(to), fon_entry(from), sizeof(PhoneEntry));
  const char* memo = fon_memo(from);
  fon_memo_set(to, memo, std::strlen(memo));
  edit_undo_done();
  list.cur = static_cast<int16_t>(to - 1);
  char message[64];
  std::snprintf(message, sizeof message, " Copied entry %d to entry %d (Ctrl+U undoes)", from, to);
  edit_say(message);
}

void edit_move_entry(int by) {
  int to = list.cur + by;
  // A move past either end is refused, not wrapped: entry 1 moved by -1 gives to = -1.
  if (to < 0 || to >= FON_RECORDS) {
    edit_bell();
    return;
  }
  char what[40];
  std::snprintf(what, sizeof what, "move of entry %d to %d", list.cur + 1, to + 1);
  edit_undo_keep(what);
  // The two entries trade places; those between them, if any, stay where they are.
  fon_swap_entries(list.cur + 1, to + 1);
  edit_undo_done();
  list.cur = static_cast<int16_t>(to);
}

void edit_sort_entries() {
  int16_t key = edit_ask(SORT_KEYS, " Sort by ", 0);
  if (key == 0) return;
  int16_t order = edit_ask(SORT_ORDERS, " In ", 0);
  if (order == 0) return;
  edit_undo_keep("sort");
  int from[FON_RECORDS];
  // The menu's values start at 1 and the sort keys at 0: "2 Phone number" gives 2, and 2 - 1 is
  // SORT_PHONE.
  fon_sort(key - 1, order == 1, from);
  edit_undo_done();
  // The bar stays with the entry it was on.
  for (int i = 0; i < FON_RECORDS; ++i) {
    // With the bar on entry 7 (list.cur 6), from[2] == 7 means it is now entry 3, so list.cur
    // becomes 2.
    if (from[i] == list.cur + 1) {
      list.cur = static_cast<int16_t>(i);
      break;
    }
  }
  edit_say(" Sorted; F2 saves, Ctrl+U undoes");
}

int edit_leave() {
  bool interrupted = edit_state.interrupted;
  if (!edit_changed()) return interrupted ? EDIT_EXIT_INTERRUPTED : EDIT_EXIT_OK;
  // With the input ended nobody can answer the question, so the changes are dropped.
  if (menu_input_gone()) return EDIT_EXIT_DISCARD;
  edit_say(" S saves the directory and its memos, D drops the changes, C or Esc goes back");
  int16_t answer = edit_ask(LEAVE, " Unsaved changes ", 0);
  edit_say(nullptr);
  if (answer == 2) return EDIT_EXIT_DISCARD;
  if (answer == 1 && edit_save() == 0) return EDIT_EXIT_OK;
  if (menu_input_gone()) return EDIT_EXIT_DISCARD;
  // Cancel, Esc or a failed save ends here; -1 is none of the exit statuses, and the changes are
  // still in memory.
  return -1;
}

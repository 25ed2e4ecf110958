// The list of the 100 entries: its lines, and the commands on it.
#include <cstdio>
#include <cstring>

#include "app/app_fullscreen.h"
#include "menu/menu_help.h"
#include "menu/menu_keys.h"
#include "phonedir/fonfields.h"
#include "phonedir/fonsort.h"
#include "phoneedit/edit.h"
#include "phoneedit/edit_internal.h"
#include "screen/win.h"

namespace {

constexpr int LINE_SIZE = 256;
constexpr int NAME_COLS = 23;

char lines[FON_RECORDS][LINE_SIZE];
MenuItem items[FON_RECORDS + 1];
uint8_t attrs[FON_RECORDS];

EditList& list = edit_state.list;

// A field's value as text, cut to `width` columns; a longer name ends in a marker.
void value(const PhoneEntry* e, FonField f, char* out, int width) {
  size_t n = fon_field_get(e, f, out);
  for (size_t i = 0; i < n; ++i) {
    if (out[i] == '\0') out[i] = ' ';
  }
  if (n > static_cast<size_t>(width)) {
    out[width - 1] = static_cast<char>(0xAF);  // a right-pointing double angle
    out[width] = '\0';
  }
}

void make_line(int n) {
  const PhoneEntry* e = fon_entry(n);
  char* line = lines[n - 1];
  if (fon_entry_is_empty(e)) {
    std::snprintf(line, LINE_SIZE, "%3d (empty)", n);
    attrs[n - 1] = app_fullscreen_monochrome() ? 0 : EDIT_DIM;
    return;
  }
  char name[FON_VALUE_SIZE], phone[FON_VALUE_SIZE], baud[FON_VALUE_SIZE], date[FON_VALUE_SIZE];
  char conn[FON_VALUE_SIZE], par[FON_VALUE_SIZE], data[FON_VALUE_SIZE], stop[FON_VALUE_SIZE];
  char proto[FON_VALUE_SIZE];
  value(e, FON_FIELD_NAME, name, NAME_COLS);
  value(e, FON_FIELD_PHONE, phone, 15);
  value(e, FON_FIELD_BAUD, baud, 6);
  value(e, FON_FIELD_PARITY, par, 1);
  value(e, FON_FIELD_DATA_BITS, data, 1);
  value(e, FON_FIELD_STOP_BITS, stop, 1);
  value(e, FON_FIELD_PROTOCOL, proto, 1);
  value(e, FON_FIELD_CONNECTIONS, conn, 5);
  value(e, FON_FIELD_LAST_CALL, date, 10);
  std::snprintf(line, LINE_SIZE, "%3d %-*s %-15s %6s %.1s%.1s%.1s %.1s %5s %-10s %c", n, NAME_COLS,
                name, phone, baud, par, data, stop, proto, conn, date,
                fon_memo(n)[0] != '\0' ? '*' : ' ');
  attrs[n - 1] = 0;
}

void make_lines() {
  for (int n = 1; n <= FON_RECORDS; ++n) {
    make_line(n);
    items[n - 1] = {0, lines[n - 1], static_cast<int16_t>(n)};
  }
  items[FON_RECORDS] = {0, nullptr, 0};
}

void mark_footer() { win_set_footer(edit_state.windows.list, edit_changed() ? " changed " : ""); }

int16_t percent_of(int index) { return static_cast<int16_t>(index * 100 / (FON_RECORDS - 1)); }

// ---- Commands ----------------------------------------------------------------------

void edit_current() {
  char title[24];
  std::snprintf(title, sizeof title, " Entry %d ", list.cur + 1);
  edit_entry_form(list.cur + 1, title);
}

void add_entry() {
  for (int n = 1; n <= FON_RECORDS; ++n) {
    if (!fon_entry_is_empty(fon_entry(n))) continue;
    list.cur = static_cast<int16_t>(n - 1);
    char title[24];
    std::snprintf(title, sizeof title, " New entry %d ", n);
    edit_entry_form(n, title);
    return;
  }
  edit_say(" Every entry is in use: clear one (Del) to make room");
  edit_bell();
}

const MenuItem YES_NO[] = {{'Y', "Yes", 1}, {'N', "No", 2}, {0, nullptr, 0}};

void clear_entry() {
  char title[32];
  std::snprintf(title, sizeof title, " Clear entry %d? ", list.cur + 1);
  edit_say(" Y clears the entry and its memo (its line settings stay), N keeps it");
  int16_t answer = edit_ask(edit_state.menus.yes, YES_NO, title);
  edit_say(nullptr);
  if (answer != 1) return;
  fon_entry_clear(fon_entry(list.cur + 1));
  fon_memo_set(list.cur + 1, "", 0);
}

void move_entry(int by) {
  int to = list.cur + by;
  if (to < 0 || to >= FON_RECORDS) {
    edit_bell();
    return;
  }
  fon_swap_entries(list.cur + 1, to + 1);
  list.cur = static_cast<int16_t>(to);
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

void sort_entries() {
  int16_t key = edit_ask(edit_state.menus.sort, SORT_KEYS, " Sort by ");
  if (key == 0) return;
  int16_t order = edit_ask(edit_state.menus.order, SORT_ORDERS, " In ");
  if (order == 0) return;
  fon_sort(key - 1, order == 1);
  edit_say(" Sorted; F2 saves");
}

// Type-ahead: the next entry in use whose name begins with the letters typed so far
// (any letter case); the first letter looks from the entry after the bar.
int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool name_begins(int n) {
  const PhoneEntry* e = fon_entry(n);
  if (fon_entry_is_empty(e)) return false;
  for (int i = 0; i < list.typeahead_len; ++i) {
    if (upper(static_cast<unsigned char>(e->name[i])) !=
        upper(static_cast<unsigned char>(list.typeahead[i])))
      return false;
  }
  return true;
}

void type_ahead(int16_t key) {
  if (list.typeahead_len >= static_cast<int>(sizeof list.typeahead) || list.typeahead_len >= 30) {
    edit_bell();
    return;
  }
  int from = list.typeahead_len == 0 ? list.cur + 1 : list.cur;
  list.typeahead[list.typeahead_len++] = static_cast<char>(key);
  for (int k = 0; k < FON_RECORDS; ++k) {
    int i = (from + k) % FON_RECORDS;
    if (name_begins(i + 1)) {
      list.cur = static_cast<int16_t>(i);
      return;
    }
  }
  --list.typeahead_len;
  edit_bell();
}

const MenuItem LEAVE[] = {
    {'S', "Save", 1},
    {'D', "Discard", 2},
    {'C', "Cancel", 3},
    {0, nullptr, 0},
};

// Leaving: the exit status, or -1 to stay.
int leave() {
  if (!edit_changed()) return EDIT_EXIT_OK;
  if (menu_input_gone()) return EDIT_EXIT_DISCARD;
  edit_say(" S saves the directory and its memos, D leaves them as they were");
  int16_t answer = edit_ask(edit_state.menus.leave, LEAVE, " Unsaved changes ");
  edit_say(nullptr);
  if (answer == 2) return EDIT_EXIT_DISCARD;
  if (answer == 1 && edit_save() == 0) return EDIT_EXIT_OK;
  if (menu_input_gone()) return EDIT_EXIT_DISCARD;
  return -1;
}

// A character of a name (a glyph below 32 too): a blank only after a first character.
bool is_typed(int16_t key) {
  int c = menu_key_text(key);
  if (c < 0) return false;
  return c != ' ' || list.typeahead_len > 0;
}

constexpr int STAY = -1;

int edit(int16_t) {
  edit_current();
  return STAY;
}
int add(int16_t) {
  add_entry();
  return STAY;
}
int clear(int16_t) {
  clear_entry();
  return STAY;
}
int up(int16_t) {
  move_entry(-1);
  return STAY;
}
int down(int16_t) {
  move_entry(1);
  return STAY;
}
int sort(int16_t) {
  sort_entries();
  return STAY;
}
int save(int16_t) {
  edit_save();
  return STAY;
}
int quit(int16_t) { return leave(); }
int refuse(int16_t) {
  edit_bell();
  return STAY;
}

// The keys of the list, in the order of their help line on the status line; each act
// returns the exit status when it leaves, else STAY. Enter (or a double click on an
// entry) and Esc end the list's selection; the other keys come as events it passes
// on. Letters and digits that no row names are the type-ahead.
struct Command {
  int16_t key;
  int (*act)(int16_t key);
  MenuKeyHelp help;
};

const Command COMMANDS[] = {
    {MENU_KEY_ENTER, edit, {"Enter", "edit"}},
    {MENU_KEY_INS, add, {"Ins", "add"}},
    {MENU_KEY_DEL, clear, {"Del", "clear"}},
    {MENU_KEY_CTRL_UP, up, {"Ctrl+\x18\x19", "move"}},
    {MENU_KEY_CTRL_DOWN, down, {}},
    {MENU_KEY_F4, sort, {"F4", "sort"}},
    {MENU_KEY_F2, save, {"F2", "save"}},
    {MENU_KEY_ESC, quit, {"Esc", "leave"}},
    {MENU_KEY_F10, quit, {}},
    {MENU_KEY_UNMAPPED, refuse, {}},
    {MENU_KEY_PASTE, refuse, {}},
};

// The row that names key, or null.
const Command* find(int16_t key) {
  for (const Command& c : COMMANDS) {
    if (c.key == key) return &c;
  }
  return nullptr;
}

// The act of the row that names key; STAY when none does.
int act_on(int16_t key) {
  const Command* c = find(key);
  return c != nullptr ? c->act(key) : STAY;
}

// One key the list passed on; the exit status when it leaves, else STAY.
int command(int16_t key) {
  if (!is_typed(key)) list.typeahead_len = 0;
  if (find(key) != nullptr) return act_on(key);
  if (is_typed(key)) type_ahead(static_cast<int16_t>(menu_key_text(key)));
  return STAY;
}

// The key that ended the list's selection, as the table names it; 0 for none.
int16_t ending_key() {
  if (menu_status == MENU_CHOSEN) return MENU_KEY_ENTER;
  if (menu_status == MENU_ESCAPE) return MENU_KEY_ESC;
  return 0;
}

char help_line[81];

}  // namespace

void edit_format_heads(char* out, int size) {
  // "Speed Line" stands over the speed's six columns and the line's three.
  std::snprintf(out, static_cast<size_t>(size), "%3s %-*s %-15s %-10s %c %5s %-10s %c", "No",
                NAME_COLS, "Name", "Phone", "Speed Line", 'P', "Conn", "Last call", 'M');
}

namespace {

// The list laid out anew for another height: its options again, and a page that a
// taller list would leave part empty moved up to end with the last entry.
void refit() {
  menu_set_list_options(edit_state.menus.list, 1, attrs);
  int most = FON_RECORDS - edit_state.layout.list_rows;
  if (list.top > most) list.top = static_cast<int16_t>(most > 0 ? most : 0);
}

}  // namespace

int edit_run_list() {
  list.cur = 0;
  list.top = 0;
  list.typeahead_len = 0;
  menu_set_list_options(edit_state.menus.list, 1, attrs);
  for (;;) {
    if (edit_fit_layout()) refit();
    make_lines();
    mark_footer();
    edit_draw_scroll_bar(percent_of(list.cur));
    edit_keys_in_list(true);
    menu_select_view(edit_state.menus.list, items, list.cur, list.top);
    edit_keys_in_list(false);
    list.cur = menu_table[edit_state.menus.list]->last;
    list.top = menu_table[edit_state.menus.list]->last_top;
    int status = menu_status == MENU_OTHER ? command(menu_event) : act_on(ending_key());
    if (status >= 0) return status;
  }
}

const char* edit_list_help() {
  help_line[0] = '\0';
  for (const Command& c : COMMANDS) menu_help_add(help_line, sizeof help_line, c.help);
  return help_line;
}

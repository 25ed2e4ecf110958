// The list of the 100 entries: its lines, its table of keys, and its loop.
#include <cstdio>
#include <cstring>

#include "app/app_fullscreen.h"
#include "menu/menu_help.h"
#include "menu/menu_keys.h"
#include "phonedir/fonfields.h"
#include "phoneedit/edit.h"
#include "phoneedit/edit_internal.h"
#include "screen/win.h"

namespace {

constexpr int LINE_SIZE = 256;
constexpr int NAME_COLS = 22;

// The menu items point into these buffers, so they must outlive each call of the menu; make_lines
// rewrites them in place.
char lines[FON_RECORDS][LINE_SIZE];
MenuItem items[FON_RECORDS + 1];
uint8_t attrs[FON_RECORDS];

EditList& list = edit_state.list;

// A field's value as text, cut to `width` columns; a longer name ends in a marker.
void value(const PhoneEntry* e, FonField f, char* out, int width) {
  size_t n = fon_field_get(e, f, out);
  for (size_t i = 0; i < n; ++i) {
    // A zero byte inside the field would end the text early in snprintf and shift the columns
    // after it.
    if (out[i] == '\0') out[i] = ' ';
  }
  if (n > static_cast<size_t>(width)) {
    // The marker takes the last column: a 30-character name in 23 columns shows 22 characters and
    // the marker.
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
  std::snprintf(line, LINE_SIZE, "%3d %-*s %-15s %6s %.1s%.1s%.1s  %.1s %5s %-10s %c", n,
                NAME_COLS, name, phone, baud, par, data, stop, proto, conn, date,
                fon_memo(n)[0] != '\0' ? '*' : ' ');
  attrs[n - 1] = 0;
}

void make_lines() {
  for (int n = 1; n <= FON_RECORDS; ++n) {
    make_line(n);
    items[n - 1] = {0, lines[n - 1], static_cast<int16_t>(n)};
  }
  // The null text ends the list, which is why items has one element more than there are records.
  items[FON_RECORDS] = {0, nullptr, 0};
}

void mark_footer() { win_set_footer(edit_state.windows.list, edit_changed() ? " changed " : ""); }

// Dividing by the last index, 99, lets the bar reach both ends: index 0 gives 0, 50 gives 50 and
// 99 gives 100.
int16_t percent_of(int index) { return static_cast<int16_t>(index * 100 / (FON_RECORDS - 1)); }

// ---- The keys ------------------------------------------------------------------------

constexpr int STAY = -1;

void edit_current() {
  char title[24];
  std::snprintf(title, sizeof title, " Entry %d ", list.cur + 1);
  edit_entry_form(list.cur + 1, title);
}

// A key whose act takes no part of the key and keeps the list open.
template <void (*ACT)()>
int stay(int16_t) {
  ACT();
  return STAY;
}
void move_up() { edit_move_entry(-1); }
void move_down() { edit_move_entry(1); }
void save_files() { edit_save(); }

int jump(int16_t key) {
  edit_jump(key);
  return STAY;
}
int type_ahead(int16_t key) {
  edit_type_ahead(static_cast<int16_t>(menu_key_text(key)));
  return STAY;
}
// n: the next find right after a find, a letter of the type-ahead at any other time.
int n_key(int16_t key) { return list.just_found ? stay<edit_find_next>(key) : type_ahead(key); }
int quit(int16_t) { return edit_leave(); }

bool is_digit_key(int16_t key) { return key >= '0' && key <= '9'; }

// The keys of the list. A row names one key, or with `takes` the keys it takes (digits,
// the characters of a name); `act` returns the exit status when it leaves, else STAY
// (a row without an act is a key the list's menu handles itself, named for the help).
// `line` is the key's part of the status line, in the order of that line; `help` its
// row on the help screen (F1), where a row without one is named by the row before it.
// Enter (or a double click on an entry) and Esc end the list's selection; the other
// keys come as events it passes on.
struct Command {
  int16_t key;
  bool (*takes)(int16_t key);
  int (*act)(int16_t key);
  MenuKeyHelp line;
  MenuKeyHelp help;
};

const Command COMMANDS[] = {
    {MENU_KEY_F1, nullptr, stay<edit_show_help>, {"F1", "help"}, {"F1, ?", "this help"}},
    {'?', nullptr, stay<edit_show_help>, {}, {}},
    {MENU_KEY_ENTER, nullptr, stay<edit_current>, {"Enter", "edit"}, {"Enter, double click", "edit the entry"}},
    {MENU_KEY_INS, nullptr, stay<edit_add_entry>, {"Ins", "add"}, {"Ins", "add an entry: the lowest empty one"}},
    {MENU_KEY_DEL, nullptr, stay<edit_clear_entry>, {"Del", "clear"},
     {"Del", "clear the entry and its memo (asks first)"}},
    {MENU_KEY_F5, nullptr, stay<edit_copy_entry>, {}, {"F5, Ctrl+Ins", "copy the entry and its memo to the lowest empty one"}},
    {MENU_KEY_CTRL_INS, nullptr, stay<edit_copy_entry>, {}, {}},
    {MENU_KEY_CTRL_UP, nullptr, stay<move_up>, {}, {"Ctrl+\x18", "move the entry up, with its memo"}},
    {MENU_KEY_CTRL_DOWN, nullptr, stay<move_down>, {}, {"Ctrl+\x19", "move the entry down, with its memo"}},
    {'/', nullptr, stay<edit_find_ask>, {"/", "find"}, {"/, Ctrl+F", "find a text in names, phones, memos, aux texts"}},
    {MENU_KEY_CTRL_F, nullptr, stay<edit_find_ask>, {}, {}},
    {MENU_KEY_F3, nullptr, stay<edit_find_next>, {}, {"F3", "find the next entry holding that text"}},
    {'n', nullptr, n_key, {}, {"n", "the same, right after a find"}},
    {0, is_digit_key, jump, {}, {"0-9", "go to the entry of that number"}},
    {0, edit_is_typed, type_ahead, {}, {"letters", "the next entry whose name begins with them"}},
    {0, nullptr, nullptr, {}, {"\x18\x19 PgUp PgDn Home End", "move the bar (also the wheel, a click)"}},
    {MENU_KEY_CTRL_U, nullptr, stay<edit_undo>, {}, {"Ctrl+U", "undo the last clear, copy, move, sort or form"}},
    {MENU_KEY_F4, nullptr, stay<edit_sort_entries>, {"F4", "sort"}, {"F4", "sort the entries: by what, then which way"}},
    {MENU_KEY_F2, nullptr, stay<save_files>, {"F2", "save"}, {"F2", "save the directory and its memo file"}},
    {MENU_KEY_ESC, nullptr, quit, {"Esc", "leave"},
     {"Esc, F10, Ctrl+C", "leave (asks first when there are changes to save)"}},
    {MENU_KEY_F10, nullptr, quit, {}, {}},
    {MENU_KEY_UNMAPPED, nullptr, stay<edit_bell>, {}, {}},
    {MENU_KEY_PASTE, nullptr, stay<edit_bell>, {}, {}},
};

bool names(const Command& c, int16_t key) {
  return c.act != nullptr && (c.takes != nullptr ? c.takes(key) : c.key == key);
}

// The row that takes key, or null.
const Command* find_row(int16_t key) {
  for (const Command& c : COMMANDS) {
    if (names(c, key)) return &c;
  }
  return nullptr;
}

// One key of the list; the exit status when it leaves, else STAY.
int act_on(int16_t key) {
  // n finds the next only while the key before it was a find.
  if (key != 'n') list.just_found = false;
  if (!edit_is_typed(key)) list.typeahead_len = 0;
  const Command* c = find_row(key);
  return c != nullptr ? c->act(key) : STAY;
}

// The key that ended the list's selection, as the table names it, or the event it
// passed on.
int16_t ending_key() {
  if (menu_status == MENU_CHOSEN) return MENU_KEY_ENTER;
  if (menu_status == MENU_ESCAPE) return MENU_KEY_ESC;
  return menu_status == MENU_OTHER ? menu_event : 0;
}

char help_line[81];

}  // namespace

void edit_format_heads(char* out, int size) {
  // The speed's head stands right-justified over its six columns, as its numbers do;
  // "Line" over the line's three and the blank after them.
  std::snprintf(out, static_cast<size_t>(size), "%3s %-*s %-15s %6s %-4s %c %5s %-10s %c", "No",
                NAME_COLS, "Name", "Phone", "Speed", "Line", 'P', "Conn", "Last call", 'M');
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
  list.find[0] = '\0';
  list.just_found = false;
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
    int status = act_on(ending_key());
    // Ctrl-C in a window over the list closed it as Esc does; here it leaves.
    if (status < 0 && edit_state.interrupted) status = edit_leave();
    if (status >= 0) return status;
  }
}

const char* edit_list_help() {
  help_line[0] = '\0';
  for (const Command& c : COMMANDS) menu_help_add(help_line, sizeof help_line, c.line);
  return help_line;
}

int edit_list_key_help(MenuKeyHelp* out, int max) {
  int n = 0;
  for (const Command& c : COMMANDS) {
    if (c.help.key != nullptr && n < max) out[n++] = c.help;
  }
  return n;
}

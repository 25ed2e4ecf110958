// Windows of lines to read over the list: what reading the files found, and the keys.
#include <cstdio>
#include <cstring>

#include "menu/menu_field.h"
#include "menu/menu_form.h"
#include "menu/menu_help.h"
#include "menu/menu_pager.h"
#include "phonedir/fonfile.h"
#include "phoneedit/edit_internal.h"

namespace {

constexpr int LINE_SIZE = 128;
constexpr int NOTES_MAX = FON_MEMO_NOTES_MAX + 4;
constexpr int KEY_WIDTH = 22;

char note_lines[NOTES_MAX][LINE_SIZE];
// Points into note_lines, which the notes and the help share, so each window resets count and
// fills the lines afresh before it is shown.
const char* shown[NOTES_MAX > EDIT_HELP_ROWS ? NOTES_MAX : EDIT_HELP_ROWS];
int count = 0;

// Copies the text, so a caller may reuse one buffer for line after line; once NOTES_MAX lines are
// held, further ones are dropped. A text of 200 characters keeps its first 127.
void add(const char* text) {
  if (count == NOTES_MAX) return;
  // Cut to the line's size: the window shows no more than that anyway.
  size_t n = strnlen(text, LINE_SIZE - 1);
  std::memcpy(note_lines[count], text, n);
  note_lines[count][n] = '\0';
  shown[count] = note_lines[count];
  ++count;
}

// A heading and the help rows of one key table.
void add_keys(const char* heading, const MenuKeyHelp* rows, int n) {
  // A blank line parts this table from the one before; the first has none, as count is still 0.
  if (count > 0) add("");
  add(heading);
  char line[LINE_SIZE];
  for (int i = 0; i < n; ++i) {
    menu_help_row(line, sizeof line, rows[i], KEY_WIDTH);
    add(line);
  }
}

void show(const char* title) {
  menu_pager(edit_state.windows.pager, title, shown, count);
  edit_say(nullptr);
}

}  // namespace

void edit_show_notes() {
  count = 0;
  char line[FON_MEMO_PATH_MAX + 128];
  if (fon_load_format() == FON_FORMAT_LF) {
    std::snprintf(line, sizeof line, "%s: %s", edit_state.path, FON_CHECK_LF_NOTE);
    add(line);
  }
  for (int i = 0; fon_memo_note_line(edit_state.path, i, line, sizeof line); ++i) add(line);
  // With nothing to tell, no window opens and the status line keeps its message, such as the one a
  // reload has just put there.
  if (count == 0) return;
  add("");
  add("F2 saves the files so; leaving without a save keeps them as they are.");
  show(" What reading the files found ");
}

void edit_show_help() {
  count = 0;
  MenuKeyHelp rows[EDIT_HELP_ROWS];
  // The call that fills rows is an argument, so it is done before add_keys reads them; the lines
  // are copied, which lets the next table overwrite rows.
  add_keys("In the list", rows, edit_list_key_help(rows, EDIT_HELP_ROWS));
  add_keys("In an entry's form", rows, menu_form_key_help(rows, EDIT_HELP_ROWS));
  add_keys("On a value of a menu (Baud rate to COM port)", rows,
           menu_form_choice_key_help(rows, EDIT_HELP_ROWS));
  add_keys("In a text (Name, Phone, Memo, Aux text, Connections, Last call)", rows,
           menu_field_key_help(rows, EDIT_HELP_ROWS));
  show(" Keys ");
}

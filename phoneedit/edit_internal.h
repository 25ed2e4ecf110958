#pragma once
// Shared by the files of the phone directory editor.
#include <cstdint>

#include "menu/menu.h"
#include "menu/menu_help.h"
#include "menu/menu_keycodes.h"

// The editor's windows: the framed list with its column heads, the scroll bar beside
// it, the status line at the bottom, the entry form, and the window of lines to read
// (the notes of the load, the help).
struct EditWindows {
  int16_t list, scroll, status, form, pager;
};
// Its menus: the entries inside the list window; the value menus of the form; the
// menu every question is put on.
struct EditMenus {
  int16_t list;
  int16_t port, baud, parity, data, stop, prefix, protocol;
  int16_t ask;
};
// The list: the entry under the bar, the first line shown, the type-ahead typed so far
// (cleared by a pause in the keys, and by the editor when another key comes), and the
// text of the last find.
struct EditList {
  int16_t cur, top;
  char typeahead[32];
  int typeahead_len;
  char find[32];
  bool just_found;  // the last key of the list found an entry: n finds the next one
};
// The rows the terminal shows of the screen (at least 24) and the entries shown at once
// (four rows fewer: the frame, the heads and the status line), set when the windows are
// made and again when the terminal's size changes.
struct EditLayout {
  int16_t screen_rows, list_rows;
};
// Everything the editor's files share while it runs.
struct EditState {
  const char* path;  // the directory as the user named it
  EditWindows windows;
  EditMenus menus;
  EditList list;
  EditLayout layout;
  bool interrupted;    // the last key read was Ctrl-C
  bool notes_pending;  // the notes of the load are still to be shown
};
extern EditState edit_state;

extern const MenuItem edit_prefix_items[];

// Screen layout.
constexpr int16_t EDIT_LIST_TOP = 2;     // screen row of the first one
constexpr int16_t EDIT_SCROLL_COL = 79;  // screen column of the scroll bar
constexpr int16_t EDIT_PLAIN = 7;        // the installation screens' colours
constexpr int16_t EDIT_BAR = 112;
constexpr int16_t EDIT_DIM = 8;

// The most rows one key table gives the help screen (F1), each a key's name and what it
// does (MenuKeyHelp).
constexpr int EDIT_HELP_ROWS = 64;

// Creates every window and menu, hidden.
void edit_create_windows();
// Lays the list out anew when the rows the terminal shows changed (a resize): the list
// window, its menu, the scroll bar and the status line made again for them. True when
// it did; the list's options are then to be set again.
bool edit_fit_layout();
// The status line: a message, or with null the keys of the list.
void edit_say(const char* message);
// The keys of the list as its help line, made from its table of keys.
const char* edit_list_help();
// The rows of the list's key table for the help screen, in order; their count.
int edit_list_key_help(MenuKeyHelp* out, int max);
// The bell.
void edit_bell();

// The key reader bound into the menus: the toolkit's, with a double click, the scroll
// bar's clicks and the pause that ends a type-ahead. In the list a release of the left
// button is passed on only as the second click of a double click on one entry. Ctrl-C
// is read as Esc everywhere (so that every window it is pressed in closes as with Esc),
// with edit_state.interrupted set until the next key.
int16_t edit_get_key();
void edit_keys_in_list(bool on);
// The position hooks: the scroll bar follows the bar of the list.
void edit_scroll_hook(int16_t menu, int16_t percent);
void edit_draw_scroll_bar(int16_t percent);

// The column heads of the list's lines.
void edit_format_heads(char* out, int size);
// The list loop until the user leaves; the exit status.
int edit_run_list();

// The entry form on entry n with the title; true when it was accepted and changed the
// entry (an undo step is kept then). An accepted form writes only the fields that
// changed, so the columns left alone keep their bytes. Esc with changes asks first.
bool edit_entry_form(int n, const char* title);

// A question on the question menu: the chosen answer's value, 0 for Esc; the bar
// starts on answer `start` (an index).
int16_t edit_ask(const MenuItem* answers, const char* title, int16_t start);
// A question with Yes (1) and No (2), the bar on No: true for Yes.
bool edit_ask_yes(const char* title);

// Commands of the list, on the entry under the bar (edit_state.list.cur).
void edit_add_entry();
void edit_clear_entry();
void edit_copy_entry();
void edit_move_entry(int by);
void edit_sort_entries();
// Leaving: the exit status, or -1 to stay. With changes it asks Save / Discard / Cancel;
// without, it ends with EDIT_EXIT_OK, or EDIT_EXIT_INTERRUPTED after Ctrl-C.
int edit_leave();

// Finding: the type-ahead of names, the find line (/ and Ctrl-F), the next find (F3,
// and n right after a find), the number line (a digit).
bool edit_is_typed(int16_t key);
void edit_type_ahead(int16_t key);
void edit_find_ask();
void edit_find_next();
void edit_jump(int16_t digit);

// Undo: each change (clear, copy, move, sort, a saved form) keeps the directory as it
// was before it; edit_undo puts back the last one kept. edit_undo_keep is called before
// the change with what it is ("clear of entry 5"); a change that changed nothing keeps
// no step (edit_undo_done after it checks). A save or a reload forgets every step.
void edit_undo_keep(const char* what);
void edit_undo_done();
void edit_undo();
void edit_undo_forget();

// Windows of lines to read: the notes the load left (at the start, and after a reload);
// the help screen of every key of the list and of the form.
void edit_show_notes();
void edit_show_help();

// The directory and memos as they were last loaded or saved, in memory and on disk;
// whether they differ now in memory.
void edit_snapshot();
bool edit_changed();
// Saves the files that a save would change (asking first when either changed on disk
// since it was read or saved: reload, overwrite or go back); the outcome on the status
// line. 0 saved (or nothing to save), -1 not.
int edit_save();

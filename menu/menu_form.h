#pragma once
// A form: a window of labelled fields, each a text field (menu/menu_field.h) or a value
// chosen from a menu (menu/menu_values.h), with a check of each text as it is left.
//
// Keys: Tab and Down to the next field, Shift+Tab and Up to the one before; Enter on a
// choice (or Space, or a click on it) pops up its value menu, Left and Right step its
// value through the menu's items, Enter on a text field goes
// on to the next one and on the last field accepts the form, as F10 does anywhere; Esc
// (or the right mouse button) cancels. A press on a field moves there. A field whose
// text its check refuses keeps the cursor, and the reason goes to the form's message
// line. Keys come from the menu toolkit's bound key reader.
#include <cstddef>
#include <cstdint>

#include "menu/menu.h"
#include "menu/menu_field.h"
#include "menu/menu_help.h"

enum MenuFormKind : uint8_t { MENU_FORM_TEXT, MENU_FORM_CHOICE };

struct MenuFormField;
// A check of a text field (its text in field.edit.text): true to accept the text, else
// false with the reason in message (size bytes).
using MenuFormCheck = bool (*)(const MenuFormField& field, char* message, size_t size);

struct MenuFormField {
  const char* label;
  MenuFormKind kind;
  int16_t row;    // interior row of the form window
  int16_t width;  // columns of the value
  // A text field: its editor (menu_field_set it before the form runs) and its check.
  MenuField edit;
  MenuFormCheck check;  // null: every text is accepted
  // A choice: the items, the value menu (a hidden menu of the caller's, moved beside
  // the field when it pops up), the value, and the text shown while the value names no
  // item (a value the file holds that the menu does not offer).
  const MenuItem* items;
  int16_t menu;
  int16_t value;
  const char* other;
};

struct MenuForm {
  int16_t win;  // the form's framed window, shown by the caller
  MenuFormField* fields;
  int16_t count;
  int16_t label_col;   // interior column of the labels
  int16_t value_col;   // and of the values
  int16_t attr;        // labels and values not under the cursor
  int16_t focus_attr;  // the value under the cursor
  int16_t focus;       // the field under the cursor
  // The message line: a reason for a refused field, or null when there is none.
  void (*say)(const char* message);
};

// Draws every field; the cursor on the focused one.
void menu_form_draw(MenuForm* form);
// Runs the form until it is accepted (1: every text field passed its check) or
// cancelled (0). The fields hold what was typed and chosen either way.
int menu_form_run(MenuForm* form);
// The form's keys as a help line for its message line (size bytes: 80 hold it).
void menu_form_help(char* out, size_t size);
// The rows of the form's key table for a help screen, and of the keys of a choice
// (menu_field_key_help has a text field's): at most max rows into out; their count.
int menu_form_key_help(MenuKeyHelp* out, int max);
int menu_form_choice_key_help(MenuKeyHelp* out, int max);
// Acts on one event; 1 accepted, 0 cancelled, -1 the form goes on. For tests and for
// callers with keys of their own.
int menu_form_event(MenuForm* form, int16_t event);

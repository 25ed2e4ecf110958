// Running a form: moving between fields, checking them, the value menus, the mouse.
#include "menu/menu_form.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "menu/menu_help.h"
#include "menu/menu_keys.h"
#include "menu/menu_values.h"
#include "screen/win.h"

namespace {

// Kept apart from the 0 and 1 that end a form; menu_form_event hands it to its caller as -1.
constexpr int RUNNING = -1;

// The cursor lines of the form window when it inserts; read once per run.
int16_t insert_top = -1, insert_bottom = -1;

// A reference into the caller's array, picked by form->focus. After a move_to it has to be fetched
// again, as mouse_down does.
MenuFormField& focused(MenuForm* form) { return form->fields[form->focus]; }

void say(MenuForm* form, const char* message) {
  if (form->say != nullptr) form->say(message);
}

void ring(MenuForm*) { menu_bell(); }

// A value that names no item shows f.other, or blanks when that is null. The text is cut to
// f.width and padded with blanks, so a shorter value wipes out a longer one before it. f.width has
// to stay within the 79 bytes of shown.
void draw_choice(MenuForm* form, const MenuFormField& f, int16_t attr) {
  const char* text = menu_item_text(f.items, f.value);
  if (text == nullptr) text = f.other != nullptr ? f.other : "";
  char shown[MENU_FIELD_MAX + 1];
  std::memset(shown, ' ', sizeof shown);
  size_t n = std::strlen(text);
  if (n > static_cast<size_t>(f.width)) n = static_cast<size_t>(f.width);
  std::memcpy(shown, text, n);
  win_put_text_at(form->win, form->value_col, f.row, shown, attr, f.width);
}

void draw_field(MenuForm* form, int i) {
  const MenuFormField& f = form->fields[i];
  // The focus colours the value alone; the label keeps form->attr.
  int16_t attr = i == form->focus ? form->focus_attr : form->attr;
  win_put_text_at(form->win, form->label_col, f.row, f.label, form->attr,
                  static_cast<int16_t>(std::strlen(f.label)));
  if (f.kind == MENU_FORM_TEXT) {
    menu_field_draw(form->win, form->value_col, f.row, &f.edit, attr);
  } else {
    draw_choice(form, f, attr);
  }
}

void place_cursor(MenuForm* form) {
  const MenuFormField& f = focused(form);
  if (f.kind == MENU_FORM_TEXT) {
    menu_field_place_cursor(form->win, form->value_col, f.row, &f.edit, insert_top, insert_bottom);
  } else {
    // A choice has no position within its text, so it is marked by focus_attr, and the window's
    // position rests on the first column of the value.
    win_cursor(form->win, 0);
    win_goto(form->win, form->value_col, f.row);
  }
}

// The focused field's check; false (the reason said) when its text is refused.
bool focused_passes(MenuForm* form) {
  // Choices and text fields without a check pass at once.
  const MenuFormField& f = focused(form);
  if (f.kind != MENU_FORM_TEXT || f.check == nullptr) return true;
  // Starts out empty, so a check that refuses without writing a reason still gives say a
  // terminated string.
  char message[128] = "";
  if (f.check(f, message, sizeof message)) return true;
  say(form, message);
  return false;
}

// Moves the cursor to field i when the field it leaves passes its check.
void move_to(MenuForm* form, int i) {
  // An index off either end is ignored, so Tab on the last field and Shift+Tab on the first stay
  // put rather than wrap. The function returns nothing: a caller that must know compares
  // form->focus with i afterwards.
  if (i == form->focus || i < 0 || i >= form->count) return;
  if (!focused_passes(form)) return;
  // Takes away the reason left by an earlier refusal, now that the field has passed.
  say(form, nullptr);
  int old = form->focus;
  // Has to change before the two draws, because draw_field chooses the attribute by comparing with
  // form->focus. The old field then loses the focus colour and the new one gains it.
  form->focus = static_cast<int16_t>(i);
  draw_field(form, old);
  draw_field(form, i);
}

// Every field checked from the first; the cursor stays on the first one refused.
int accept(MenuForm* form) {
  if (!focused_passes(form)) return RUNNING;
  for (int i = 0; i < form->count; ++i) {
    move_to(form, i);
    // A focus other than i means the field being left was refused; move_to has already had its
    // reason said.
    if (form->focus != i) return RUNNING;
  }
  say(form, nullptr);
  return 1;
}

void pop_up(MenuForm* form) {
  MenuFormField& f = focused(form);
  int16_t col = 0, row = 0;
  win_cell_to_screen(form->win, form->value_col, f.row, &col, &row);
  // The menu as high as this field's list, which may offer one value more than another
  // field's list on the same menu.
  menu_fit_values(f.menu, f.items);
  win_move(f.menu, static_cast<int16_t>(col - 1), static_cast<int16_t>(row + 1));
  int16_t v = f.value;
  if (menu_pick(f.menu, f.items, menu_item_index(f.items, f.value), &v)) f.value = v;
  draw_field(form, form->focus);
}

// Enter on a choice opens its menu even when it is the last field, so such a form is accepted with
// F10.
int enter(MenuForm* form) {
  if (focused(form).kind == MENU_FORM_CHOICE) {
    pop_up(form);
    return RUNNING;
  }
  if (form->focus == form->count - 1) return accept(form);
  move_to(form, form->focus + 1);
  return RUNNING;
}

// The field at a screen cell, or -1.
int field_at(MenuForm* form, int16_t x, int16_t y) {
  int16_t col = 0, row = 0, width = 0, height = 0;
  win_screen_to_cell(form->win, x, y, &col, &row);
  win_get_size(form->win, &width, &height);
  int16_t left = 0, top = 0;
  win_cell_to_screen(form->win, 0, 0, &left, &top);
  // The bounds are tested in screen cells and exclude the far edge: with left 10 and width 40, x
  // may be 10 to 49. After that the row alone decides, so a press on a label counts as its field.
  if (x < left || y < top || x >= left + width || y >= top + height) return -1;
  for (int i = 0; i < form->count; ++i) {
    if (form->fields[i].row == row) return i;
  }
  return -1;
}

void mouse_down(MenuForm* form) {
  int i = field_at(form, menu_mouse_col, menu_mouse_row);
  if (i < 0) return;
  move_to(form, i);
  // The old field was refused and keeps the cursor, so the press must not touch any text.
  if (form->focus != i) return;
  MenuFormField& f = focused(form);
  if (f.kind != MENU_FORM_TEXT) return;
  int16_t col = 0, row = 0;
  win_screen_to_cell(form->win, menu_mouse_col, menu_mouse_row, &col, &row);
  // Turns the column into a text index. With scroll 5 and value_col 12, a press in column 15 gives
  // 5 + 15 - 12 = 8. A press on the label is raised to the first character shown, and one past the
  // text is lowered to the place after its last character.
  int at = f.edit.scroll + col - form->value_col;
  if (at < f.edit.scroll) at = f.edit.scroll;
  if (at > f.edit.len) at = f.edit.len;
  f.edit.cursor = static_cast<int16_t>(at);
  draw_field(form, i);
}

void mouse_up(MenuForm* form) {
  int i = field_at(form, menu_mouse_col, menu_mouse_row);
  // The press has already moved the focus here. If that move was refused, i differs from the focus
  // and no menu opens; outside the fields i is -1, which matches no focus.
  if (i == form->focus && focused(form).kind == MENU_FORM_CHOICE) pop_up(form);
}

// Left and Right on a choice: the item before or after the value (the first for a
// value that names none); the bell at either end.
void step_choice(MenuForm* form, int by) {
  MenuFormField& f = focused(form);
  int i = menu_item_index(f.items, f.value);
  int next = i < 0 ? 0 : i + by;
  // With 4 items, Right on index 3 gives 4 and rings. An empty list rings as well, since even
  // index 0 is not below its count.
  if (next < 0 || next >= menu_item_count(f.items)) {
    ring(form);
    return;
  }
  f.value = f.items[next].value;
  draw_field(form, form->focus);
}

void step_back(MenuForm* form) { step_choice(form, -1); }
void step_on(MenuForm* form) { step_choice(form, 1); }

// The keys of a choice; the others do nothing there.
struct ChoiceKey {
  int16_t key;
  void (*act)(MenuForm* form);
  MenuKeyHelp help;  // its row on a help screen
};

const ChoiceKey CHOICE_KEYS[] = {
    {MENU_KEY_SPACE, pop_up, {"Space, Enter, a click", "the menu of values"}},
    {MENU_KEY_LEFT, step_back, {"\x1B", "the value before"}},
    {MENU_KEY_RIGHT, step_on, {"\x1A", "the next value"}},
};

int edit(MenuForm* form, int16_t event) {
  MenuFormField& f = focused(form);
  // Text goes into a text field; a value field refuses it, whatever the text says.
  if (f.kind == MENU_FORM_CHOICE && menu_key_is_text_only(event)) {
    ring(form);
    return RUNNING;
  }
  if (f.kind == MENU_FORM_CHOICE) {
    for (const ChoiceKey& k : CHOICE_KEYS) {
      if (k.key == event) k.act(form);
    }
    return RUNNING;
  }
  MenuFieldResult r = event == MENU_KEY_PASTE ? menu_field_paste(&f.edit, menu_paste())
                                              : menu_field_key(&f.edit, event);
  if (r == MENU_FIELD_REFUSED) ring(form);
  if (r == MENU_FIELD_DONE) draw_field(form, form->focus);
  return RUNNING;
}

// The acts of the form's own keys: 1 accepted, 0 cancelled, RUNNING.
int cancel(MenuForm*, int16_t) { return 0; }
int accept_key(MenuForm* form, int16_t) { return accept(form); }
int enter_key(MenuForm* form, int16_t) { return enter(form); }
int next_field(MenuForm* form, int16_t) {
  move_to(form, form->focus + 1);
  return RUNNING;
}
int previous_field(MenuForm* form, int16_t) {
  move_to(form, form->focus - 1);
  return RUNNING;
}
int press(MenuForm* form, int16_t) {
  mouse_down(form);
  return RUNNING;
}
int release(MenuForm* form, int16_t) {
  mouse_up(form);
  return RUNNING;
}

// The form's keys, in the order of its help line; every key the table does not name
// goes to the field under the cursor, as Ins does (named for the help line). `help` is
// the key's row on a help screen (none: another row names it, or a table of the fields).
struct FormKey {
  int16_t key;
  int (*act)(MenuForm* form, int16_t event);
  MenuKeyHelp line;
  MenuKeyHelp help;
};

const FormKey FORM_KEYS[] = {
    {MENU_KEY_TAB, next_field, {"Tab/\x18\x19", "field"}, {"Tab, \x19", "the next field"}},
    {MENU_KEY_DOWN, next_field, {}, {}},
    {MENU_KEY_SHIFT_TAB, previous_field, {}, {"Shift+Tab, \x18", "the field before"}},
    {MENU_KEY_UP, previous_field, {}, {}},
    {MENU_KEY_ENTER, enter_key, {"Enter", "next/choose"},
     {"Enter", "the next field (on the last one: accept)"}},
    {MENU_KEY_INS, edit, {"Ins", "insert/overwrite"}, {}},
    {MENU_KEY_F10, accept_key, {"F10", "accept"}, {"F10", "accept the entry"}},
    {MENU_KEY_ESC, cancel, {"Esc", "cancel"},
     {"Esc, right button", "cancel (asks first when something was changed)"}},
    {KEY_MOUSE_DOWN, press, {}, {"a click", "to that field"}},
    {KEY_MOUSE_UP, release, {}, {}},
};

}  // namespace

void menu_form_draw(MenuForm* form) {
  for (int i = 0; i < form->count; ++i) draw_field(form, i);
  place_cursor(form);
}

int menu_form_event(MenuForm* form, int16_t event) {
  const FormKey* k = std::find_if(std::begin(FORM_KEYS), std::end(FORM_KEYS),
                                  [event](const FormKey& fk) { return fk.key == event; });
  int result = k != std::end(FORM_KEYS) ? k->act(form, event) : edit(form, event);
  if (result == RUNNING) place_cursor(form);
  return result;
}

int menu_form_run(MenuForm* form) {
  win_cursor(form->win, 2, &insert_top, &insert_bottom);
  // Clears one bit of the first line before it is used for insert mode: 0x26 becomes 0x06, and
  // 0x06 stays as it is. This must precede menu_form_draw, which places the cursor with these
  // lines.
  insert_top = static_cast<int16_t>(insert_top & ~0x20);
  menu_form_draw(form);
  for (;;) {
    int result = menu_form_event(form, menu_get_key());
    if (result != RUNNING) {
      win_cursor(form->win, 0);
      return result;
    }
  }
}

void menu_form_help(char* out, size_t size) {
  if (size == 0) return;
  out[0] = '\0';
  for (const FormKey& k : FORM_KEYS) menu_help_add(out, size, k.line);
}

int menu_form_key_help(MenuKeyHelp* out, int max) {
  int n = 0;
  for (const FormKey& k : FORM_KEYS) {
    if (k.help.key != nullptr && n < max) out[n++] = k.help;
  }
  return n;
}

int menu_form_choice_key_help(MenuKeyHelp* out, int max) {
  int n = 0;
  for (const ChoiceKey& k : CHOICE_KEYS) {
    if (n < max) out[n++] = k.help;
  }
  return n;
}

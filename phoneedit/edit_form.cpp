// The entry form: an entry's fields shown, edited, checked and written back.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "menu/menu_form.h"
#include "menu/menu_keys.h"
#include "menu/menu_values.h"
#include "phonedir/fonfields.h"
#include "phoneedit/edit_internal.h"
#include "screen/win.h"

namespace {

constexpr int16_t LABEL_COL = 2;
constexpr int16_t VALUE_COL = 16;

// How a choice's menu value stands in the field's text.
enum ValueText : uint8_t {
  VALUE_NONE,      // a text field
  VALUE_HUNDREDS,  // the speed in hundreds: 96 is "9600"
  VALUE_LETTER,    // the letter's code: 'N' is "N"
  VALUE_DIGIT,     // the digit's number: 1 is "1"
};

// What a field of the form stands for; a choice has its value menu (one of the
// editor's, made when the screens are) and the items it offers.
struct FieldPlace {
  const char* label;
  FonField field;
  MenuFormKind kind;
  int16_t width;
  const MenuItem* items;
  const int16_t* menu;
  ValueText value_text;
};

constexpr MenuFormKind TEXT = MENU_FORM_TEXT;
constexpr MenuFormKind CHOICE = MENU_FORM_CHOICE;
const EditMenus& menus = edit_state.menus;

const FieldPlace PLACES[] = {
    {"Name", FON_FIELD_NAME, TEXT, 31, nullptr, nullptr, VALUE_NONE},
    {"Phone", FON_FIELD_PHONE, TEXT, 16, nullptr, nullptr, VALUE_NONE},
    {"Memo", FON_FIELD_MEMO, TEXT, 31, nullptr, nullptr, VALUE_NONE},
    {"Aux text", FON_FIELD_AUX_TEXT, TEXT, 31, nullptr, nullptr, VALUE_NONE},
    {"Baud rate", FON_FIELD_BAUD, CHOICE, 8, menu_baud_items, &menus.baud, VALUE_HUNDREDS},
    {"Parity", FON_FIELD_PARITY, CHOICE, 6, menu_parity_items, &menus.parity, VALUE_LETTER},
    {"Data bits", FON_FIELD_DATA_BITS, CHOICE, 3, menu_data_items, &menus.data, VALUE_DIGIT},
    {"Stop bits", FON_FIELD_STOP_BITS, CHOICE, 3, menu_stop_items, &menus.stop, VALUE_DIGIT},
    {"Dial prefix", FON_FIELD_PREFIX, CHOICE, 8, edit_prefix_items, &menus.prefix, VALUE_DIGIT},
    {"Protocol", FON_FIELD_PROTOCOL, CHOICE, 14, menu_protocol_items, &menus.protocol,
     VALUE_LETTER},
    {"COM port", FON_FIELD_PORT, CHOICE, 5, menu_port_items, &menus.port, VALUE_DIGIT},
    {"Connections", FON_FIELD_CONNECTIONS, TEXT, 6, nullptr, nullptr, VALUE_NONE},
    {"Last call", FON_FIELD_LAST_CALL, TEXT, 11, nullptr, nullptr, VALUE_NONE},
};
constexpr int FIELDS = sizeof PLACES / sizeof PLACES[0];

MenuFormField fields[FIELDS];
char first_texts[FIELDS][FON_VALUE_SIZE];  // the values shown when the form opened
bool as_read[FIELDS];                      // the first text is the record's own
int16_t first_values[FIELDS];
char other_texts[FIELDS][FON_VALUE_SIZE];  // a value the menu does not offer
MenuItem choice_items[FIELDS][MENU_VALUES_MAX + 1];  // the menu's items and that value

// ---- Checks ----------------------------------------------------------------------------

// A name the entry can have: not blank, and not read as an empty entry's.
bool check_name(const char* text, char* message, size_t size) {
  size_t n = std::strlen(text);
  if (std::strspn(text, " ") == n) {
    std::snprintf(message, size, " Name: an entry needs a name (Del clears an entry)");
    return false;
  }
  int dashes = 0;
  for (size_t i = 0; i < n; ++i) dashes += text[i] == '-';
  if (dashes > 25) {
    std::snprintf(message, size, " Name: more than 25 '-' would make it an empty entry");
    return false;
  }
  return true;
}

// Every text field: its value as the directory's field codec checks it.
bool check_field(const MenuFormField& m, char* message, size_t size) {
  const FieldPlace& p = PLACES[&m - fields];
  const char* text = m.edit.text;
  // A text left as the record holds it is not written back, so it keeps its bytes
  // whatever they are.
  if (as_read[&m - fields] && std::strcmp(text, first_texts[&m - fields]) == 0) return true;
  FonFieldError err;
  if (fon_field_check(p.field, text, std::strlen(text), &err) != 0) {
    std::snprintf(message, size, " %s: \"%s\" %s", p.label, text, err.reason);
    return false;
  }
  return p.field != FON_FIELD_NAME || check_name(text, message, size);
}

// ---- Values of the choices ---------------------------------------------------------

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The menu value of a choice's text; -1 for a text of no such value.
int16_t value_of(const FieldPlace& p, const char* text) {
  size_t n = std::strlen(text);
  if (p.value_text == VALUE_HUNDREDS) {
    if (n < 3 || std::strspn(text, "0123456789") != n || text[0] == '0') return -1;
    if (std::strcmp(text + n - 2, "00") != 0) return -1;
    return static_cast<int16_t>(std::atol(text) / 100);
  }
  if (n != 1) return -1;
  if (p.value_text == VALUE_LETTER) return static_cast<unsigned char>(text[0]);
  return is_digit(text[0]) ? static_cast<int16_t>(text[0] - '0') : -1;
}

// The text a menu value writes.
void text_of(const FieldPlace& p, int16_t v, char* out, size_t size) {
  if (p.value_text == VALUE_HUNDREDS) {
    std::snprintf(out, size, "%ld", static_cast<long>(v) * 100);
  } else if (p.value_text == VALUE_LETTER) {
    std::snprintf(out, size, "%c", static_cast<char>(v));
  } else {
    std::snprintf(out, size, "%d", v);
  }
}

// ---- From the entry, and back ----------------------------------------------------------

void first_text(int n, int i, char* out) {
  const PhoneEntry* e = fon_entry(n);
  FonField f = PLACES[i].field;
  if (f == FON_FIELD_MEMO) {
    std::snprintf(out, FON_VALUE_SIZE, "%s", fon_memo(n));
    return;
  }
  fon_field_get(e, f, out);
  // An empty entry is shown as one to fill in: no name of dashes.
  if (f == FON_FIELD_NAME && fon_entry_is_empty(e)) {
    out[0] = '\0';
    as_read[i] = false;
  }
}

// A choice's items: the menu's, and the value the record holds when the menu lacks it.
const MenuItem* items_for(int i) {
  const FieldPlace& p = PLACES[i];
  if (first_values[i] < 0) return p.items;
  return menu_items_with(p.items, first_values[i], other_texts[i], choice_items[i]);
}

void fill_fields(int n) {
  for (int i = 0; i < FIELDS; ++i) {
    const FieldPlace& p = PLACES[i];
    MenuFormField& m = fields[i];
    m = MenuFormField{};
    m.label = p.label;
    m.kind = p.kind;
    m.row = static_cast<int16_t>(i + 1);
    m.width = p.width;
    as_read[i] = true;
    first_text(n, i, first_texts[i]);
    if (p.kind == MENU_FORM_TEXT) {
      // One column more than the text may have, for the cursor after its end.
      int16_t max = static_cast<int16_t>(fon_field_width(p.field));
      menu_field_set(&m.edit, first_texts[i], max, static_cast<int16_t>(max + 1));
      // The directory's texts hold no code below 32 (the field codec refuses them).
      m.edit.refuse_glyphs = true;
      m.check = check_field;
    } else {
      m.menu = *p.menu;
      m.value = first_values[i] = value_of(p, first_texts[i]);
      std::snprintf(other_texts[i], FON_VALUE_SIZE, "%s", first_texts[i]);
      m.other = other_texts[i];
      m.items = items_for(i);
    }
  }
}

// Writes the fields that changed; the form's checks have passed them all.
void write_back(int n) {
  PhoneEntry* e = fon_entry(n);
  for (int i = 0; i < FIELDS; ++i) {
    const FieldPlace& p = PLACES[i];
    const MenuFormField& m = fields[i];
    char text[FON_VALUE_SIZE];
    if (p.kind == MENU_FORM_TEXT) {
      if (std::strcmp(m.edit.text, first_texts[i]) == 0) continue;
      std::snprintf(text, sizeof text, "%s", m.edit.text);
    } else {
      if (m.value == first_values[i]) continue;
      text_of(p, m.value, text, sizeof text);
    }
    if (p.field == FON_FIELD_MEMO) {
      fon_memo_set(n, text, std::strlen(text));
    } else {
      FonFieldError err;
      fon_field_put(e, p.field, text, std::strlen(text), &err);
    }
  }
}

char help_line[81];

void say(const char* message) { edit_say(message != nullptr ? message : help_line); }

// Whether anything was typed or chosen that the entry does not hold.
bool form_changed() {
  for (int i = 0; i < FIELDS; ++i) {
    const MenuFormField& m = fields[i];
    bool same = PLACES[i].kind == MENU_FORM_TEXT ? std::strcmp(m.edit.text, first_texts[i]) == 0
                                                 : m.value == first_values[i];
    if (!same) return true;
  }
  return false;
}

// Runs the form until it is accepted, or cancelled with nothing to lose or the user's
// word that the changes go.
int run_form(MenuForm* form) {
  for (;;) {
    int accepted = menu_form_run(form);
    if (accepted == 1 || !form_changed() || menu_input_gone()) return accepted;
    edit_say(" Y drops what was typed and chosen here; N or Esc goes back to the entry");
    if (edit_ask_yes(" Discard the changes to this entry? ")) return 0;
    // Back in the form: a Ctrl-C that closed it no longer leaves.
    edit_state.interrupted = false;
    say(nullptr);
  }
}


}  // namespace

bool edit_entry_form(int n, const char* title) {
  menu_form_help(help_line, sizeof help_line);
  fill_fields(n);
  MenuForm form{};
  form.win = edit_state.windows.form;
  form.fields = fields;
  form.count = FIELDS;
  form.label_col = LABEL_COL;
  form.value_col = VALUE_COL;
  form.attr = EDIT_PLAIN;
  form.focus_attr = EDIT_BAR;
  form.say = say;
  win_clear(edit_state.windows.form);
  // The window keeps the title's address: a copy of the caller's text that outlives it.
  static char shown_title[40];
  std::snprintf(shown_title, sizeof shown_title, "%s", title);
  win_set_title(edit_state.windows.form, shown_title);
  win_show(edit_state.windows.form);
  say(nullptr);
  int accepted = run_form(&form);
  win_hide(edit_state.windows.form);
  edit_say(nullptr);
  if (accepted != 1 || !form_changed()) return false;
  char what[40];
  std::snprintf(what, sizeof what, "form of entry %d", n);
  edit_undo_keep(what);
  write_back(n);
  edit_undo_done();
  return true;
}

// Finding an entry: by the start of its name as it is typed, by a text anywhere in its
// name, phone number, memo or aux text, and by its number.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/dosstr.h"
#include "menu/menu_keys.h"
#include "menu/menu_prompt.h"
#include "phonedir/fonfields.h"
#include "phoneedit/edit_internal.h"

namespace {

EditList& list = edit_state.list;

// ---- Type-ahead ----------------------------------------------------------------------

// The next entry in use whose name begins with the letters typed so far (any letter
// case); the first letter looks from the entry after the bar.
bool name_begins(int n) {
  const PhoneEntry* e = fon_entry(n);
  if (fon_entry_is_empty(e)) return false;
  return dos_strnicmp(e->name, list.typeahead, static_cast<size_t>(list.typeahead_len)) == 0;
}

// ---- Find ----------------------------------------------------------------------------

// Whether a field's value holds the text, letters compared as the sort compares names.
bool holds(const PhoneEntry* e, FonField f, const char* text, size_t len) {
  char value[FON_VALUE_SIZE];
  size_t n = fon_field_get(e, f, value);
  for (size_t i = 0; i < n; ++i) {
    if (value[i] == '\0') value[i] = ' ';
  }
  for (size_t i = 0; i + len <= n; ++i) {
    if (dos_strnicmp(value + i, text, len) == 0) return true;
  }
  return false;
}

bool entry_holds(int n, const char* text) {
  size_t len = std::strlen(text);
  const PhoneEntry* e = fon_entry(n);
  if (!fon_entry_is_empty(e) && holds(e, FON_FIELD_NAME, text, len)) return true;
  if (holds(e, FON_FIELD_PHONE, text, len) || holds(e, FON_FIELD_AUX_TEXT, text, len)) return true;
  const char* memo = fon_memo(n);
  for (size_t i = 0; i + len <= std::strlen(memo); ++i) {
    if (dos_strnicmp(memo + i, text, len) == 0) return true;
  }
  return false;
}

// The next entry after the bar's that holds the text, round past entry 100 to the
// bar's own; the bar moves there and the status line says where it was found.
void find_from_bar() {
  list.just_found = true;
  char message[96];
  for (int k = 1; k <= FON_RECORDS; ++k) {
    int i = (list.cur + k) % FON_RECORDS;
    if (!entry_holds(i + 1, list.find)) continue;
    if (k == FON_RECORDS) {
      std::snprintf(message, sizeof message, " Only entry %d holds \"%s\"", i + 1, list.find);
    } else if (list.cur + k >= FON_RECORDS) {
      std::snprintf(message, sizeof message, " \"%s\" in entry %d (on again from entry 1)",
                    list.find, i + 1);
    } else {
      std::snprintf(message, sizeof message, " \"%s\" in entry %d (F3 finds the next)", list.find,
                    i + 1);
    }
    list.cur = static_cast<int16_t>(i);
    edit_say(message);
    return;
  }
  std::snprintf(message, sizeof message, " No entry holds \"%s\"", list.find);
  edit_say(message);
  edit_bell();
}

// The bottom line asks; the text typed, or false after Esc or an empty line.
bool ask_line(const char* label, const char* start, int16_t most, char* out, size_t size) {
  MenuField field;
  menu_field_set(&field, start, most, static_cast<int16_t>(most + 1));
  int entered = menu_prompt(edit_state.windows.status, 0, label, &field, EDIT_BAR);
  edit_say(nullptr);
  if (entered != 1 || field.len == 0 || static_cast<size_t>(field.len) >= size) return false;
  std::memcpy(out, field.text, static_cast<size_t>(field.len) + 1);
  return true;
}

}  // namespace

bool edit_is_typed(int16_t key) {
  // A character of a name (a glyph below 32 too): a blank only after a first character.
  int c = menu_key_text(key);
  if (c < 0) return false;
  return c != ' ' || list.typeahead_len > 0;
}

void edit_type_ahead(int16_t key) {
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

void edit_find_ask() {
  char text[sizeof list.find];
  if (!ask_line(" Find: ", list.find, FON_VALUE_MAX, text, sizeof text)) return;
  std::snprintf(list.find, sizeof list.find, "%s", text);
  find_from_bar();
}

void edit_find_next() {
  if (list.find[0] == '\0') {
    edit_find_ask();
    return;
  }
  find_from_bar();
}

void edit_jump(int16_t digit) {
  char first[2] = {static_cast<char>(digit), '\0'};
  char text[8];
  list.typeahead_len = 0;
  if (!ask_line(" Go to entry: ", first, 3, text, sizeof text)) return;
  int n = std::strspn(text, "0123456789") == std::strlen(text) ? std::atoi(text) : 0;
  if (n < 1 || n > FON_RECORDS) {
    char message[64];
    std::snprintf(message, sizeof message, " No entry %s: the entries are 1 to %d", text,
                  FON_RECORDS);
    edit_say(message);
    edit_bell();
    return;
  }
  list.cur = static_cast<int16_t>(n - 1);
}

// Ordering and sorting the records of the phone directory.
#include "phonedir/fonsort.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "dos/dosstr.h"

namespace {

int sort_key = SORT_NAME;
int sort_direction = 1;  // +1 ascending, -1 descending

int sign(int v) { return (v > 0) - (v < 0); }

int count_char(const char* field, int width, char c) {
  int n = 0;
  for (int i = 0; i < width; i++) n += field[i] == c;
  return n;
}

// An entry with more than 25 '-' in its name is an empty entry.
int name_dashes(const PhoneEntry* e) { return count_char(e->name, 30, '-'); }

// Case-insensitive, always ascending; breaks every tie.
int name_order(const PhoneEntry* a, const PhoneEntry* b) {
  return sign(dos_strnicmp(a->name, b->name, 30));
}

// The record's bytes from column col on, for comparisons that span several fields.
const char* columns(const PhoneEntry* e, int col) {
  return reinterpret_cast<const char*>(e) + col;
}

int text_order(const char* a, const char* b, size_t n) { return sign(std::strncmp(a, b, n)); }

int compare_phone(const PhoneEntry* a, const PhoneEntry* b) {
  int pa = count_char(a->phone, 15, '.');
  int pb = count_char(b->phone, 15, '.');
  if (pa > 10 && pb > 10) return name_order(a, b);
  if (pa > 10 || pb > 10) return pa - pb;
  // Thirty columns from the number on: equal numbers are ordered by the line settings,
  // options and prefix that follow, and a full tie stays a tie.
  return sort_direction * text_order(columns(a, 60), columns(b, 60), 30);
}

int compare_baud(const PhoneEntry* a, const PhoneEntry* b) {
  int c = text_order(a->baud, b->baud, 6);
  return c == 0 ? name_order(a, b) : sort_direction * c;
}

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number in the five connection columns only, read as atoi would (white space
// skipped, an optional sign, digits) but never past the field and never wrapped.
int32_t connection_count(const PhoneEntry* e) {
  int i = 0;
  while (i < 5 && is_space(e->connections[i])) i++;
  bool negative = i < 5 && e->connections[i] == '-';
  if (i < 5 && (e->connections[i] == '-' || e->connections[i] == '+')) i++;
  int32_t n = 0;
  for (; i < 5 && e->connections[i] >= '0' && e->connections[i] <= '9'; i++)
    n = n * 10 + (e->connections[i] - '0');
  return negative ? -n : n;
}

int compare_connections(const PhoneEntry* a, const PhoneEntry* b) {
  int32_t ca = connection_count(a);
  int32_t cb = connection_count(b);
  return ca == cb ? name_order(a, b) : sort_direction * (ca < cb ? -1 : 1);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Two-digit years 80-99 are 1980-1999 and 00-79 are 2000-2079. Years that are not two
// digits keep their text order among themselves and come before every real year.
int compare_year(const char* a, const char* b) {
  bool da = is_digit(a[0]) && is_digit(a[1]);
  bool db = is_digit(b[0]) && is_digit(b[1]);
  if (da != db) return da ? 1 : -1;
  if (!da) return text_order(a, b, 2);
  auto year = [](const char* y) {
    int v = (y[0] - '0') * 10 + (y[1] - '0');
    return v < 80 ? 2000 + v : 1900 + v;
  };
  return sign(year(a) - year(b));
}

// last_call is two blanks then mm-dd-yy: month at 2, day at 5, year at 8.
int compare_last_call(const PhoneEntry* a, const PhoneEntry* b) {
  bool ea = a->last_call[2] == '.';
  bool eb = b->last_call[2] == '.';
  if (ea && eb) return name_order(a, b);
  if (ea) return 1;
  if (eb) return -1;
  int c = compare_year(a->last_call + 8, b->last_call + 8);
  if (c == 0) c = text_order(a->last_call + 2, b->last_call + 2, 2);
  if (c == 0) c = text_order(a->last_call + 5, b->last_call + 5, 2);
  return c == 0 ? name_order(a, b) : sort_direction * c;
}

int compare_by_key(const PhoneEntry* a, const PhoneEntry* b) {
  switch (sort_key) {
    case SORT_NAME: return sort_direction * name_order(a, b);
    case SORT_PHONE: return compare_phone(a, b);
    case SORT_BAUD: return compare_baud(a, b);
    case SORT_CONNECTIONS: return compare_connections(a, b);
    case SORT_LAST_CALL: return compare_last_call(a, b);
    default: return 0;
  }
}

}  // namespace

void fon_sort_order(int key, bool ascending) {
  sort_key = key;
  sort_direction = ascending ? 1 : -1;
}

int16_t fon_compare(const PhoneEntry* a, const PhoneEntry* b) {
  // Empty entries go last whatever the direction.
  int da = name_dashes(a);
  int db = name_dashes(b);
  if (da > 25 || db > 25) return static_cast<int16_t>(da - db);
  return static_cast<int16_t>(compare_by_key(a, b));
}

void fon_sort(int key, bool ascending, int* from) {
  fon_sort_order(key, ascending);
  int origin[FON_RECORDS];
  for (int i = 0; i < FON_RECORDS; i++) origin[i] = i + 1;
  for (int i = 0; i < FON_RECORDS - 1; i++) {
    int best = i;
    for (int j = i + 1; j < FON_RECORDS; j++)
      if (fon_compare(fon_entry(best + 1), fon_entry(j + 1)) > 0) best = j;
    if (best == i) continue;
    fon_swap_entries(i + 1, best + 1);
    std::swap(origin[i], origin[best]);
  }
  if (from != nullptr) std::copy(origin, origin + FON_RECORDS, from);
}

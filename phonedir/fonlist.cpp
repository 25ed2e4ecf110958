// The entries in use as an aligned table of their main fields.
#include "phonedir/fonlist.h"

#include <cstdio>
#include <cstring>

#include "phonedir/foncsv.h"
#include "phonedir/fonfields.h"
#include "phonedir/fonfile.h"

namespace {

// Turns the entries in use into text cells, sizes the columns to fit them, and writes a line of
// headings and then a line per entry. fon_list_put drives it: make_row fills the one shared table,
// measure sets the widths from it, and put_line needs those widths to align its cells. The
// enumerators index headings, alignments, cells and widths alike, so their order is also the order
// on screen.
enum Column { NUMBER, NAME, PHONE, LINE, PREFIX, PROTOCOL, PORT, CALLS, LAST_CALL, COLUMNS };

const char* const HEADINGS[COLUMNS] = {"#", "Name", "Phone", "Line", "Pfx",
                                       "Pro", "COM", "Calls", "Last call"};
const bool RIGHT[COLUMNS] = {true, false, false, false, false, false, false, true, false};
constexpr int MIN_NAME = 8;

// One cell: code page 437 text (one screen column per character).
struct Cell {
  // Twice a field's size, since the line column joins four fields in one cell.
  char text[2 * FON_VALUE_SIZE];
  size_t len;
};

size_t field(const PhoneEntry* e, FonField f, char* out) { return fon_field_get(e, f, out); }

// n counts from 1 and is shown as the entry's number: with entries 1 and 5 in use, rows 0 and 1
// are numbered 1 and 5.
void make_row(int n, Cell* row) {
  const PhoneEntry* e = fon_entry(n);
  row[NUMBER].len = static_cast<size_t>(std::snprintf(row[NUMBER].text, sizeof row[NUMBER].text, "%d", n));
  row[NAME].len = field(e, FON_FIELD_NAME, row[NAME].text);
  row[PHONE].len = field(e, FON_FIELD_PHONE, row[PHONE].text);
  char baud[FON_VALUE_SIZE], parity[FON_VALUE_SIZE], data[FON_VALUE_SIZE], stop[FON_VALUE_SIZE];
  field(e, FON_FIELD_BAUD, baud);
  field(e, FON_FIELD_PARITY, parity);
  field(e, FON_FIELD_DATA_BITS, data);
  field(e, FON_FIELD_STOP_BITS, stop);
  row[LINE].len = static_cast<size_t>(std::snprintf(row[LINE].text, sizeof row[LINE].text,
                                                    "%s %s%s%s", baud, parity, data, stop));
  row[PREFIX].len = field(e, FON_FIELD_PREFIX, row[PREFIX].text);
  row[PROTOCOL].len = field(e, FON_FIELD_PROTOCOL, row[PROTOCOL].text);
  row[PORT].len = field(e, FON_FIELD_PORT, row[PORT].text);
  row[CALLS].len = field(e, FON_FIELD_CONNECTIONS, row[CALLS].text);
  row[LAST_CALL].len = field(e, FON_FIELD_LAST_CALL, row[LAST_CALL].text);
}

struct Table {
  Cell rows[FON_RECORDS][COLUMNS];
  int count;
  size_t width[COLUMNS];
};

void measure(Table* t, int max_width) {
  size_t total = COLUMNS - 1;  // the blanks between columns
  for (int c = 0; c < COLUMNS; c++) {
    t->width[c] = std::strlen(HEADINGS[c]);
    for (int r = 0; r < t->count; r++)
      if (t->rows[r][c].len > t->width[c]) t->width[c] = t->rows[r][c].len;
    total += t->width[c];
  }
  if (total <= static_cast<size_t>(max_width)) return;
  size_t over = total - max_width;
  size_t name = t->width[NAME];
  // Only the name gives way. A name width of 24 with 10 over leaves 14; a width of 15 stops at
  // MIN_NAME, and one already under 8 stays as it is. Comparing before subtracting keeps the
  // unsigned name - over from wrapping.
  t->width[NAME] = name > over + MIN_NAME ? name - over : (name < MIN_NAME ? name : MIN_NAME);
}

constexpr size_t LINE_MAX = 1024;

// Appends one cell, aligned in its width; a text longer than that is cut, with a marker.
size_t add_cell(char* line, size_t at, const char* text, size_t len, size_t width, bool right) {
  bool cut = len > width;
  // The marker takes one column of the width: 12 characters in 8 columns show 7 and the marker.
  size_t shown = cut ? width - 1 : len;
  size_t pad = cut ? 0 : width - len;
  if (right) std::memset(line + at, ' ', pad), at += pad;
  // This advances by UTF-8 bytes, while the padding is counted in characters, because one screen
  // column may take several bytes.
  at += fon_utf8_of(text, shown, line + at);
  if (cut) std::memcpy(line + at, "\u2026", 3), at += 3;
  if (!right) std::memset(line + at, ' ', pad), at += pad;
  return at;
}

int put_line(FILE* out, const Table* t, const Cell* row) {
  char line[LINE_MAX];
  size_t at = 0;
  for (int c = 0; c < COLUMNS; c++) {
    if (c > 0) line[at++] = ' ';
    const char* text = row ? row[c].text : HEADINGS[c];
    size_t len = row ? row[c].len : std::strlen(HEADINGS[c]);
    at = add_cell(line, at, text, len, t->width[c], RIGHT[c]);
  }
  while (at > 0 && line[at - 1] == ' ') at--;
  line[at++] = '\n';
  return std::fwrite(line, 1, at, out) == at ? 0 : -1;
}

Table table;

}  // namespace

int fon_list_put(FILE* out, int width) {
  table.count = 0;
  for (int n = 1; n <= FON_RECORDS; n++)
    if (!fon_entry_is_empty(fon_entry(n))) make_row(n, table.rows[table.count++]);
  measure(&table, width);
  bool failed = put_line(out, &table, nullptr) != 0;
  for (int r = 0; r < table.count && !failed; r++) failed = put_line(out, &table, table.rows[r]) != 0;
  // Buffered output may fail only when it is flushed, so the flush is part of the result.
  return failed || std::fflush(out) != 0 || std::ferror(out) ? -1 : 0;
}

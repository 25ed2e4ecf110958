// CSV rows into the directory, every value checked before either file is written.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dos/dosfile.h"
#include "phonedir/foncsv.h"
#include "phonedir/fonfields.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonfile_internal.h"
#include "phonedir/fonsavepair.h"
#include "term/cp437.h"
#include "term/showntext.h"

namespace {

// A field is converted whole up to this many characters; a longer one is refused by
// its length alone.
constexpr size_t CONVERT_MAX = 1024;
constexpr int NO_COLUMN = -1;

// One data row, checked: the value of each column the header names.
struct Row {
  int line;
  int number;        // 1-100, or 0 when the row has none (until it is placed)
  int given_number;  // the number the row gave; 0 when it had none
  char value[FON_CSV_COLUMNS][FON_VALUE_SIZE];
  size_t len[FON_CSV_COLUMNS];
};

struct Import {
  FonImportReport* report;  // where a refusal is told
  bool header_done;
  int columns;                     // fields of the header
  int column_of[FON_CSV_COLUMNS];  // the column of each header field
  bool named[FON_CSV_COLUMNS];     // the columns the header names
  Row rows[FON_RECORDS];
  int count;
  int number_line[FON_RECORDS + 1];  // the line that names each entry; 0: none yet
  Row current;
};

Import im;

// The one refusal of a file: the line, the column, what is wrong.
__attribute__((format(printf, 3, 4))) int refuse(int line, int column, const char* format, ...) {
  FonImportReport* r = im.report;
  r->outcome = FON_IMPORT_REFUSED;
  r->line = line;
  r->column = column == NO_COLUMN ? nullptr : fon_csv_column_name(column);
  va_list args;
  va_start(args, format);
  std::vsnprintf(r->what, sizeof r->what, format, args);
  va_end(args);
  return 1;
}

int fail(int outcome, int err) {
  im.report->outcome = outcome;
  im.report->err = err;
  return 1;
}

constexpr size_t SHOWN_MAX = 60;  // bytes of a value that a message shows

// "value reason".
int refuse_value(int line, int column, const char* text, size_t len, const char* reason) {
  if (len == 0) return refuse(line, column, "\"\" %s", reason);
  char value[SHOWN_MAX * 4 + 16];
  term_shown_text(text, len, SHOWN_MAX, value, sizeof value);
  return refuse(line, column, "%s %s", value, reason);
}

int header_field(int line, int index, const char* text, size_t len) {
  int column = fon_csv_column_by_name(text, len);
  if (column < 0) {
    char name[SHOWN_MAX * 4 + 16];
    term_shown_text(text, len, SHOWN_MAX, name, sizeof name);
    return refuse(line, NO_COLUMN, "unknown column \"%s\"", name);
  }
  if (im.named[column]) return refuse(line, NO_COLUMN, "column %s named twice", fon_csv_column_name(column));
  im.named[column] = true;
  im.column_of[index] = column;
  im.columns = index + 1;
  return 0;
}

int width_of(int column) {
  return column == FON_CSV_NUMBER ? 3 : fon_field_width(static_cast<FonField>(column - 1));
}

// The field as code page 437 text in out (CONVERT_MAX + 1 bytes): its length, or -1
// after a refusal.
long to_cp437(int line, int column, const char* text, size_t len, char* out) {
  size_t chars = 0;
  for (size_t at = 0; at < len; chars++) {
    uint8_t code;
    size_t used;
    int r = term_cp437_from_utf8(text + at, len - at, &code, &used);
    if (r == TERM_UTF8_INVALID) return -refuse(line, column, "is not UTF-8 text");
    if (r == TERM_UTF8_NOT_CP437)
      return -refuse(line, column, "%.*s is not in code page 437", static_cast<int>(used), text + at);
    // A control character itself is refused; the glyph --export writes for one (U+2400
    // for NUL, U+25CB for a tab) is taken back as its code.
    if (used == 1 && (code < 0x20 || code == 0x7F)) {
      return -refuse_value(line, column, text, len, "holds a control character");
    }
    if (chars < CONVERT_MAX) out[chars] = static_cast<char>(code);
    at += used;
  }
  if (chars > CONVERT_MAX)
    return -refuse(line, column, "is %zu characters, more than %d", chars, width_of(column));
  out[chars] = '\0';
  return static_cast<long>(chars);
}

// The number column: empty, or an entry 1-100 that no row before named.
int take_number(int line, const char* text, size_t len) {
  if (len == 0) return 0;
  int n = 0;
  bool plain = len <= 3 && text[0] != '0';
  for (size_t i = 0; plain && i < len; i++) {
    plain = text[i] >= '0' && text[i] <= '9';
    n = n * 10 + (text[i] - '0');
  }
  if (!plain || n < 1 || n > FON_RECORDS)
    return refuse_value(line, FON_CSV_NUMBER, text, len, "is not an entry number (1 to 100)");
  if (im.number_line[n])
    return refuse(line, FON_CSV_NUMBER, "entry %d is given twice (also on line %d)", n,
                  im.number_line[n]);
  im.number_line[n] = line;
  im.current.number = n;
  im.current.given_number = n;
  return 0;
}

int data_field(int line, int index, const char* text, size_t len) {
  if (index >= im.columns)
    return refuse(line, NO_COLUMN, "more fields than the header's %d", im.columns);
  int column = im.column_of[index];
  static char value[CONVERT_MAX + 1];
  long n = to_cp437(line, column, text, len, value);
  if (n < 0) return 1;
  size_t chars = static_cast<size_t>(n);
  // The number as the file spells it, so that a refusal shows the user's text.
  if (column == FON_CSV_NUMBER) return take_number(line, text, len);
  FonFieldError err{};
  if (fon_field_check(static_cast<FonField>(column - 1), value, chars, &err, FON_TEXT_GLYPHS) != 0)
    return refuse_value(line, column, text, len, err.reason);
  std::memcpy(im.current.value[column], value, chars + 1);
  im.current.len[column] = chars;
  return 0;
}

int on_field(void*, int line, int index, const char* text, size_t len) {
  if (index == 0) {
    std::memset(&im.current, 0, sizeof im.current);
    im.current.line = line;
  }
  return im.header_done ? data_field(line, index, text, len) : header_field(line, index, text, len);
}

int on_row_end(void*, int line, int fields) {
  if (!im.header_done) {
    im.header_done = true;
    return im.named[1 + FON_FIELD_NAME] ? 0 : refuse(line, NO_COLUMN, "the header names no name column");
  }
  if (fields != im.columns)
    return refuse(line, NO_COLUMN, "%d %s where the header has %d", fields,
                  fields == 1 ? "field" : "fields", im.columns);
  if (im.count == FON_RECORDS)
    return refuse(line, NO_COLUMN, "more rows than the directory's %d entries", FON_RECORDS);
  im.rows[im.count++] = im.current;
  return 0;
}

// Reads and checks the whole CSV file; 0, or 1 after its refusal.
int read_rows(const char* csv_path) {
  DosFile* f = std::strcmp(csv_path, "-") == 0 ? dos_fdopen(0, "rb") : dos_fopen(csv_path, "rb");
  if (!f) return fail(FON_IMPORT_UNREADABLE, errno);
  FonCsvSink sink = {nullptr, on_field, on_row_end};
  int line = 0, index = 0;
  int result = fon_csv_read(f, &sink, &line, &index);
  int reason = errno;
  dos_fclose(f);
  int column = im.header_done && index < im.columns ? im.column_of[index] : NO_COLUMN;
  switch (result) {
    case FON_CSV_OK: break;
    case FON_CSV_STOPPED: return 1;
    case FON_CSV_STRAY_QUOTE:
      return refuse(line, column, "a quote inside a field that is not quoted whole, or after its closing quote");
    case FON_CSV_OPEN_QUOTE: return refuse(line, column, "a quote left open");
    case FON_CSV_READ_FAILED: return fail(FON_IMPORT_UNREADABLE, reason);
    case FON_CSV_TOO_LONG:
      return refuse(line, column, "a field of more than %zu bytes", FON_CSV_FIELD_BYTES_MAX);
    default: return refuse(line, column, "not enough memory for this field");
  }
  if (!im.header_done) return fail(FON_IMPORT_NO_HEADER, 0);
  return 0;
}

// Gives each row without a number the lowest-numbered entry that is empty and that no
// row names; 0, or 1 after a refusal.
int place_rows() {
  int next = 1;
  for (int r = 0; r < im.count; r++) {
    Row& row = im.rows[r];
    if (row.number) continue;
    while (next <= FON_RECORDS && (im.number_line[next] || !fon_entry_is_empty(fon_entry(next)))) next++;
    if (next > FON_RECORDS)
      return refuse(row.line, NO_COLUMN, "no empty entry is left for this row");
    row.number = next++;
  }
  return 0;
}

// A row that empties its entry (a name of more than 25 '-'), and a row without a number,
// which takes an empty entry, begin from an empty entry as a new directory holds it:
// what the row does not give is not left over from the board that was there.
bool starts_empty(const Row& row) {
  if (row.given_number == 0) return true;
  const int name = 1 + FON_FIELD_NAME;
  return std::count(row.value[name], row.value[name] + row.len[name], '-') > 25;
}

// The entry back to its creation values: its line settings, and the columns that
// belong to no field, kept; no memo.
void clear_entry(PhoneEntry* e, int n) {
  char blank1 = e->blank1, blank2 = e->blank2;
  fon_entry_clear(e);
  e->blank1 = blank1;
  e->blank2 = blank2;
  fon_memo_set(n, "", 0);
}

// The row's fields into its entry; every other byte of the entry stays as it is.
void apply_row(const Row& row) {
  PhoneEntry* e = fon_entry(row.number);
  if (starts_empty(row)) clear_entry(e, row.number);
  for (int c = 1; c < FON_CSV_COLUMNS; c++) {
    if (!im.named[c]) continue;
    auto f = static_cast<FonField>(c - 1);
    if (f == FON_FIELD_MEMO)
      fon_memo_set(row.number, row.value[c], row.len[c]);
    else
      fon_field_put(e, f, row.value[c], row.len[c], nullptr, FON_TEXT_GLYPHS);
  }
}

char old_directory[FON_FILE_SIZE];
char old_memos[FON_RECORDS][MEMO_MAX + 1];

bool memos_changed() {
  for (int n = 1; n <= FON_RECORDS; n++)
    if (std::strcmp(old_memos[n - 1], fon_memo(n)) != 0) return true;
  return false;
}

int save(const char* path) {
  bool directory = std::memcmp(old_directory, fon_buffer(), FON_FILE_SIZE) != 0;
  bool memos = memos_changed();
  int result = fon_save_pair(path, directory, memos, old_directory);
  if (result == FON_SAVE_DIRECTORY_FAILED) return fail(FON_IMPORT_DIRECTORY_FAILED, errno);
  if (result == FON_SAVE_MEMO_FAILED) return fail(FON_IMPORT_MEMO_FAILED, errno);
  if (result == FON_SAVE_SPLIT) return fail(FON_IMPORT_SPLIT, errno);
  im.report->rows = im.count;
  im.report->changed = directory || memos;
  return 0;
}

}  // namespace

int fon_csv_import(const char* csv_path, const char* path, FonImportReport* report) {
  *report = FonImportReport{};
  std::memset(&im, 0, sizeof im);
  im.report = report;
  if (read_rows(csv_path) != 0 || place_rows() != 0) return report->outcome;
  std::memcpy(old_directory, fon_buffer(), FON_FILE_SIZE);
  for (int n = 1; n <= FON_RECORDS; n++) std::memcpy(old_memos[n - 1], fon_memo(n), MEMO_MAX + 1);
  for (int r = 0; r < im.count; r++) apply_row(im.rows[r]);
  save(path);
  return report->outcome;
}

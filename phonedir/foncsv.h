#pragma once
// The phone directory as CSV (RFC 4180, UTF-8): the columns, and a reader that hands
// over each field with the line it is on.
#include <cstddef>
#include <cstdio>

#include "dos/dosfile.h"

// The columns, in the order fon_csv_export writes them: "number", then one per field of
// fonfields.h in the order of FonField (name, phone, ..., term_switches).
constexpr int FON_CSV_COLUMNS = 16;
constexpr int FON_CSV_NUMBER = 0;  // the column that is no field
// The column's name; the field of column c > 0 is c - 1.
const char* fon_csv_column_name(int column);
// The column of a name, in any letter case ("Name"); -1 when there is none.
int fon_csv_column_by_name(const char* name, size_t len);

// What the reader calls: each field as it ends (its bytes with the quotes taken off
// and doubled quotes made single; not terminated), then the end of each row. `line`
// is the line the row begins on, counting line ends (LF, CR LF or a CR alone) from 1;
// `index` counts the fields of the row from 0. A call that returns nonzero stops the reading.
struct FonCsvSink {
  void* ctx;
  int (*field)(void* ctx, int line, int index, const char* text, size_t len);
  int (*row_end)(void* ctx, int line, int fields);
};

// Results of fon_csv_read.
constexpr int FON_CSV_OK = 0;
constexpr int FON_CSV_STOPPED = 1;        // a call of the sink stopped it
constexpr int FON_CSV_STRAY_QUOTE = -1;   // a quote inside an unquoted field, or text after a closing one
constexpr int FON_CSV_OPEN_QUOTE = -2;    // the input ended inside a quoted field
constexpr int FON_CSV_READ_FAILED = -3;   // the input could not be read (errno)
constexpr int FON_CSV_TOO_LONG = -4;     // a field of more than FON_CSV_FIELD_BYTES_MAX bytes
constexpr int FON_CSV_NO_MEMORY = -5;

constexpr size_t FON_CSV_FIELD_BYTES_MAX = 65536;

// Reads CSV from f to its end: fields separated by commas, rows ended by CR LF, LF or
// CR, a field quoted whole with '"' when it holds any of these, blanks kept as they
// are; lines without a field are passed over. A UTF-8 byte order mark at the start is
// dropped. On an error *line and *index tell the row's first line and the field.
int fon_csv_read(DosFile* f, const FonCsvSink* sink, int* line, int* index);

// Code page 437 text as UTF-8 (term_cp437_text_utf8), terminated; out holds at
// least 3 * len + 1 bytes. The length written.
size_t fon_utf8_of(const char* text, size_t len, char* out);

// Writes one field to out, quoted when it holds a comma, a quote, a line end or a
// blank at either end, its quotes doubled. 0, or -1 on a write error.
int fon_csv_put_field(FILE* out, const char* text, size_t len);

// Writes the header row and the entries in use (all 100 with `all`) to out, one row
// each, their memos in the memo column. 0, or -1 when out could not be written (errno
// says why).
int fon_csv_export(FILE* out, bool all);

// What fon_csv_import made of a file.
enum FonImportOutcome {
  FON_IMPORT_OK,                // both files saved (or nothing changed)
  FON_IMPORT_REFUSED,           // a row or value refused: line, column, what
  FON_IMPORT_UNREADABLE,        // the CSV file could not be opened or read: err
  FON_IMPORT_NO_HEADER,         // the CSV file holds no row at all
  FON_IMPORT_DIRECTORY_FAILED,  // the directory could not be saved: err
  FON_IMPORT_MEMO_FAILED,       // the memo file could not be saved: err
  FON_IMPORT_SPLIT,             // the memo file could not be saved, nor the directory put
                                // back after it went in: err (fonsavepair.h)
};
struct FonImportReport {
  int outcome;         // a FonImportOutcome
  int line;            // FON_IMPORT_REFUSED: the line the fault is on
  const char* column;  // FON_IMPORT_REFUSED: the column's name, or null for the row
  char what[768];      // FON_IMPORT_REFUSED: what is wrong
  int err;             // the system's reason of a failure
  int rows;            // FON_IMPORT_OK: the rows imported
  bool changed;        // FON_IMPORT_OK: either file was written
};

// Reads the CSV file at csv_path ("-": standard input) into the loaded directory and
// its memos and saves both (fon_save_pair): a header row naming columns in any order
// (name needed), then rows; a row with a number replaces that entry, one without takes
// the first empty entry, and a column the header lacks keeps the entry's value. Every
// row is checked before anything is changed: on any fault neither file is written.
// Returns report->outcome.
int fon_csv_import(const char* csv_path, const char* path, FonImportReport* report);

// Reading CSV through the CSV parser library, with the line of every field.
#include <csv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "phonedir/foncsv.h"

namespace {

constexpr size_t CHUNK = 65536;

struct Reading {
  const FonCsvSink* sink;
  int line = 1;             // the line being fed
  int row_line = 1;         // the line the current row began on
  bool at_row_start = true;
  bool after_cr = false;    // the last piece fed ended in a CR
  int fields = 0;           // fields of the current row so far
  bool stopped = false;
};

void on_field(void* text, size_t len, void* data) {
  auto* r = static_cast<Reading*>(data);
  if (r->stopped) return;
  int index = r->fields++;
  if (r->sink->field(r->sink->ctx, r->row_line, index, static_cast<const char*>(text), len) != 0)
    r->stopped = true;
}

void on_row_end(int, void* data) {
  auto* r = static_cast<Reading*>(data);
  if (r->stopped) return;
  if (r->sink->row_end(r->sink->ctx, r->row_line, r->fields) != 0) r->stopped = true;
  r->fields = 0;
  r->at_row_start = true;
}

// A field grows in the parser's buffer; past this size it is refused, so that an input
// without an end to its field (a device, a binary file) cannot take all memory.
void* bounded_realloc(void* p, size_t size) {
  return size > FON_CSV_FIELD_BYTES_MAX ? nullptr : std::realloc(p, size);
}

// Blanks belong to the field: nothing is trimmed.
int no_space(unsigned char) { return 0; }

bool only_line_end(const char* s, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (s[i] != '\r' && s[i] != '\n') return false;
  return true;
}

// Feeds one piece that ends at a line end (or the chunk's end). -1 on a parse error.
int feed(csv_parser* p, Reading* r, const char* s, size_t n) {
  if (r->at_row_start && !only_line_end(s, n)) {
    r->row_line = r->line;
    r->at_row_start = false;
  }
  return csv_parse(p, s, n, on_field, on_row_end, r) == n ? 0 : -1;
}

// The length of the piece up to and with its first line end (a CR or an LF), or n.
size_t piece_length(const char* s, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (s[i] == '\n' || s[i] == '\r') return i + 1;
  return n;
}

// Feeds a chunk piece by piece, each up to and with its line end, counting lines: an
// LF, a CR LF and a CR alone each end one, so that a file saved with any of them has
// its faults named on the same lines.
int feed_chunk(csv_parser* p, Reading* r, const char* s, size_t n) {
  while (n > 0 && !r->stopped) {
    size_t piece = piece_length(s, n);
    char last = s[piece - 1];
    if (feed(p, r, s, piece) != 0) return -1;
    bool lf_of_cr_lf = piece == 1 && last == '\n' && r->after_cr;
    if ((last == '\n' || last == '\r') && !lf_of_cr_lf) r->line++;
    r->after_cr = last == '\r';
    s += piece;
    n -= piece;
  }
  return 0;
}

int parse_error(csv_parser* p) {
  return csv_error(p) == CSV_EPARSE ? FON_CSV_STRAY_QUOTE : FON_CSV_TOO_LONG;
}

int read_all(DosFile* f, csv_parser* p, Reading* r) {
  static char buf[CHUNK];
  bool first = true;
  for (;;) {
    size_t n = dos_fread(buf, 1, sizeof buf, f);
    if (n == 0) break;
    const char* s = buf;
    if (first && n >= 3 && std::memcmp(buf, "\xEF\xBB\xBF", 3) == 0) s += 3, n -= 3;
    first = false;
    if (feed_chunk(p, r, s, n) != 0) return parse_error(p);
    if (r->stopped) return FON_CSV_STOPPED;
  }
  if (dos_ferror(f)) return FON_CSV_READ_FAILED;
  if (csv_fini(p, on_field, on_row_end, r) != 0) return FON_CSV_OPEN_QUOTE;
  return r->stopped ? FON_CSV_STOPPED : FON_CSV_OK;
}

}  // namespace

int fon_csv_read(DosFile* f, const FonCsvSink* sink, int* line, int* index) {
  csv_parser p;
  if (csv_init(&p, CSV_STRICT | CSV_STRICT_FINI) != 0) return FON_CSV_NO_MEMORY;
  csv_set_space_func(&p, no_space);
  csv_set_realloc_func(&p, bounded_realloc);
  Reading r;
  r.sink = sink;
  int result = read_all(f, &p, &r);
  int reason = errno;
  csv_free(&p);
  *line = r.row_line;
  *index = r.fields;
  errno = reason;
  return result;
}

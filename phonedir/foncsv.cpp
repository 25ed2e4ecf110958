// The CSV columns of the phone directory, and writing a field.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "phonedir/foncsv.h"
#include "phonedir/fonfields.h"
#include "term/cp437.h"

// Names each CSV column, finds a column from a header name, turns code page 437 text into UTF-8
// and writes a field with quotes where it needs them. Column 0 is the entry number and column c is
// field c - 1, so this count must stay one above the number of fields.
static_assert(FON_CSV_COLUMNS == FON_FIELDS + 1);

const char* fon_csv_column_name(int column) {
  if (column == FON_CSV_NUMBER) return "number";
  return fon_field_name(static_cast<FonField>(column - 1));
}

int fon_csv_column_by_name(const char* name, size_t len) {
  for (int c = 0; c < FON_CSV_COLUMNS; c++) {
    const char* column = fon_csv_column_name(c);
    // The lengths are compared first because `name` need not be terminated, and so that "nam" does
    // not match "name".
    if (std::strlen(column) == len && strncasecmp(column, name, len) == 0) return c;
  }
  return -1;
}

size_t fon_utf8_of(const char* text, size_t len, char* out) {
  size_t n = 0;
  for (size_t i = 0; i < len; i++) {
    const char* u = term_cp437_text_utf8(static_cast<uint8_t>(text[i]));
    size_t ulen = std::strlen(u);
    std::memcpy(out + n, u, ulen);
    n += ulen;
  }
  out[n] = '\0';
  return n;
}

namespace {

bool needs_quotes(const char* text, size_t len) {
  // An empty value is written as nothing between its commas.
  if (len == 0) return false;
  if (text[0] == ' ' || text[len - 1] == ' ') return true;
  for (size_t i = 0; i < len; i++)
    if (text[i] == ',' || text[i] == '"' || text[i] == '\r' || text[i] == '\n') return true;
  return false;
}

}  // namespace

int fon_csv_put_field(FILE* out, const char* text, size_t len) {
  if (!needs_quotes(text, len)) return std::fwrite(text, 1, len, out) == len ? 0 : -1;
  if (std::fputc('"', out) == EOF) return -1;
  for (size_t i = 0; i < len; i++) {
    // A quote inside the field goes out twice: a"b becomes "a""b".
    if (text[i] == '"' && std::fputc('"', out) == EOF) return -1;
    if (std::fputc(text[i], out) == EOF) return -1;
  }
  return std::fputc('"', out) == EOF ? -1 : 0;
}

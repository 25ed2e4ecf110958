// The directory written out as CSV.
#include <cstdio>
#include <cstring>

#include "phonedir/foncsv.h"
#include "phonedir/fonfields.h"
#include "phonedir/fonfile.h"

namespace {

// Writes a header row and then one row per entry, each value passing from its columns or memo
// through UTF-8 into a CSV field. A failed write ends the export at once with -1. The size allows
// three UTF-8 bytes for each character, and the terminator.
constexpr size_t UTF8_MAX = 3 * FON_VALUE_MAX + 1;

int put_header(FILE* out) {
  for (int c = 0; c < FON_CSV_COLUMNS; c++) {
    if (c > 0 && std::fputc(',', out) == EOF) return -1;
    if (std::fputs(fon_csv_column_name(c), out) == EOF) return -1;
  }
  return std::fputs("\r\n", out) == EOF ? -1 : 0;
}

int put_value(FILE* out, const char* cp437, size_t len) {
  char utf8[UTF8_MAX];
  return fon_csv_put_field(out, utf8, fon_utf8_of(cp437, len, utf8));
}

int put_row(FILE* out, int n) {
  const PhoneEntry* e = fon_entry(n);
  if (std::fprintf(out, "%d", n) < 0) return -1;
  for (int f = 0; f < FON_FIELDS; f++) {
    char value[FON_VALUE_SIZE];
    // The memo is not part of the record, and fon_field_get would give "" for it.
    size_t len = f == FON_FIELD_MEMO ? std::strlen(fon_memo(n))
                                     : fon_field_get(e, static_cast<FonField>(f), value);
    const char* text = f == FON_FIELD_MEMO ? fon_memo(n) : value;
    if (std::fputc(',', out) == EOF || put_value(out, text, len) != 0) return -1;
  }
  return std::fputs("\r\n", out) == EOF ? -1 : 0;
}

}  // namespace

int fon_csv_export(FILE* out, bool all) {
  if (put_header(out) != 0) return -1;
  for (int n = 1; n <= FON_RECORDS; n++)
    if ((all || !fon_entry_is_empty(fon_entry(n))) && put_row(out, n) != 0) return -1;
  // Buffered output may fail only when it is flushed, so success is not known before this.
  return std::fflush(out) == 0 && !std::ferror(out) ? 0 : -1;
}

// The format check of a phone directory file.
#include "phonedir/foncheck.h"

#include <cstdio>
#include <cstring>

#include "phonedir/fonfile.h"

namespace {

// Judges in one pass whether a file holds CR LF records, the same records as LF lines, or neither.
// Each byte is tested against both layouts, and the offset and the previous byte live in FonCheck,
// so pieces may be split anywhere. fon_check_start comes first and fon_check_end gives the
// verdict.
constexpr int LF_LINE = FON_RECORD_SIZE - 1;        // 110 characters and LF
constexpr int64_t LF_FILE = FON_RECORDS * LF_LINE;  // 11100
constexpr char CTRL_Z = 0x1A;

bool is_trailer(char b) { return b == CTRL_Z || b == '\r' || b == '\n'; }

// One byte of the records' part (offset below FON_FILE_SIZE).
void check_record_byte(FonCheck* c, int64_t at, char b) {
  int64_t column = at % FON_RECORD_SIZE;
  bool ends = column == FON_RECORD_SIZE - 1;
  // A record is judged only at its last column, so an incomplete last one is not tested. Offset
  // 223 is column 111 of record 2.
  if (ends && c->bad_record == 0 && (c->previous != '\r' || b != '\n'))
    c->bad_record = static_cast<int32_t>(at / FON_RECORD_SIZE + 1);
}

// One byte as part of up to 100 lines of 110 characters ended by LF.
void check_lf_byte(FonCheck* c, int64_t at, char b) {
  if (at >= LF_FILE) {
    if (!is_trailer(b)) c->lf_lines = false;
    return;
  }
  bool ends = at % LF_LINE == LF_LINE - 1;
  if (ends && c->lf_bad_line == 0 && (b != '\n' || c->previous == '\r'))
    c->lf_bad_line = static_cast<int32_t>(at / LF_LINE + 1);
  if (!ends && b == '\n' && c->lf_bad_line == 0) c->lf_bad_line = static_cast<int32_t>(at / LF_LINE + 1);
}

// The whole records a file shorter than a directory holds, when nothing but Ctrl-Z
// and line ends follows the last of them; -1 when the last is cut short.
int32_t whole_records(const FonCheck* c, int64_t record_size) {
  int64_t records = c->size / record_size;
  return c->trailer_from <= records * record_size ? static_cast<int32_t>(records) : -1;
}

void refuse(FonCheck* c, const char* format, long long n) {
  c->format = FON_FORMAT_REFUSED;
  std::snprintf(c->message, sizeof c->message, format, n, FON_RECORDS);
}

// A file shorter than a directory: its whole records with CR LF, or its lines with LF
// alone; else the first record that is not whole, or the first without its CR LF.
void end_short(FonCheck* c) {
  int32_t crlf = whole_records(c, FON_RECORD_SIZE);
  if (crlf >= 0 && c->bad_record == 0) {
    c->records = crlf;
    return;
  }
  int32_t lf = whole_records(c, LF_LINE);
  if (lf > 0 && (c->lf_bad_line == 0 || c->lf_bad_line > lf)) {
    c->format = FON_FORMAT_LF;
    c->records = lf;
    return;
  }
  if (c->lf_bad_line == 0 && c->size / LF_LINE < FON_RECORDS) {
    refuse(c, "not a phone directory: record %lld is cut short", c->size / LF_LINE + 1);
  } else if (c->bad_record != 0) {
    refuse(c, "not a phone directory: record %lld does not end with CR LF", c->bad_record);
  } else {
    refuse(c, "not a phone directory: record %lld is cut short", c->size / FON_RECORD_SIZE + 1);
  }
}

}  // namespace

void fon_check_start(FonCheck* c) {
  *c = FonCheck{};
  c->format = FON_FORMAT_CRLF;
  c->records = FON_RECORDS;
  c->lf_lines = true;
}

void fon_check_bytes(FonCheck* c, const char* bytes, size_t n) {
  for (size_t i = 0; i < n; i++) {
    int64_t at = c->size + static_cast<int64_t>(i);
    char b = bytes[i];
    if (at < FON_FILE_SIZE) {
      check_record_byte(c, at, b);
    } else if (!is_trailer(b)) {
      c->tail_dirty = true;
    }
    if (c->lf_lines) check_lf_byte(c, at, b);
    if (!is_trailer(b)) c->trailer_from = at + 1;
    c->previous = b;
  }
  c->size += static_cast<int64_t>(n);
}

void fon_check_skip(FonCheck* c, int64_t n) { c->size += n; }

bool fon_check_refused(const FonCheck* c) { return c->tail_dirty && (!c->lf_lines || c->lf_bad_line != 0); }

void fon_check_end(FonCheck* c) {
  c->message[0] = '\0';
  c->format = FON_FORMAT_CRLF;
  c->records = FON_RECORDS;
  if (c->size < FON_FILE_SIZE && !c->tail_dirty) {
    end_short(c);
  } else if (c->bad_record == 0 && !c->tail_dirty) {
    c->format = FON_FORMAT_CRLF;
  } else if (c->lf_lines && c->lf_bad_line == 0) {
    c->format = FON_FORMAT_LF;
  } else if (c->tail_dirty) {
    refuse(c, "not a phone directory: %lld bytes, more than %d records", static_cast<long long>(c->size));
  } else {
    refuse(c, "not a phone directory: record %lld does not end with CR LF", c->bad_record);
  }
}

FonCheck fon_check(const char* bytes, size_t n) {
  FonCheck c;
  fon_check_start(&c);
  fon_check_bytes(&c, bytes, n);
  fon_check_end(&c);
  return c;
}

void fon_check_to_crlf(char* buf, int32_t records) {
  // Each record moves to a later offset than its line had: last one first.
  for (int r = records - 1; r >= 0; r--) {
    std::memmove(buf + r * FON_RECORD_SIZE, buf + r * LF_LINE, LF_LINE - 1);
    buf[r * FON_RECORD_SIZE + FON_RECORD_SIZE - 2] = '\r';
    buf[r * FON_RECORD_SIZE + FON_RECORD_SIZE - 1] = '\n';
  }
}

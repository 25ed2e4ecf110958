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

// One byte as part of 100 lines of 110 characters ended by LF.
void check_lf_byte(FonCheck* c, int64_t at, char b) {
  if (at >= LF_FILE) {
    if (!is_trailer(b)) c->lf_lines = false;
    return;
  }
  bool ends = at % LF_LINE == LF_LINE - 1;
  // Offsets 110, 221 and so on must hold an LF without a CR before it; an LF anywhere else rules
  // this layout out.
  if (ends ? b != '\n' || c->previous == '\r' : b == '\n') c->lf_lines = false;
}

}  // namespace

void fon_check_start(FonCheck* c) {
  *c = FonCheck{};
  c->format = FON_FORMAT_CRLF;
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
    // Set last, because both checks compare `b` with the byte before it.
    c->previous = b;
  }
  c->size += static_cast<int64_t>(n);
}

void fon_check_skip(FonCheck* c, int64_t n) { c->size += n; }

// A bad record alone does not decide it, since a file of LF lines has those too.
bool fon_check_refused(const FonCheck* c) { return c->tail_dirty && !c->lf_lines; }

void fon_check_end(FonCheck* c) {
  c->message[0] = '\0';
  // CR LF is tried first, so an empty file, which breaks neither layout, counts as CR LF.
  if (c->bad_record == 0 && !c->tail_dirty) {
    c->format = FON_FORMAT_CRLF;
  } else if (c->lf_lines && c->size >= LF_FILE) {
    c->format = FON_FORMAT_LF;
  } else {
    c->format = FON_FORMAT_REFUSED;
    if (c->tail_dirty) {
      std::snprintf(c->message, sizeof c->message, "not a phone directory: %lld bytes, more than %d records",
                    static_cast<long long>(c->size), FON_RECORDS);
    } else {
      std::snprintf(c->message, sizeof c->message, "not a phone directory: record %d does not end with CR LF",
                    static_cast<int>(c->bad_record));
    }
  }
}

FonCheck fon_check(const char* bytes, size_t n) {
  FonCheck c;
  fon_check_start(&c);
  fon_check_bytes(&c, bytes, n);
  fon_check_end(&c);
  return c;
}

void fon_check_to_crlf(char* buf) {
  // Each record moves to a later offset than its line had: last one first.
  for (int r = FON_RECORDS - 1; r >= 0; r--) {
    // Source and target overlap: record index 1 moves from offset 111 to 112, index 99 from 10989
    // to 11088.
    std::memmove(buf + r * FON_RECORD_SIZE, buf + r * LF_LINE, LF_LINE - 1);
    buf[r * FON_RECORD_SIZE + FON_RECORD_SIZE - 2] = '\r';
    buf[r * FON_RECORD_SIZE + FON_RECORD_SIZE - 1] = '\n';
  }
}

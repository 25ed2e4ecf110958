// Stamping the installation's line settings into every record of the directory.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/dosfile.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonfile_internal.h"

namespace {

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// What the settings put into columns 75-84 and 89-91. A setting that does not fit its
// columns (a speed of 1 000 000 bit/s or more, a count or number of more than one
// digit) has nothing to put there: its columns keep what they hold, so it never runs
// into a neighbouring field. 0 marks such a one-column setting.
struct Stamp {
  char baud[7];  // "%4d00": six columns
  bool baud_fits;
  char parity, data_bits, stop_bits;
  char prefix, protocol, port;
};

char digit_or_none(int16_t v) { return v >= 0 && v <= 9 ? static_cast<char>('0' + v) : 0; }

Stamp make_stamp(const FonLineSettings* s) {
  Stamp st{};
  st.baud_fits = s->baud_hundreds >= 0 && s->baud_hundreds <= 9999;
  if (st.baud_fits) std::snprintf(st.baud, sizeof st.baud, "%4d00", s->baud_hundreds);
  st.parity = static_cast<char>(upper(s->parity));
  st.data_bits = digit_or_none(s->data_bits);
  st.stop_bits = digit_or_none(s->stop_bits);
  st.prefix = digit_or_none(s->prefix);
  st.protocol = static_cast<char>(upper(s->protocol));
  st.port = digit_or_none(s->port);
  return st;
}

void put(char* column, char c) {
  if (c) *column = c;
}

// Only the fields asked for: every other column keeps what the entry holds.
void apply_stamp(PhoneEntry* e, const Stamp* st, unsigned fields) {
  if ((fields & FON_STAMP_BAUD) && st->baud_fits) std::memcpy(e->baud, st->baud, 6);
  if (fields & FON_STAMP_PARITY) e->parity = st->parity;
  if (fields & FON_STAMP_DATA_BITS) put(&e->data_bits, st->data_bits);
  if (fields & FON_STAMP_STOP_BITS) put(&e->stop_bits, st->stop_bits);
  if (fields & FON_STAMP_PREFIX) put(&e->prefix_digit, st->prefix);
  if (fields & FON_STAMP_PROTOCOL) e->protocol_code = st->protocol;
  if (fields & FON_STAMP_PORT) put(&e->port_digit, st->port);
}

// The directory as it was read before the stamp (blanks when there was none).
char old_bytes[FON_FILE_SIZE];

int changed_entries() {
  int n = 0;
  for (int i = 0; i < FON_RECORDS; i++) {
    size_t at = static_cast<size_t>(i) * FON_RECORD_SIZE;
    n += std::memcmp(old_bytes + at, fon_buffer() + at, FON_RECORD_SIZE) != 0;
  }
  return n;
}

// Reads the directory into the blank-filled buffer. 1 when it was read, 0 when there is
// none, -1 when it exists but cannot be read: that one must not be replaced by a new one.
int read_existing(const char* path, FonCheck* check) {
  fon_check_start(check);
  std::memset(fon_buffer(), ' ', FON_FILE_SIZE);
  if (fon_not_regular(path)) return -1;
  DosFile* f = dos_fopen(path, "rb");
  if (!f) return errno == ENOENT ? 0 : -1;
  return fon_read_checked(f, check) == 0 ? 1 : -1;
}

}  // namespace

int fon_install_check(const char* path, FonCheck* check) {
  int existing = read_existing(path, check);
  if (existing < 0) return -1;
  return check->format == FON_FORMAT_REFUSED ? FON_INSTALL_REFUSED : 0;
}

int fon_install_stamp(const char* path, const FonLineSettings* s, unsigned fields,
                      FonCheck* check, FonStampResult* result) {
  FonCheck own;
  if (check == nullptr) check = &own;
  *result = FonStampResult{};
  int existing = read_existing(path, check);
  if (existing < 0) return -1;
  if (check->format == FON_FORMAT_REFUSED) return FON_INSTALL_REFUSED;
  std::memcpy(old_bytes, fon_buffer(), FON_FILE_SIZE);
  // A new directory gets every line setting; an existing one only those asked for.
  if (!existing) fields = FON_STAMP_ALL;
  Stamp st = make_stamp(s);
  for (int n = 1; n <= FON_RECORDS; n++) {
    if (!existing) fon_entry_clear(fon_entry(n));
    apply_stamp(fon_entry(n), &st, fields);
  }
  result->created = !existing;
  result->entries_changed = existing ? changed_entries() : FON_RECORDS;
  return 0;
}

const char* fon_install_old() { return old_bytes; }

int fon_install_write(const char* path) { return fon_write_whole(path); }

int fon_install(const char* path, const FonLineSettings* s, FonCheck* check) {
  FonStampResult result;
  int status = fon_install_stamp(path, s, FON_STAMP_ALL, check, &result);
  return status != 0 ? status : fon_install_write(path);
}

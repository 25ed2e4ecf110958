// The record buffer, and reading and writing the phone directory whole.
#include "phonedir/fonfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/dosfail.h"
#include "dos/dosfile.h"
#include "dos/dossave.h"
#include "phonedir/fonfile_internal.h"

namespace {

PhoneEntry records[FON_RECORDS];
FonFormat load_format = FON_FORMAT_CRLF;  // of the last fon_load

}  // namespace

PhoneEntry* fon_entry(int n) {
  if (n < 1 || n > FON_RECORDS) return nullptr;
  return &records[n - 1];
}

char* fon_buffer() { return reinterpret_cast<char*>(records); }

void fon_alloc() { std::memset(records, 0, sizeof records); }

void fon_free() {
  std::memset(records, 0, sizeof records);
  fon_memo_init();
}

namespace {

// Feeds the bytes after the records to the check, a piece at a time, until the end of
// the file or a refusal that no later byte can change (its size then comes from the
// file's size, when it has one).
void check_tail(DosFile* f, FonCheck* check) {
  char piece[4096];
  for (;;) {
    if (fon_check_refused(check)) {
      int64_t size = dos_fsize(f);
      if (size >= check->size) {
        fon_check_skip(check, size - check->size);
        return;
      }
    }
    size_t got = dos_fread(piece, 1, sizeof piece, f);
    if (got == 0) return;
    fon_check_bytes(check, piece, got);
  }
}

// The line settings (columns 75-83 and 89-91) of an entry that a directory of fewer
// records lacks: those of its last record, as qvinstall stamps every record alike, or
// for a file without any those a configuration without line settings gives.
void take_line_settings(PhoneEntry* e, const PhoneEntry* model) {
  if (model) {
    std::memcpy(e->baud, model->baud, 9);
    e->prefix_digit = model->prefix_digit;
    e->protocol_code = model->protocol_code;
    e->port_digit = model->port_digit;
  } else {
    std::memcpy(e->baud, "  1200N81", 9);
    e->prefix_digit = '1';
    e->protocol_code = 'S';
    e->port_digit = '1';
  }
}

// The records past the last one of a short file become empty entries, as a new
// directory holds them.
void fill_missing(int32_t records) {
  const PhoneEntry* model = records > 0 ? fon_entry(records) : nullptr;
  for (int n = records + 1; n <= FON_RECORDS; n++) {
    PhoneEntry* e = fon_entry(n);
    std::memset(e, ' ', sizeof *e);
    take_line_settings(e, model);
    fon_entry_clear(e);
  }
}

}  // namespace

int fon_read_checked(DosFile* f, FonCheck* check) {
  fon_check_start(check);
  size_t got = dos_fread(fon_buffer(), 1, FON_FILE_SIZE, f);
  fon_check_bytes(check, fon_buffer(), got);
  if (got == FON_FILE_SIZE) check_tail(f, check);
  int failed = dos_ferror(f);
  int saved = errno;
  dos_fclose(f);
  errno = saved;
  if (failed) return -1;
  fon_check_end(check);
  if (check->format == FON_FORMAT_LF) fon_check_to_crlf(fon_buffer(), check->records);
  if (check->format != FON_FORMAT_REFUSED && check->records < FON_RECORDS) fill_missing(check->records);
  return 0;
}

bool fon_not_regular(const char* path) {
  if (dos_save_target_check(path) == 0 || errno != DOS_ENOTREG) return false;
  return true;
}

int fon_load(const char* path, FonCheck* check) {
  FonCheck own;
  if (!check) check = &own;
  if (fon_not_regular(path)) return -1;
  DosFile* f = dos_fopen(path, "rb");
  // A read error would leave zeros where the records were, and a later save would write
  // them over the file: it counts as a directory that cannot be opened.
  if (!f || fon_read_checked(f, check) != 0) return -1;
  load_format = check->format;
  return check->format == FON_FORMAT_REFUSED ? FON_LOAD_REFUSED : 0;
}

FonFormat fon_load_format() { return load_format; }

int fon_write_whole(const char* path) {
  DosSave save;
  if (dos_save_begin(&save, path, "wb") != 0) return -1;
  if (dos_fwrite(fon_buffer(), 1, FON_FILE_SIZE, save.file) != FON_FILE_SIZE) {
    dos_save_abort(&save);
    return -1;
  }
  return dos_save_commit(&save);
}

int fon_save(const char* path) { return fon_write_whole(path); }

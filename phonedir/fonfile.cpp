// The record buffer, and reading and writing the phone directory whole.
#include "phonedir/fonfile.h"

#include <cstdio>
#include <cstring>

#include "dos/dosargs.h"
#include "dos/dosfile.h"
#include "dos/dossave.h"
#include "phonedir/fonfile_internal.h"

namespace {

PhoneEntry records[FON_RECORDS];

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

int fon_read_whole(DosFile* f) {
  dos_fread(fon_buffer(), 1, FON_FILE_SIZE, f);
  int failed = dos_ferror(f);
  dos_fclose(f);
  return failed ? -1 : 0;
}

int fon_load(const char* path) {
  DosFile* f = dos_fopen(path, "rb");
  // A read error would leave zeros where the records were, and a later save would write
  // them over the file: it counts as a directory that cannot be opened.
  if (!f || fon_read_whole(f) != 0) {
    dos_error(stdout, stderr, "Cannot open phone directory: %s", path);
    return -1;
  }
  return 0;
}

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

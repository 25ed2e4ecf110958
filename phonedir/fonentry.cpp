// Whole entries: an entry cleared back to an empty one, two entries exchanged with
// their memos, and the directory's bytes on disk read for a comparison.
#include <cstring>

#include "dos/dosfile.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonmemo_keep.h"

// Resets an entry to the empty form, exchanges two entries, and reads a directory file's raw
// bytes. Clearing writes 29 dashes into the name, which fon_entry_is_empty recognises, and leaves
// the bytes it does not set as they were.
void fon_entry_clear(PhoneEntry* e) {
  std::memset(e->name, '-', 29);
  e->name[29] = ' ';
  std::memset(e->aux_text, ' ', sizeof e->aux_text);
  std::memcpy(e->phone, ". ... ... .... ", 15);
  e->blank1 = ' ';
  std::memcpy(e->term_options, "ANNM", 4);
  std::memcpy(e->term_switches, "YY", 2);
  e->blank2 = ' ';
  std::memcpy(e->connections, "    0", 5);
  std::memcpy(e->last_call, "  ..-..-..", 10);
  std::memcpy(e->line_end, "\r\n", 2);
}

void fon_swap_entries(int a, int b) {
  PhoneEntry* ea = fon_entry(a);
  PhoneEntry* eb = fon_entry(b);
  // A number without an entry, or the same number twice, changes nothing.
  if (ea == nullptr || eb == nullptr || a == b) return;
  PhoneEntry temp;
  std::memcpy(&temp, ea, sizeof temp);
  std::memcpy(ea, eb, sizeof temp);
  std::memcpy(eb, &temp, sizeof temp);
  char memo[MEMO_MAX + 1];
  std::memcpy(memo, fon_memo(a), sizeof memo);
  std::memcpy(fon_memo(a), fon_memo(b), sizeof memo);
  std::memcpy(fon_memo(b), memo, sizeof memo);
  // The state kept for the two memos has to change places along with their text.
  fon_memo_keep_swap(a, b);
}

int fon_peek(const char* path, char* out, int64_t* size) {
  std::memset(out, 0, FON_FILE_SIZE);
  DosFile* f = dos_fopen(path, "rb");
  if (f == nullptr) return -1;
  size_t got = dos_fread(out, 1, FON_FILE_SIZE, f);
  // One byte more is tried, so a size of FON_FILE_SIZE + 1 means "longer than a directory", not
  // the real length.
  if (got == FON_FILE_SIZE && dos_getc(f) != DOS_EOF) ++got;
  if (size != nullptr) *size = static_cast<int64_t>(got);
  int failed = dos_ferror(f);
  dos_fclose(f);
  return failed ? -1 : 0;
}

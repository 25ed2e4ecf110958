// The memo file: one short text per entry, kept beside the phone directory.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/dosfile.h"
#include "dos/dospath.h"
#include "dos/dossave.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonfile_internal.h"

namespace {

char memos[FON_RECORDS][MEMO_MAX + 1];

constexpr int LINE_MAX = 79;  // characters of a line that are looked at

// The path with the extension of its last component replaced by ".mem", for paths too
// long for the DOS limits (the split would cut them and point elsewhere).
int replace_extension(const char* path, char* out, size_t out_size) {
  size_t len = std::strlen(path);
  size_t base = len;
  while (base > 0 && path[base - 1] != '/' && path[base - 1] != '\\') base--;
  const char* dot = std::strrchr(path + base, '.');
  size_t keep = dot ? static_cast<size_t>(dot - path) : len;
  if (keep + 5 > out_size) return -1;
  std::memcpy(out, path, keep);
  std::memcpy(out + keep, ".mem", 5);
  return 0;
}

// The entry number at the start of a line: blanks, an optional '+', decimal digits.
// 0 when there is none; numbers too long for an entry are 0 as well.
int memo_number(const char* s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) s++;
  if (*s == '+') s++;
  int n = 0;
  for (; *s >= '0' && *s <= '9'; s++) {
    n = n * 10 + (*s - '0');
    if (n > FON_RECORDS) return 0;
  }
  return n;
}

// Reads one line, up to and without its line feed, keeping its first LINE_MAX
// characters: the rest of a longer line is dropped, not read as a line of its own.
// False at end of file with nothing read.
bool read_line(DosFile* f, char* line) {
  int len = 0;
  int c = dos_getc(f);
  if (c == DOS_EOF) return false;
  for (; c != DOS_EOF && c != '\n'; c = dos_getc(f))
    if (len < LINE_MAX) line[len++] = static_cast<char>(c);
  line[len] = '\0';
  return true;
}

// "<number>:<text>": leading colons skipped, the text runs to the carriage return or
// the end of the line. Lines without a colon after the number or with a number outside
// 1-100 are not memo lines and are passed over.
void take_memo_line(const char* line) {
  while (*line == ':') line++;
  const char* colon = std::strchr(line, ':');
  if (!colon) return;
  int n = memo_number(line);
  if (n < 1) return;
  const char* text = colon + 1;
  fon_memo_set(n, text, std::strcspn(text, "\r"));
}

}  // namespace

char* fon_memo(int n) {
  if (n < 1 || n > FON_RECORDS) return nullptr;
  return memos[n - 1];
}

void fon_memo_set(int n, const char* text, size_t len) {
  char* memo = fon_memo(n);
  if (!memo) return;
  if (len > MEMO_MAX) len = MEMO_MAX;
  std::memcpy(memo, text, len);
  memo[len] = '\0';
}

void fon_memo_init() { std::memset(memos, 0, sizeof memos); }

int fon_memo_path(const char* path, char* out, size_t out_size) {
  char drive[DOS_MAXDRIVE], dir[DOS_MAXDIR], name[DOS_MAXFILE], ext[DOS_MAXEXT];
  int flags = dos_path_split(path, drive, dir, name, ext);
  size_t merged_len = std::strlen(drive) + std::strlen(dir) + std::strlen(name) + 4;
  // A path beyond the DOS limits would come back cut, naming another file.
  if ((flags & DOS_PATH_CUT) || merged_len > DOS_MAXPATH - 1)
    return replace_extension(path, out, out_size);
  if (merged_len + 1 > out_size) return -1;
  dos_path_merge(out, drive, dir, name, ".mem");
  return 0;
}

int fon_memo_load(const char* path) {
  char memo_path[FON_MEMO_PATH_MAX];
  if (fon_memo_path(path, memo_path, sizeof memo_path) != 0) return 0;
  DosFile* f = dos_fopen(memo_path, "rb");
  if (!f) return errno == ENOENT ? 0 : -1;
  char line[LINE_MAX + 1];
  while (read_line(f, line)) take_memo_line(line);
  bool failed = dos_ferror(f) != 0;
  dos_fclose(f);
  if (failed) fon_memo_init();
  return failed ? -1 : 0;
}

int fon_memo_save(const char* path) {
  bool any = false;
  for (int n = 1; n <= FON_RECORDS; n++) any = any || fon_memo(n)[0] != '\0';
  if (!any) return 0;
  char memo_path[FON_MEMO_PATH_MAX];
  DosSave save;
  if (fon_memo_path(path, memo_path, sizeof memo_path) != 0) return -1;
  if (dos_save_begin(&save, memo_path, "wb") != 0) return -1;
  if (fon_memo_write(save.file) != 0) {
    dos_save_abort(&save);
    return -1;
  }
  return dos_save_commit(&save);
}

int fon_memo_write(DosFile* f) {
  for (int n = 1; n <= FON_RECORDS; n++)
    if (fon_memo(n)[0] != '\0' && dos_fprintf(f, "%d:%s\r\n", n, fon_memo(n)) < 0) return -1;
  return 0;
}

// The memo file: one short text per entry, kept beside the phone directory.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/dosfile.h"
#include "dos/dossave.h"
#include "dos/dostext.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonfile_internal.h"
#include "phonedir/fonmemo_keep.h"
#include "phonedir/fonmemo_line.h"

static_assert(FON_MEMO_BYTES_MAX >= 3 + FON_MEMO_KEEP_BYTES + FON_RECORDS * (3 + 1 + MEMO_MAX + 2 + 2) + 2);

namespace {

char memos[FON_RECORDS][MEMO_MAX + 1];
bool memo_bom = false;  // the memo file began with a UTF-8 byte-order mark: kept on saving

constexpr int LINE_MAX = 79;  // characters of a line that are looked at

// One line of the file: its bytes as stored, through its line feed, and its first
// LINE_MAX characters without the line feed, as the memo reader looks at them (the rest
// of a longer line is no line of its own).
struct RawLine {
  char bytes[FON_MEMO_KEEP_BYTES];
  size_t n;
  char line[LINE_MAX + 1];
};

// False at end of file with nothing read, or for a line too long to keep (*too_long).
bool read_line(DosFile* f, RawLine* r, bool* too_long) {
  r->n = 0;
  int len = 0;
  int c = dos_getc(f);
  if (c == DOS_EOF) return false;
  for (; c != DOS_EOF; c = dos_getc(f)) {
    if (r->n == sizeof r->bytes) {
      *too_long = true;
      return false;
    }
    r->bytes[r->n++] = static_cast<char>(c);
    if (c == '\n') break;
    if (len < LINE_MAX) r->line[len++] = static_cast<char>(c);
  }
  r->line[len] = '\0';
  return true;
}

// Takes one line of the memo file, keeps its bytes, and tells what of it a save would
// not show. memo_line[n - 1] is the line whose memo entry n holds (0: none). False
// when the lines kept are full.
bool take_memo_line(const RawLine* r, int line_no, int* memo_line) {
  const char* line = r->line;
  FonMemoLine l = fon_memo_parse(line);
  int entry = l.kind == FON_MEMO_LINE_MEMO ? l.number : 0;
  size_t text_at = entry ? static_cast<size_t>(l.text - line) : 0;
  if (!fon_memo_keep_line(r->bytes, r->n, entry, text_at)) return false;
  int earlier = 0;
  if (l.kind == FON_MEMO_LINE_MEMO) {
    const char* old = fon_memo(l.number);
    // An earlier memo is lost only when it held something this one does not.
    size_t kept = l.len < MEMO_MAX ? l.len : MEMO_MAX;
    if (old[0] != '\0' && (std::strlen(old) != kept || std::memcmp(old, l.text, kept) != 0))
      earlier = memo_line[l.number - 1];
    fon_memo_set(l.number, l.text, l.len);
    memo_line[l.number - 1] = line_no;
  }
  fon_memo_note(line_no, &l, earlier);
  return true;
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

bool fon_memo_bom() { return memo_bom; }

void fon_memo_set_bom(bool bom) { memo_bom = bom; }

void fon_memo_init() {
  std::memset(memos, 0, sizeof memos);
  memo_bom = false;
  fon_memo_keep_reset();
}

int fon_memo_load(const char* path) {
  fon_memo_notes_forget();
  char memo_path[FON_MEMO_PATH_MAX];
  if (fon_memo_path(path, memo_path, sizeof memo_path) != 0) return 0;
  if (fon_not_regular(memo_path)) return -1;
  DosFile* f = dos_fopen(memo_path, "rb");
  if (!f) return errno == ENOENT ? 0 : -1;
  DosTextKind kind = dos_text_begin(f);
  if (kind == DOS_TEXT_UTF16) {
    dos_fclose(f);
    return FON_MEMO_UTF16;
  }
  bool cr_lines = dos_text_cr_lines(f);
  memo_bom = kind == DOS_TEXT_UTF8_BOM;
  int memo_line[FON_RECORDS] = {};
  static RawLine raw;
  bool full = false;
  for (int line_no = 1; !full && read_line(f, &raw, &full); line_no++) full = !take_memo_line(&raw, line_no, memo_line);
  fon_memo_keep_done();
  // A file too large to keep whole is refused as one that cannot be read to its end.
  bool failed = dos_ferror(f) != 0 || full;
  int saved = full ? EFBIG : errno;
  dos_fclose(f);
  if (failed) {
    // A file that fails part way is refused whole, and notes on it would mislead.
    fon_memo_init();
    fon_memo_notes_forget();
  }
  errno = saved;
  if (failed) return -1;
  return cr_lines ? FON_MEMO_CR_LINES : 0;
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

size_t fon_memo_bytes(char* out) {
  size_t n = 0;
  if (memo_bom) {
    std::memcpy(out, DOS_UTF8_BOM, DOS_UTF8_BOM_SIZE);
    n = DOS_UTF8_BOM_SIZE;
  }
  n += fon_memo_keep_bytes(out + n, FON_MEMO_BYTES_MAX - n);
  out[n] = '\0';
  return n;
}

int fon_memo_write(DosFile* f) {
  static char bytes[FON_MEMO_BYTES_MAX + 1];
  size_t n = fon_memo_bytes(bytes);
  return dos_fwrite(bytes, 1, n, f) == n ? 0 : -1;
}

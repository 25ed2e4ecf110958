// Copies of the directory and its memos.
#include "phonedir/fonstate.h"

#include <cstring>

#include "phonedir/fonfile_internal.h"
#include "phonedir/fonmemo_keep.h"

// Copies the record buffer, the memos, the byte-order mark and the memo line numbers out of the
// directory module and back. Take and put cover the same four parts, so a put replaces whatever
// changed in them since the take.
void fon_state_take(FonState* s) {
  std::memcpy(s->records, fon_buffer(), FON_FILE_SIZE);
  for (int n = 1; n <= FON_RECORDS; ++n) std::memcpy(s->memos[n - 1], fon_memo(n), MEMO_MAX + 1);
  s->memo_bom = fon_memo_bom();
  fon_memo_keep_take(s->memo_lines);
}

void fon_state_put(const FonState* s) {
  std::memcpy(fon_buffer(), s->records, FON_FILE_SIZE);
  for (int n = 1; n <= FON_RECORDS; ++n) std::memcpy(fon_memo(n), s->memos[n - 1], MEMO_MAX + 1);
  fon_memo_set_bom(s->memo_bom);
  fon_memo_keep_put(s->memo_lines);
}

bool fon_state_same(const FonState* s) {
  if (std::memcmp(s->records, fon_buffer(), FON_FILE_SIZE) != 0) return false;
  for (int n = 1; n <= FON_RECORDS; ++n) {
    // Compared as strings, so bytes left after a memo's terminator do not count as a change.
    if (std::strcmp(s->memos[n - 1], fon_memo(n)) != 0) return false;
  }
  return true;
}

bool fon_state_has_memos(const FonState* s) {
  for (const auto& memo : s->memos) {
    if (memo[0] != '\0') return true;
  }
  return false;
}

// What was last loaded or saved, and saving: the check of the file on disk, both files
// saved together, the outcome on the status line.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/dossave.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonsavepair.h"
#include "phoneedit/edit_internal.h"

namespace {

char saved_records[FON_FILE_SIZE];
char saved_memos[FON_RECORDS][MEMO_MAX + 1];

const char* records() { return reinterpret_cast<const char*>(fon_entry(1)); }

bool memos_saved() {
  for (const auto& memo : saved_memos) {
    if (memo[0] != '\0') return true;
  }
  return false;
}

const MenuItem YES_NO[] = {{'Y', "Yes", 1}, {'N', "No", 2}, {0, nullptr, 0}};

// A file's bytes on disk as far as the directory's size (a memo file is far smaller),
// and whether it was there.
struct OnDisk {
  bool there;
  char bytes[FON_FILE_SIZE];
};

// The two files as they were last read or written, and as they are before a save.
OnDisk known_directory, known_memos, directory_now, memos_now;

void peek(OnDisk* directory, OnDisk* memos) {
  directory->there = fon_peek(edit_state.path, directory->bytes) == 0;
  char memo_path[FON_MEMO_PATH_MAX];
  memos->there = fon_memo_path(edit_state.path, memo_path, sizeof memo_path) == 0 &&
                 fon_peek(memo_path, memos->bytes) == 0;
  if (!memos->there) std::memset(memos->bytes, 0, FON_FILE_SIZE);
}

bool same(const OnDisk& a, const OnDisk& b) {
  return a.there == b.there && std::memcmp(a.bytes, b.bytes, FON_FILE_SIZE) == 0;
}

// Both files on disk as they were last read or written; else the user says whether to
// write over what another program made of them.
bool may_write() {
  peek(&directory_now, &memos_now);
  if (same(directory_now, known_directory) && same(memos_now, known_memos)) return true;
  edit_say(" The files changed on disk since they were read: Y writes over them, N keeps them");
  int16_t answer = edit_ask(edit_state.menus.yes, YES_NO, " Changed on disk: overwrite? ");
  if (answer == 1) return true;
  edit_say(" Not saved: the files on disk stay as the other program left them");
  return false;
}

// What the directory is put back to should its memo file fail to go in after it.
const char* directory_before_save() {
  return directory_now.there ? directory_now.bytes : saved_records;
}

bool any_memo() {
  for (int n = 1; n <= FON_RECORDS; ++n) {
    if (fon_memo(n)[0] != '\0') return true;
  }
  return false;
}

}  // namespace

void edit_snapshot() {
  peek(&known_directory, &known_memos);
  std::memcpy(saved_records, records(), FON_FILE_SIZE);
  for (int n = 1; n <= FON_RECORDS; ++n) std::memcpy(saved_memos[n - 1], fon_memo(n), MEMO_MAX + 1);
}

bool edit_changed() {
  if (std::memcmp(saved_records, records(), FON_FILE_SIZE) != 0) return true;
  for (int n = 1; n <= FON_RECORDS; ++n) {
    if (std::strcmp(saved_memos[n - 1], fon_memo(n)) != 0) return true;
  }
  return false;
}

int edit_save() {
  if (!may_write()) return -1;
  constexpr size_t REASON_SIZE = DOS_SAVE_PATH_MAX + 128;
  char message[FON_MEMO_PATH_MAX + REASON_SIZE + 64];
  // The memo file is written when there are memos, or when it held some that are gone
  // now (then empty, so that they stay gone); else it is left alone.
  int result =
      fon_save_pair(edit_state.path, true, any_memo() || memos_saved(), directory_before_save());
  if (result != FON_SAVE_OK) {
    char reason[REASON_SIZE];
    dos_save_reason(errno, reason, sizeof reason);
    if (result == FON_SAVE_MEMO_FAILED) {
      char memo_path[FON_MEMO_PATH_MAX];
      fon_memo_path_for_message(edit_state.path, memo_path, sizeof memo_path);
      std::snprintf(message, sizeof message, " Cannot save memo file: %s: %s (nothing saved)",
                    memo_path, reason);
    } else {
      std::snprintf(message, sizeof message, " Cannot save phone directory: %s: %s (nothing saved)",
                    edit_state.path, reason);
    }
    edit_say(message);
    edit_bell();
    return -1;
  }
  edit_snapshot();
  std::snprintf(message, sizeof message, " Saved %s", edit_state.path);
  edit_say(message);
  return 0;
}

// What was last loaded or saved, and saving: the check of the file on disk, both files
// saved together, the outcome on the status line.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "phonedir/foncli.h"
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

// The directory's bytes on disk before a save, to be put back should the memo file
// fail to go in after the directory did.
char disk[FON_FILE_SIZE];

// The directory on disk as it was last read or saved; else the user says whether to
// write over what another program made of it.
bool may_write() {
  bool read = fon_peek(edit_path, disk) == 0;
  if (!read) std::memcpy(disk, saved_records, FON_FILE_SIZE);
  if (read && std::memcmp(disk, saved_records, FON_FILE_SIZE) == 0) return true;
  edit_say(" The directory changed on disk since it was read: Y writes over it, N keeps it");
  int16_t answer = edit_ask(edit_yes_menu, YES_NO, " Changed on disk: overwrite? ");
  if (answer == 1) return true;
  edit_say(" Not saved: the directory on disk stays as the other program left it");
  return false;
}

bool any_memo() {
  for (int n = 1; n <= FON_RECORDS; ++n) {
    if (fon_memo(n)[0] != '\0') return true;
  }
  return false;
}

}  // namespace

void edit_snapshot() {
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
  char message[FON_MEMO_PATH_MAX + 160];
  // The memo file is written when there are memos, or when it held some that are gone
  // now (then empty, so that they stay gone); else it is left alone.
  int result = fon_save_pair(edit_path, true, any_memo() || memos_saved(), disk);
  if (result != FON_SAVE_OK) {
    const char* reason = std::strerror(errno);
    if (result == FON_SAVE_MEMO_FAILED) {
      char memo_path[FON_MEMO_PATH_MAX];
      fon_memo_path_for_message(edit_path, memo_path, sizeof memo_path);
      std::snprintf(message, sizeof message, " Cannot save memo file: %s: %s (nothing saved)",
                    memo_path, reason);
    } else {
      std::snprintf(message, sizeof message, " Cannot save phone directory: %s: %s (nothing saved)",
                    edit_path, reason);
    }
    edit_say(message);
    edit_bell();
    return -1;
  }
  edit_snapshot();
  std::snprintf(message, sizeof message, " Saved %s", edit_path);
  edit_say(message);
  return 0;
}

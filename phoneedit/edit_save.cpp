// What was last loaded or saved, and saving: the check of the file on disk, both files
// saved together, the outcome on the status line.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "phoneedit/edit_internal.h"
#include "phonedir/fonfile.h"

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

// The directory on disk as it was last read or saved; else the user says whether to
// write over what another program made of it.
bool may_write() {
  static char disk[FON_FILE_SIZE];
  if (fon_peek(edit_path, disk) == 0 && std::memcmp(disk, saved_records, FON_FILE_SIZE) == 0)
    return true;
  edit_say(" The directory changed on disk since it was read: Y writes over it, N keeps it");
  int16_t answer = edit_ask(edit_yes_menu, YES_NO, " Changed on disk: overwrite? ");
  if (answer == 1) return true;
  edit_say(" Not saved: the directory on disk stays as the other program left it");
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
  FonSaveFailure failure;
  char message[FON_MEMO_PATH_MAX + 160];
  if (fon_save_together(edit_path, memos_saved(), &failure) != 0) {
    const char* reason = std::strerror(errno);
    if (failure != FON_SAVE_DIRECTORY_FAILED) {
      char memo_path[FON_MEMO_PATH_MAX];
      if (fon_memo_path(edit_path, memo_path, sizeof memo_path) != 0)
        std::snprintf(memo_path, sizeof memo_path, "%s", edit_path);
      bool half = failure == FON_SAVE_MEMO_AFTER_DIRECTORY;
      std::snprintf(message, sizeof message, " Cannot save memo file: %s: %s (%s)", memo_path,
                    reason, half ? "the directory was saved" : "nothing saved");
      // The directory on disk is the new one now: the next save compares with it.
      if (half) std::memcpy(saved_records, records(), FON_FILE_SIZE);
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

// The directory and its memo file saved together: both replaced, or neither.
#include "phonedir/fonsavepair.h"

#include <cerrno>

#include "dos/dosjournal.h"
#include "dos/dossave.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonfile_internal.h"

namespace {

// Begins a save of the directory's bytes, written and synced up to its rename.
int ready_directory(DosSave* save, const char* path, const char* bytes) {
  if (dos_save_begin(save, path, "wb") != 0) return -1;
  if (dos_fwrite(bytes, 1, FON_FILE_SIZE, save->file) != FON_FILE_SIZE) {
    dos_save_abort(save);
    return -1;
  }
  return dos_save_ready(save);
}

int ready_memos(DosSave* save, const char* path) {
  char memo_path[FON_MEMO_PATH_MAX];
  if (fon_memo_path(path, memo_path, sizeof memo_path) != 0) {
    errno = ENAMETOOLONG;
    return -1;
  }
  if (dos_save_begin(save, memo_path, "wb") != 0) return -1;
  if (fon_memo_write(save->file) != 0) {
    dos_save_abort(save);
    return -1;
  }
  return dos_save_ready(save);
}

// Puts the old directory back after its replacement went in but the memo file's did
// not; errno stays the memo file's reason. False when that failed too.
bool restore_directory(const char* path, const char* old_directory) {
  int reason = errno;
  DosSave save;
  bool back = ready_directory(&save, path, old_directory) == 0 && dos_save_commit(&save) == 0;
  errno = reason;
  return back;
}

}  // namespace

int fon_save_pair(const char* path, bool directory, bool memos, const char* old_directory) {
  DosSave dir_save, memo_save;
  DosSave* saves[2];
  int count = 0;
  if (directory && ready_directory(&dir_save, path, fon_buffer()) != 0)
    return FON_SAVE_DIRECTORY_FAILED;
  if (directory) saves[count++] = &dir_save;
  if (memos && ready_memos(&memo_save, path) != 0) {
    if (directory) dos_save_abort(&dir_save);
    return FON_SAVE_MEMO_FAILED;
  }
  if (memos) saves[count++] = &memo_save;
  // Both renames under the journal beside the directory: a kill between them is
  // finished by the next program that opens the directory.
  char journal[DOS_SAVE_PATH_MAX];
  bool journaled = dos_journal_path(path, journal, sizeof journal) == 0;
  int failed = 0;
  if (dos_save_commit_all(saves, count, journaled ? journal : nullptr, &failed) == 0) return FON_SAVE_OK;
  if (saves[failed] == &dir_save) return FON_SAVE_DIRECTORY_FAILED;
  if (!directory || failed == 0) return FON_SAVE_MEMO_FAILED;
  return restore_directory(path, old_directory) ? FON_SAVE_MEMO_FAILED : FON_SAVE_SPLIT;
}

// The directory and its memo file saved together: both files are written and synced
// beside their targets before either is renamed over its old self.
#include <cstring>

#include "dos/dosfile.h"
#include "dos/dossave.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonfile_internal.h"

namespace {

// Writes both files in full before replacing either, so a failure while writing leaves the old
// pair in place. The directory is prepared first, then the memos, and the commits follow in the
// same order. The failure code tells the caller which file failed and whether the directory had
// already been replaced.
bool any_memo() {
  for (int n = 1; n <= FON_RECORDS; n++) {
    if (fon_memo(n)[0] != '\0') return true;
  }
  return false;
}

int write_directory(DosSave* save, const char* path) {
  if (dos_save_begin(save, path, "wb") != 0) return -1;
  if (dos_fwrite(fon_buffer(), 1, FON_FILE_SIZE, save->file) != FON_FILE_SIZE ||
      dos_save_ready(save) != 0) {
    dos_save_abort(save);
    return -1;
  }
  return 0;
}

int write_memos(DosSave* save, const char* memo_path) {
  if (dos_save_begin(save, memo_path, "wb") != 0) return -1;
  for (int n = 1; n <= FON_RECORDS; n++) {
    if (fon_memo(n)[0] != '\0' && dos_fprintf(save->file, "%d:%s\r\n", n, fon_memo(n)) < 0) {
      dos_save_abort(save);
      return -1;
    }
  }
  if (dos_save_ready(save) != 0) {
    dos_save_abort(save);
    return -1;
  }
  return 0;
}

}  // namespace

int fon_save_together(const char* path, bool memos_on_disk, FonSaveFailure* failure) {
  *failure = FON_SAVE_OK;
  char memo_path[FON_MEMO_PATH_MAX];
  // With no memo left but a memo file on disk, an empty one is still written, or the old memos
  // would come back at the next load.
  bool memos = any_memo() || memos_on_disk;
  if (memos && fon_memo_path(path, memo_path, sizeof memo_path) != 0) {
    *failure = FON_SAVE_MEMO_FAILED;
    return -1;
  }
  DosSave dir, memo;
  if (write_directory(&dir, path) != 0) {
    *failure = FON_SAVE_DIRECTORY_FAILED;
    return -1;
  }
  if (memos && write_memos(&memo, memo_path) != 0) {
    dos_save_abort(&dir);
    *failure = FON_SAVE_MEMO_FAILED;
    return -1;
  }
  if (dos_save_commit(&dir) != 0) {
    if (memos) dos_save_abort(&memo);
    *failure = FON_SAVE_DIRECTORY_FAILED;
    return -1;
  }
  // The directory is already replaced at this point and is not rolled back, hence a failure code
  // of its own.
  if (memos && dos_save_commit(&memo) != 0) {
    *failure = FON_SAVE_MEMO_AFTER_DIRECTORY;
    return -1;
  }
  return 0;
}

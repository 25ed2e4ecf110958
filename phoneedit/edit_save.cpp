// What was last loaded or saved, and saving: the check of the files on disk, the files
// that a save changes saved together, reading them again, the outcome on the status line.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/dossave.h"
#include "dos/dostext.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonsavepair.h"
#include "phonedir/fonstate.h"
#include "phoneedit/edit_internal.h"

namespace {

// The directory and memos as last read or saved.
FonState saved;

// A file's bytes on disk as far as the directory's size (a memo file is far smaller),
// how many there were, and whether it was there.
struct OnDisk {
  bool there;
  int64_t size;
  char bytes[FON_FILE_SIZE];
};

// The two files as they were last read or written, and as they are before a save.
OnDisk known_directory, known_memos, directory_now, memos_now;

void peek(OnDisk* directory, OnDisk* memos) {
  directory->there = fon_peek(edit_state.path, directory->bytes, &directory->size) == 0;
  char memo_path[FON_MEMO_PATH_MAX];
  memos->there = fon_memo_path(edit_state.path, memo_path, sizeof memo_path) == 0 &&
                 fon_peek(memo_path, memos->bytes, &memos->size) == 0;
  if (!memos->there) {
    std::memset(memos->bytes, 0, FON_FILE_SIZE);
    memos->size = 0;
  }
}

bool same(const OnDisk& a, const OnDisk& b) {
  return a.there == b.there && a.size == b.size &&
         std::memcmp(a.bytes, b.bytes, FON_FILE_SIZE) == 0;
}

bool same_bytes(const OnDisk& disk, const char* bytes, size_t n) {
  return disk.there && disk.size == static_cast<int64_t>(n) && std::memcmp(disk.bytes, bytes, n) == 0;
}

const char* records() { return reinterpret_cast<const char*>(fon_entry(1)); }

bool any_memo() {
  for (int n = 1; n <= FON_RECORDS; ++n) {
    if (fon_memo(n)[0] != '\0') return true;
  }
  return false;
}

// Whether a save would change the directory on disk.
bool directory_differs() { return !same_bytes(directory_now, records(), FON_FILE_SIZE); }

// Whether a save would change the memo file. It is written when there are memos, or
// when it held some that are gone now (then empty, so that they stay gone); else it is
// left alone. Either way only when its bytes would differ.
bool memos_differ() {
  if (!any_memo() && !fon_state_has_memos(&saved)) return false;
  char bytes[FON_MEMO_BYTES_MAX + 1];
  size_t n = fon_memo_bytes(bytes);
  if (!memos_now.there) return n > 0;
  return !same_bytes(memos_now, bytes, n);
}

// A failed save's reason, which may name the folder (dos_save_reason).
constexpr size_t REASON_SIZE = DOS_SAVE_PATH_MAX + 128;

void say_path(const char* format, const char* path, const char* reason) {
  char message[FON_MEMO_PATH_MAX + REASON_SIZE + 128];
  std::snprintf(message, sizeof message, format, path, reason);
  edit_say(message);
  edit_bell();
}

void say_memo_path(const char* format, const char* reason) {
  char memo_path[FON_MEMO_PATH_MAX];
  fon_memo_path_for_message(edit_state.path, memo_path, sizeof memo_path);
  say_path(format, memo_path, reason);
}

// Both files read again from disk in place of what is in memory; false, with what is
// in memory kept and the reason said, when either cannot be read.
bool reread() {
  static FonState before;
  fon_state_take(&before);
  fon_alloc();
  fon_memo_init();
  FonCheck check;
  int directory = fon_load(edit_state.path, &check);
  int memos = directory == 0 ? fon_memo_load(edit_state.path) : 0;
  const char* reason = std::strerror(errno);
  if (directory == 0 && memos == 0) return true;
  fon_state_put(&before);
  if (directory == FON_LOAD_REFUSED) {
    say_path(" %s: %s", edit_state.path, check.message);
  } else if (directory != 0) {
    say_path(" Cannot open phone directory: %s: %s", edit_state.path, reason);
  } else if (memos == FON_MEMO_UTF16) {
    say_memo_path(" %s: %s", DOS_UTF16_REFUSAL);
  } else {
    say_memo_path(" Cannot open memo file: %s: %s", reason);
  }
  return false;
}

void reload() {
  if (!reread()) return;
  edit_snapshot();
  edit_undo_forget();
  char message[FON_MEMO_PATH_MAX + 64];
  std::snprintf(message, sizeof message, " Read %s and its memo file again", edit_state.path);
  edit_say(message);
  edit_show_notes();
}

const MenuItem CHANGED_ON_DISK[] = {
    {'R', "Reload them (the changes made here go)", 1},
    {'O', "Overwrite them", 2},
    {'B', "Back to the list, nothing saved", 3},
    {0, nullptr, 0},
};

// Both files on disk as they were last read or written; else the user says whether to
// read them again, to write over what another program made of them, or to go back.
bool may_write() {
  peek(&directory_now, &memos_now);
  if (same(directory_now, known_directory) && same(memos_now, known_memos)) return true;
  edit_say(" Another program changed the files: R reads them again, O writes over them");
  int16_t answer = edit_ask(CHANGED_ON_DISK, " Changed on disk since read ", 2);
  if (answer == 2) return true;
  if (answer == 1) {
    reload();
    return false;
  }
  edit_say(" Not saved: the files on disk stay as the other program left them");
  return false;
}

// What the directory is put back to should its memo file fail to go in after it.
const char* directory_before_save() {
  return directory_now.there ? directory_now.bytes : saved.records;
}

void say_saved(bool directory, bool memos) {
  const char* format = directory && memos ? " Saved %s and its memo file"
                       : directory        ? " Saved %s (its memo file was as on disk)"
                                          : " Saved the memo file of %s";
  char message[FON_MEMO_PATH_MAX + 64];
  std::snprintf(message, sizeof message, format, edit_state.path);
  edit_say(message);
}

}  // namespace

void edit_snapshot() {
  peek(&known_directory, &known_memos);
  fon_state_take(&saved);
}

bool edit_changed() { return !fon_state_same(&saved); }

int edit_save() {
  if (!may_write()) return -1;
  bool directory = directory_differs();
  bool memos = memos_differ();
  if (!directory && !memos) {
    edit_snapshot();
    edit_say(" Nothing to save: both files on disk are as here");
    return 0;
  }
  int result = fon_save_pair(edit_state.path, directory, memos, directory_before_save());
  if (result != FON_SAVE_OK) {
    char reason[REASON_SIZE];
    dos_save_reason(errno, reason, sizeof reason);
    if (result == FON_SAVE_MEMO_FAILED) {
      say_memo_path(" Cannot save memo file: %s: %s (nothing saved)", reason);
    } else if (result == FON_SAVE_SPLIT) {
      say_memo_path(" Cannot save memo file: %s: %s (the directory is the new one, the memo file the old)", reason);
    } else {
      say_path(" Cannot save phone directory: %s: %s (nothing saved)", edit_state.path, reason);
    }
    return -1;
  }
  edit_snapshot();
  edit_undo_forget();
  say_saved(directory, memos);
  return 0;
}

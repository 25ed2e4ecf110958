// Loading the directory and its memo file, as every form of qvphone does, and telling
// what was wrong with them.
#include <cerrno>
#include <cstdio>

#include "app/app_guard.h"
#include "app/app_message.h"
#include "dos/dossave.h"
#include "dos/dostext.h"
#include "phonedir/foncheck.h"
#include "phonedir/fonfile.h"
#include "phoneedit/edit.h"
#include "programs/qvphone.h"

namespace {

FILE* notes = stderr;  // qvphone_memo_notes

void tell_memo_notes(const char* path) {
  if (notes == nullptr) return;
  char line[FON_MEMO_PATH_MAX + 128];
  for (int i = 0; fon_memo_note_line(path, i, line, sizeof line); i++)
    app_error(stdout, notes, "qvphone: %s", line);
}

}  // namespace

int qvphone_load(const char* path) {
  FonCheck check;
  int loaded = fon_load(path, &check);
  if (loaded == -1) {
    app_fail(stdout, stderr, "Cannot open phone directory: ", path, errno);
    return -1;
  }
  if (loaded == FON_LOAD_REFUSED) {
    app_error(stdout, stderr, "qvphone: %s: %s", path, check.message);
    return -1;
  }
  if (check.format == FON_FORMAT_LF) app_error(stdout, stderr, "qvphone: %s: %s", path, FON_CHECK_LF_NOTE);
  if (check.records < FON_RECORDS) {
    char note[96];
    std::snprintf(note, sizeof note, FON_CHECK_SHORT_NOTE, static_cast<int>(check.records));
    app_error(stdout, stderr, "qvphone: %s: %s", path, note);
  }
  return 0;
}

void qvphone_memo_notes(FILE* err) { notes = err; }

int qvphone_memo_load(const char* path) {
  int loaded = fon_memo_load(path);
  int err = errno;
  tell_memo_notes(path);
  errno = err;
  return loaded;
}

namespace {

// Both files a save will replace must be regular files or not be there, before either
// is read: a device or FIFO would be read, waited on or replaced. 0, or -1 after the
// message.
int check_targets(const char* path) {
  char memo_path[FON_MEMO_PATH_MAX];
  fon_memo_path_for_message(path, memo_path, sizeof memo_path);
  if (dos_save_target_check(path) != 0) {
    app_fail(stdout, stderr, "Cannot save phone directory: ", path, errno);
    return -1;
  }
  if (dos_save_target_check(memo_path) != 0) {
    app_fail(stdout, stderr, "Cannot save memo file: ", memo_path, errno);
    return -1;
  }
  return 0;
}

}  // namespace

// The form's hold on the directory (and so on its memo file, which no program saves
// without it) before either is read: its lock, a change cut short finished or undone,
// the temporary files of interrupted saves removed. A form that only reads takes the
// lock only to recover a change. 0, or -1 after the message.
int guard(const char* path, QvphoneUse use) {
  if (use == QVPHONE_READ) {
    if (!app_journal_there(path)) return 0;
    return app_lock("qvphone", path, false) == 0 && app_recover("qvphone", path) == 0 ? 0 : -1;
  }
  bool may_ask = use != QVPHONE_SAVE && app_may_ask();
  if (app_lock("qvphone", path, may_ask) != 0 || app_recover("qvphone", path) != 0) return -1;
  char memo_path[FON_MEMO_PATH_MAX];
  fon_memo_path_for_message(path, memo_path, sizeof memo_path);
  app_clear_stale("qvphone", path, nullptr);
  app_clear_stale("qvphone", memo_path, nullptr);
  return 0;
}

int qvphone_open(const char* path, QvphoneUse use) {
  if (use != QVPHONE_READ && check_targets(path) != 0) return QVPHONE_EXIT_SAVE_FAILED;
  if (guard(path, use) != 0) return use == QVPHONE_READ ? QVPHONE_EXIT_NO_DIRECTORY : QVPHONE_EXIT_SAVE_FAILED;
  fon_alloc();
  fon_memo_init();
  if (qvphone_load(path) != 0) return QVPHONE_EXIT_NO_DIRECTORY;
  int memos = qvphone_memo_load(path);
  char memo_path[FON_MEMO_PATH_MAX];
  fon_memo_path_for_message(path, memo_path, sizeof memo_path);
  if (memos == FON_MEMO_CR_LINES && use != QVPHONE_SAVE && use != QVPHONE_EDIT) {
    // Named, so that Q can keep the file as it is; nothing else is read differently.
    app_error(stdout, stderr, "qvphone: %s: %s", memo_path, DOS_CR_LINES_REFUSAL);
    memos = 0;
  }
  if (memos != 0) {
    int err = errno;
    if (memos == FON_MEMO_CR_LINES || memos == FON_MEMO_UTF16) {
      const char* reason = memos == FON_MEMO_UTF16 ? DOS_UTF16_REFUSAL : DOS_CR_LINES_REFUSAL;
      app_error(stdout, stderr, "qvphone: %s: %s", memo_path, reason);
    } else {
      app_fail(stdout, stderr, "Cannot open memo file: ", memo_path, err);
    }
    fon_free();
    return QVPHONE_EXIT_NO_DIRECTORY;
  }
  return QVPHONE_EXIT_OK;
}

void qvphone_tell_memo_failed(const char* path, int err, bool split) {
  char memo_path[FON_MEMO_PATH_MAX];
  fon_memo_path_for_message(path, memo_path, sizeof memo_path);
  app_save_fail(stdout, stderr, "Cannot save memo file: ", memo_path, err);
  if (split) {
    app_error(stdout, stderr, "qvphone: %s is the new directory and %s the old memo file: the old directory could not be put back",
              path, memo_path);
  }
}

int qvphone_edit(const char* path) {
  // The directory first: one that cannot be read is refused as the other forms refuse
  // it, whatever the terminal.
  int opened = qvphone_open(path, QVPHONE_EDIT);
  if (opened == QVPHONE_EXIT_SAVE_FAILED) return EDIT_EXIT_DISCARD;
  if (opened != QVPHONE_EXIT_OK) return EDIT_EXIT_NO_DIRECTORY;
  return edit_main(path);
}

// Loading the directory and its memo file, as every form of qvphone does, and telling
// what was wrong with them.
#include <cerrno>
#include <cstdio>

#include "app/app_message.h"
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

int qvphone_open(const char* path) {
  fon_alloc();
  fon_memo_init();
  if (qvphone_load(path) != 0) return QVPHONE_EXIT_NO_DIRECTORY;
  int memos = qvphone_memo_load(path);
  if (memos != 0) {
    int err = errno;
    char memo_path[FON_MEMO_PATH_MAX];
    fon_memo_path_for_message(path, memo_path, sizeof memo_path);
    if (memos == FON_MEMO_UTF16) {
      app_error(stdout, stderr, "qvphone: %s: %s", memo_path, DOS_UTF16_REFUSAL);
    } else {
      app_fail(stdout, stderr, "Cannot open memo file: ", memo_path, err);
    }
    fon_free();
    return QVPHONE_EXIT_NO_DIRECTORY;
  }
  return QVPHONE_EXIT_OK;
}

int qvphone_edit(const char* path) {
  // The directory first: one that cannot be read is refused as the other forms refuse
  // it, whatever the terminal.
  if (qvphone_open(path) != QVPHONE_EXIT_OK) return EDIT_EXIT_NO_DIRECTORY;
  return edit_main(path);
}

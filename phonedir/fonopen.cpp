// Loading the directory and its memo file, as every form of qvphone does.
#include <cerrno>
#include <cstdio>

#include "dos/dosargs.h"
#include "dos/dosfail.h"
#include "dos/dostext.h"
#include "phonedir/foncli.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonsort.h"

// Sets up the buffers and empty memos, loads the directory and then its memo file, and turns a
// failure of either into an exit status; a memo failure is reported under the memo file's path and
// frees the buffers.
void fon_memo_path_for_message(const char* path, char* out, size_t out_size) {
  if (fon_memo_path(path, out, out_size) != 0) std::snprintf(out, out_size, "%s", path);
}

int fon_open(const char* path) {
  fon_alloc();
  fon_memo_init();
  if (fon_load(path) != 0) return FON_EXIT_NO_DIRECTORY;
  int memos = fon_memo_load(path);
  if (memos != 0) {
    // Saved first, because building the path for the message may change errno.
    int err = errno;
    char memo_path[FON_MEMO_PATH_MAX];
    fon_memo_path_for_message(path, memo_path, sizeof memo_path);
    if (memos == FON_MEMO_UTF16) {
      dos_error(stdout, stderr, "%s: %s: %s", FON_PROGRAM, memo_path, DOS_UTF16_REFUSAL);
    } else {
      dos_fail(stdout, stderr, "Cannot open memo file: ", memo_path, err);
    }
    fon_free();
    return FON_EXIT_NO_DIRECTORY;
  }
  return FON_EXIT_OK;
}

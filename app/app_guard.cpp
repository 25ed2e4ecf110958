// The locks, the recovery of a change cut short and the removal of stale temporary
// files, before a program reads what it will save.
#include "app/app_guard.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "app/app_message.h"
#include "dos/doscon.h"
#include "dos/dosfail.h"
#include "dos/dosjournal.h"
#include "dos/doslock.h"

namespace {

// The prompt has no line end, so the answer is echoed behind it. Other keys are ignored, and end
// of input counts as Q, since the loop would otherwise never end without a key.
bool wait_or_leave(const char* program, const char* path) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s is in use by another program: W waits for it, Q leaves ", program, path);
  std::fflush(stderr);
  for (;;) {
    int c = dos_getch();
    if (c == 'w' || c == 'W') {
      std::fputs("W\n", stderr);
      return true;
    }
    if (c == 'q' || c == 'Q' || c == DOS_KEY_EOF) {
      std::fputs(c == DOS_KEY_EOF ? "\n" : "Q\n", stderr);
      return false;
    }
  }
}

struct Stale {
  const char* program;
  const char* path;
};

// The removed file's name in the folder of the path as the user gave it.
void tell_stale(const char* name, void* context) {
  const Stale* s = static_cast<const Stale*>(context);
  const char* slash = std::strrchr(s->path, '/');
  const char* back = std::strrchr(s->path, '\\');
  // The later of the two separators ends the folder. For "a/b\qv.fon" they are at 1 and 3, so
  // folder is 4 and "a/b\" is printed before the name; without a separator it is 0 and the name
  // stands alone.
  if (back && (!slash || back > slash)) slash = back;
  int folder = slash ? static_cast<int>(slash - s->path + 1) : 0;
  app_error(stdout, stderr, "%s: %.*s%s: removed, left by an interrupted save", s->program, folder, s->path, name);
}

}  // namespace

bool app_may_ask() { return isatty(STDIN_FILENO) != 0; }

bool app_journal_there(const char* path) {
  char journal[DOS_SAVE_PATH_MAX];
  return dos_journal_path(path, journal, sizeof journal) == 0 && access(journal, F_OK) == 0;
}

int app_lock(const char* program, const char* path, bool may_ask) {
  // A first try without waiting keeps the usual case, a free lock, silent.
  if (dos_lock_take(path, 0)) return 0;
  bool held = false;
  if (may_ask) {
    // After Q the lock is not tried again, and held stays false. After W the wait is the largest
    // int in milliseconds, about 24 days.
    held = wait_or_leave(program, path) && dos_lock_take(path, 0x7fffffff);
  } else {
    app_error(stdout, stderr, "%s: %s is in use by another program: waiting up to %d s", program, path,
              DOS_LOCK_WAIT_MS / 1000);
    held = dos_lock_take(path, DOS_LOCK_WAIT_MS);
  }
  if (held) return 0;
  app_error(stdout, stderr, "%s: %s is in use by another program", program, path);
  return -1;
}

int app_recover(const char* program, const char* path) {
  char journal[DOS_SAVE_PATH_MAX];
  if (dos_journal_path(path, journal, sizeof journal) != 0) return 0;
  DosJournalReport r = dos_journal_recover(journal);
  if (r.outcome == DOS_JOURNAL_NONE) return 0;
  const char* second = r.files > 1 ? r.targets[1] : "";
  if (r.outcome == DOS_JOURNAL_FAILED) {
    // Saved first, because the flushing and printing in app_error can change errno.
    int err = errno;
    app_error(stdout, stderr, "%s: %s: a save cut short could not be finished: %s: %s is new, %s is old", program,
              path, dos_strerror(err), r.targets[0], second);
    return -1;
  }
  // Whatever is not none, failed or finished is reported as undone, with the old contents in
  // place.
  bool finished = r.outcome == DOS_JOURNAL_FINISHED;
  app_error(stdout, stderr, "%s: %s: a save cut short was %s: %s and %s are %s", program, path,
            finished ? "finished" : "undone", r.targets[0], second, finished ? "new" : "old");
  return 0;
}

void app_clear_stale(const char* program, const char* path, const char* temp_name) {
  // The context lives on this stack frame, so tell_stale may use it only until this function
  // returns.
  Stale s = {program, path};
  dos_save_clear_stale(path, temp_name, tell_stale, &s);
}

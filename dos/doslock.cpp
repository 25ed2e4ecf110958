// flock on the files a program will save, following each file across its renames.
#include "dos/doslock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dossave.h"

namespace {

// Takes a non-blocking flock on each target and keeps the descriptor open in a process-wide table,
// since closing it gives the lock back. dos_lock_take resolves the path, then repeats try_once
// until the target counts as held or the wait runs out. After a save's rename, dos_lock_adopt
// swaps in a descriptor of the new file under the same path. The table has no mutex, so callers
// must not use it from several threads at once.
struct Held {
  char target[DOS_SAVE_PATH_MAX];  // Linux path, links followed
  int fd;                          // -1: the file was not there
};

Held held[DOS_LOCK_MAX];
int held_count = 0;

Held* find(const char* target) {
  for (int i = 0; i < held_count; i++)
    if (std::strcmp(held[i].target, target) == 0) return &held[i];
  return nullptr;
}

enum Try { TRY_HELD, TRY_BUSY, TRY_AGAIN };

// The lock is this file's only while the path still names it.
bool still_there(int fd, const char* target) {
  struct stat a, b;
  return fstat(fd, &a) == 0 && stat(target, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Try try_once(const char* target, int* fd_out) {
  *fd_out = -1;
  struct stat st;
  if (stat(target, &st) != 0 || !S_ISREG(st.st_mode)) return TRY_HELD;  // nothing to lock
  int fd = open(target, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // ENOENT means the name vanished after the stat, so look again; a file that cannot be opened
  // counts as held, with fd -1.
  if (fd < 0) return errno == ENOENT ? TRY_AGAIN : TRY_HELD;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    close(fd);
    return err == EWOULDBLOCK ? TRY_BUSY : TRY_HELD;
  }
  // A rename between open and flock leaves this lock on the replaced inode, which guards nothing
  // at that path.
  if (!still_there(fd, target)) {
    close(fd);
    return TRY_AGAIN;
  }
  *fd_out = fd;
  return TRY_HELD;
}

long long now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void pause_a_little() {
  timespec t = {0, 20 * 1000 * 1000};
  nanosleep(&t, nullptr);
}

}  // namespace

bool dos_lock_take(const char* dos_path, int wait_ms) {
  char target[DOS_SAVE_PATH_MAX];
  int hops = 0;
  if (dos_save_target(dos_path, target, sizeof target, &hops) != 0) return true;
  // A second open of a file already held would conflict with this process's own flock, so it is
  // not tried.
  if (find(target) || held_count == DOS_LOCK_MAX) return true;
  long long until = now_ms() + wait_ms;
  for (;;) {
    int fd = -1;
    Try t = try_once(target, &fd);
    if (t == TRY_HELD) {
      Held& h = held[held_count++];
      std::snprintf(h.target, sizeof h.target, "%s", target);
      h.fd = fd;
      return true;
    }
    // The deadline is checked after a try, so a wait of 0 still makes one; TRY_AGAIN loops at
    // once, without pausing.
    if (t == TRY_BUSY && now_ms() >= until) return false;
    if (t == TRY_BUSY) pause_a_little();
  }
}

void dos_lock_release_all() {
  for (int i = 0; i < held_count; i++)
    if (held[i].fd >= 0) close(held[i].fd);
  held_count = 0;
}

bool dos_lock_holds(const char* linux_target) { return find(linux_target) != nullptr; }

void dos_lock_adopt(const char* linux_target, int fd) {
  Held* h = find(linux_target);
  if (!h) {
    close(fd);
    return;
  }
  // The new file's descriptor is already open here, so a program that now gets the old file's lock
  // fails still_there and retries on the new one.
  if (h->fd >= 0) close(h->fd);
  h->fd = fd;
}

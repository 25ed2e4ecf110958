// Replacing a file through a temporary file beside it and one rename.
#include "dos/dossave.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dosfail.h"
#include "dos/dosio.h"
#include "dos/dosjournal.h"
#include "dos/doslock.h"
#include "dos/dossignal.h"

namespace {

constexpr int TEMP_TRIES = 100;

// The file to replace: the target as resolved, or the file a symbolic link there
// points to (also one that does not exist yet), so that saving through a link keeps
// the link.
bool save_target(const char* dos_path, char* out) {
  int hops = 0;
  return dos_save_target(dos_path, out, DOS_SAVE_PATH_MAX, &hops) == 0;
}

// The folder part of a Linux path, "." when it has none.
void folder_of(const char* path, char* out) {
  const char* slash = strrchr(path, '/');
  if (!slash) {
    strcpy(out, ".");
    return;
  }
  size_t n = slash == path ? 1 : static_cast<size_t>(slash - path);
  memcpy(out, path, n);
  out[n] = '\0';
}

unsigned next_tag() {
  static unsigned counter = 0;
  unsigned tag = static_cast<unsigned>(getpid()) * 7919u + counter++ * 104729u +
                 static_cast<unsigned>(time(nullptr));
  return tag & 0xFFFFFFu;
}

// The i-th name to try: "<target>.<tag>.tmp", or with a name of the caller's
// "<folder>/<name>" first, then "<folder>/<name>.<tag>".
bool temp_name_at(const DosSave* save, const char* name, int i, char* temp) {
  int n;
  if (!name) {
    n = snprintf(temp, DOS_SAVE_PATH_MAX, "%s.%06x.tmp", save->target, next_tag());
  } else if (i == 0) {
    n = snprintf(temp, DOS_SAVE_PATH_MAX, "%s/%s", save->folder, name);
  } else {
    n = snprintf(temp, DOS_SAVE_PATH_MAX, "%s/%s.%06x", save->folder, name, next_tag());
  }
  if (n < 0 || n >= DOS_SAVE_PATH_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  return true;
}

// Creates the temporary file exclusively, never through a link of that name.
int create_temp(DosSave* save, const char* name, char* temp) {
  for (int i = 0; i < TEMP_TRIES; i++) {
    if (!temp_name_at(save, name, i, temp)) return -1;
    const char* base = strrchr(temp, '/');
    base = base ? base + 1 : temp;
    size_t n = strnlen(base, sizeof save->temp_name - 1);
    memcpy(save->temp_name, base, n);
    save->temp_name[n] = '\0';
    int fd = dos_io_open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// May the resolved target be replaced? See dos_save_check. *step tells whether the
// folder (where the temporary file goes) or the target itself stands in the way.
int check_target(const char* target, DosSaveStep* step) {
  char folder[DOS_SAVE_PATH_MAX];
  folder_of(target, folder);
  struct stat st;
  *step = DOS_SAVE_TEMP;
  if (stat(folder, &st) != 0) return -1;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return -1;
  }
  if (access(folder, W_OK | X_OK) != 0) return -1;
  *step = DOS_SAVE_TARGET;
  if (stat(target, &st) != 0) return 0;  // a new file
  if (access(target, W_OK) != 0) {
    if (errno == EACCES || errno == EPERM) errno = DOS_EREADONLY;
    return -1;
  }
  return 0;
}

// The new file takes the old one's owner and group where it may, then its mode (in
// this order: a change of owner clears the set-id bits).
void keep_owner_and_mode(int fd, const char* target) {
  struct stat st;
  if (stat(target, &st) != 0) return;
  if (fchown(fd, st.st_uid, st.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
    // Neither may be set by this user: the new file is the user's own.
  }
  fchmod(fd, st.st_mode & 07777);
}

// Makes the rename itself durable; a failure here loses nothing, so it is not one.
void sync_folder(const char* path) {
  char folder[DOS_SAVE_PATH_MAX];
  folder_of(path, folder);
  int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The last save that could not create its temporary file: in which folder, and why.
struct FolderFailure {
  int err;  // 0: the last save got past that step
  char folder[DOS_SAVE_PATH_MAX];
};
FolderFailure folder_failure;

void note_folder_failure(const DosSave* save) {
  folder_failure.err = errno;
  snprintf(folder_failure.folder, sizeof folder_failure.folder, "%s", save->folder);
}

// The temporary file is gone (renamed or removed): its lock and the held signals go.
void end_temp(DosSave* save) {
  if (save->lock_fd >= 0) close(save->lock_fd);
  save->lock_fd = -1;
  save->temp_path[0] = '\0';
  if (save->holding) {
    save->holding = false;
    dos_signals_release();
  }
}

void remove_temp(DosSave* save) {
  if (save->temp_path[0]) {
    int saved = errno;
    unlink(save->temp_path);
    errno = saved;
  }
  end_temp(save);
}

// The temporary file is locked while it lives, so that a later program can tell it
// from one that an interrupted save left behind; once renamed, the lock is the
// target's (doslock.h).
void lock_temp(DosSave* save, int fd) {
  save->lock_fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (save->lock_fd >= 0) flock(save->lock_fd, LOCK_EX | LOCK_NB);
}

}  // namespace

int dos_save_check(const char* target_dos_path) {
  if (dos_save_target_check(target_dos_path) != 0) return -1;
  char target[DOS_SAVE_PATH_MAX];
  if (!save_target(target_dos_path, target)) return -1;
  DosSaveStep step;
  return check_target(target, &step);
}

int dos_save_begin_named(DosSave* save, const char* target_dos_path, const char* mode,
                         const char* temp_name) {
  save->file = nullptr;
  save->temp_path[0] = '\0';
  save->target[0] = '\0';
  save->folder[0] = '\0';
  save->temp_name[0] = '\0';
  save->lock_fd = -1;
  save->holding = false;
  save->failed = DOS_SAVE_TARGET;
  folder_failure.err = 0;
  if (strcmp(mode, "w") != 0 && strcmp(mode, "wb") != 0 && strcmp(mode, "wt") != 0) {
    errno = EINVAL;
    return -1;
  }
  if (dos_save_target_check(target_dos_path) != 0) return -1;
  if (!save_target(target_dos_path, save->target)) return -1;
  folder_of(save->target, save->folder);
  if (check_target(save->target, &save->failed) != 0) {
    if (save->failed == DOS_SAVE_TEMP) note_folder_failure(save);
    return -1;
  }
  save->failed = DOS_SAVE_TEMP;
  // From the temporary file's creation to its rename or removal no ending signal
  // comes through: every way out leaves the target whole and no temporary file.
  dos_signals_hold();
  save->holding = true;
  int fd = create_temp(save, temp_name, save->temp_path);
  if (fd < 0) {
    note_folder_failure(save);
    int saved = errno;
    end_temp(save);
    errno = saved;
    return -1;
  }
  keep_owner_and_mode(fd, save->target);
  lock_temp(save, fd);
  save->file = dos_file_wrap(fd, mode);
  if (!save->file) {
    remove_temp(save);
    return -1;
  }
  save->failed = DOS_SAVE_DONE;
  return 0;
}

int dos_save_begin(DosSave* save, const char* target_dos_path, const char* mode) {
  return dos_save_begin_named(save, target_dos_path, mode, nullptr);
}

int dos_save_ready(DosSave* save) {
  save->failed = DOS_SAVE_WRITE;
  if (!save->file) {
    errno = EINVAL;
    remove_temp(save);
    return -1;
  }
  bool ok = dos_fflush(save->file) == 0 && dos_fsync(save->file) == 0;
  int saved = errno;
  if (dos_fclose(save->file) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  save->file = nullptr;
  if (!ok) {
    remove_temp(save);
    errno = saved;
    return -1;
  }
  return 0;
}

int dos_save_rename(DosSave* save) {
  save->failed = DOS_SAVE_WRITE;
  if (!save->temp_path[0]) {
    errno = EINVAL;
    return -1;
  }
  if (dos_io_rename(save->temp_path, save->target) != 0) {
    int saved = errno;
    remove_temp(save);
    errno = saved;
    return -1;
  }
  if (save->lock_fd >= 0 && dos_lock_holds(save->target)) {
    dos_lock_adopt(save->target, save->lock_fd);
    save->lock_fd = -1;
  }
  end_temp(save);
  save->failed = DOS_SAVE_DONE;
  sync_folder(save->target);
  return 0;
}

int dos_save_commit(DosSave* save) {
  if (save->file && dos_save_ready(save) != 0) return -1;
  if (dos_save_deferring()) return dos_save_defer(save);
  return dos_save_rename(save);
}

void dos_save_abort(DosSave* save) {
  if (save->file) dos_fclose(save->file);
  save->file = nullptr;
  remove_temp(save);
}

void dos_save_reason(int err, char* out, size_t size) {
  if (err == 0 || folder_failure.err != err) {
    snprintf(out, size, "%s", dos_strerror(err));
    return;
  }
  char absolute[PATH_MAX];
  const char* shown = realpath(folder_failure.folder, absolute) ? absolute : folder_failure.folder;
  snprintf(out, size, "cannot create a file in %s: %s", shown, dos_strerror(err));
}

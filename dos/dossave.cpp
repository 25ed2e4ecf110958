// Replacing a file through a temporary file beside it and one rename.
#include "dos/dossave.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dosio.h"
#include "dos/dospath.h"

namespace {

constexpr int TEMP_TRIES = 100;

// The file to replace: the target as resolved, or the file a symbolic link there
// points to, so that saving through a link keeps the link.
bool save_target(const char* dos_path, char* out) {
  if (dos_resolve(dos_path, out, DOS_SAVE_PATH_MAX, 1) != 0) return false;
  struct stat st;
  if (lstat(out, &st) == 0 && S_ISLNK(st.st_mode)) {
    char real[PATH_MAX];
    if (realpath(out, real) && strlen(real) < DOS_SAVE_PATH_MAX) strcpy(out, real);
  }
  return true;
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

// Creates "<target>.<unique>.tmp" exclusively, never through a link of that name.
int create_temp(const char* target, char* temp) {
  static unsigned counter = 0;
  for (int i = 0; i < TEMP_TRIES; i++) {
    unsigned tag = static_cast<unsigned>(getpid()) * 7919u + counter++ * 104729u +
                   static_cast<unsigned>(time(nullptr));
    if (snprintf(temp, DOS_SAVE_PATH_MAX, "%s.%06x.tmp", target, tag & 0xFFFFFFu) >=
        DOS_SAVE_PATH_MAX) {
      errno = ENAMETOOLONG;
      return -1;
    }
    int fd = dos_io_open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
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

void remove_temp(DosSave* save) {
  if (save->temp_path[0]) {
    int saved = errno;
    unlink(save->temp_path);
    errno = saved;
  }
  save->temp_path[0] = '\0';
}

}  // namespace

int dos_save_begin(DosSave* save, const char* target_dos_path, const char* mode) {
  save->file = nullptr;
  save->temp_path[0] = '\0';
  save->target[0] = '\0';
  if (strcmp(mode, "w") != 0 && strcmp(mode, "wb") != 0 && strcmp(mode, "wt") != 0) {
    errno = EINVAL;
    return -1;
  }
  if (!save_target(target_dos_path, save->target)) return -1;
  int fd = create_temp(save->target, save->temp_path);
  if (fd < 0) {
    save->temp_path[0] = '\0';
    return -1;
  }
  // The new file keeps the permissions of the one it replaces.
  struct stat st;
  if (stat(save->target, &st) == 0) fchmod(fd, st.st_mode & 07777);
  save->file = dos_file_wrap(fd, mode);
  if (!save->file) {
    remove_temp(save);
    return -1;
  }
  return 0;
}

int dos_save_ready(DosSave* save) {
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

int dos_save_commit(DosSave* save) {
  if (save->file && dos_save_ready(save) != 0) return -1;
  if (!save->temp_path[0]) {
    errno = EINVAL;
    return -1;
  }
  if (dos_io_rename(save->temp_path, save->target) != 0) {
    remove_temp(save);
    return -1;
  }
  save->temp_path[0] = '\0';
  sync_folder(save->target);
  return 0;
}

void dos_save_abort(DosSave* save) {
  if (save->file) dos_fclose(save->file);
  save->file = nullptr;
  remove_temp(save);
}

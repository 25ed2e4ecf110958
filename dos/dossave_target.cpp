// Which file a save replaces, and whether it is one that may be replaced.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dosfail.h"
#include "dos/dospath.h"
#include "dos/dossave.h"

namespace {

constexpr int LINK_HOPS = 40;  // as many links as the system itself follows

char last_link_target[DOS_SAVE_PATH_MAX];  // dos_save_link_target

// The folder part of a Linux path, "." when it has none.
void folder_part(const char* path, char* out, size_t size) {
  const char* slash = std::strrchr(path, '/');
  if (!slash) {
    std::snprintf(out, size, ".");
    return;
  }
  size_t n = slash == path ? 1 : static_cast<size_t>(slash - path);
  std::snprintf(out, size, "%.*s", static_cast<int>(n), path);
}

// One hop: the path a link at `path` points to, taken from the link's folder when it
// is relative. False when it does not fit.
bool follow_once(char* path, size_t size) {
  char to[DOS_SAVE_PATH_MAX];
  ssize_t n = readlink(path, to, sizeof to - 1);
  if (n < 0) return false;
  to[n] = '\0';
  std::memcpy(last_link_target, to, static_cast<size_t>(n) + 1);
  if (to[0] == '/') return std::snprintf(path, size, "%s", to) < static_cast<int>(size);
  char folder[DOS_SAVE_PATH_MAX];
  folder_part(path, folder, sizeof folder);
  return std::snprintf(path, size, "%s/%s", folder, to) < static_cast<int>(size);
}

}  // namespace

int dos_save_target(const char* dos_path, char* out, size_t size, int* hops) {
  *hops = 0;
  if (dos_resolve(dos_path, out, size, 1) != 0) return -1;
  struct stat st;
  while (lstat(out, &st) == 0 && S_ISLNK(st.st_mode)) {
    if (++*hops > LINK_HOPS) {
      errno = ELOOP;
      return -1;
    }
    if (!follow_once(out, size)) {
      errno = ENAMETOOLONG;
      return -1;
    }
  }
  return 0;
}

int dos_save_target_check(const char* dos_path) {
  char target[DOS_SAVE_PATH_MAX];
  int hops = 0;
  // A path that names no file (an unmapped drive) is the save's own check to name.
  if (dos_save_target(dos_path, target, sizeof target, &hops) != 0) return 0;
  struct stat st;
  if (stat(target, &st) == 0) {
    if (S_ISREG(st.st_mode)) return 0;
    errno = DOS_ENOTREG;
    return -1;
  }
  if (hops == 0) return 0;  // a new file: its folder is the save's own check
  char folder[DOS_SAVE_PATH_MAX];
  folder_part(target, folder, sizeof folder);
  if (stat(folder, &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  errno = DOS_ELINKFOLDER;
  return -1;
}

const char* dos_save_link_target() { return last_link_target; }

// Temporary files that interrupted saves left beside a file, found and removed.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dossave.h"

namespace {

bool hex6(const char* s) {
  for (int i = 0; i < 6; i++)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// "<base>.<6 hex digits><tail>"
bool tagged(const char* name, const char* base, const char* tail) {
  size_t b = std::strlen(base);
  if (std::strncmp(name, base, b) != 0 || name[b] != '.' || !hex6(name + b + 1)) return false;
  return std::strcmp(name + b + 7, tail) == 0;
}

// A name that dos_save_begin gives its temporary files for this target.
bool ours(const char* name, const char* target_base, const char* temp_name) {
  if (tagged(name, target_base, ".tmp")) return true;
  return temp_name && (std::strcmp(name, temp_name) == 0 || tagged(name, temp_name, ""));
}

// A regular file (never a link) that no live save holds: each save keeps a lock on
// its temporary file while it lives.
bool stale(const char* path) {
  struct stat st;
  if (lstat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

}  // namespace

int dos_save_clear_stale(const char* dos_path, const char* temp_name, DosStaleNote note, void* context) {
  char target[DOS_SAVE_PATH_MAX];
  int hops = 0;
  if (dos_save_target(dos_path, target, sizeof target, &hops) != 0) return 0;
  char folder[DOS_SAVE_PATH_MAX];
  const char* slash = std::strrchr(target, '/');
  const char* base = slash ? slash + 1 : target;
  std::snprintf(folder, sizeof folder, "%.*s", slash ? static_cast<int>(slash == target ? 1 : slash - target) : 1,
                slash ? target : ".");
  DIR* d = opendir(folder);
  if (!d) return 0;
  int removed = 0;
  while (dirent* e = readdir(d)) {
    if (!ours(e->d_name, base, temp_name)) continue;
    char path[DOS_SAVE_PATH_MAX + DOS_SAVE_NAME_MAX];
    std::snprintf(path, sizeof path, "%s/%s", folder, e->d_name);
    if (!stale(path) || unlink(path) != 0) continue;
    removed++;
    if (note) note(e->d_name, context);
  }
  closedir(d);
  return removed;
}

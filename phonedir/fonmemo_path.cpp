// Where the memo file of a phone directory is: beside the directory under its name
// with ".mem"; for a directory reached through a symbolic link, beside the file the
// link points to when there is none beside the link.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dospath.h"
#include "phonedir/fonfile.h"

namespace {

constexpr int LINK_HOPS = 40;  // as many links as the system itself follows

// The path with the extension of its last component replaced by ".mem", for paths too
// long for the DOS limits (the split would cut them and point elsewhere).
int replace_extension(const char* path, char* out, size_t out_size) {
  size_t len = std::strlen(path);
  size_t base = len;
  while (base > 0 && path[base - 1] != '/' && path[base - 1] != '\\') base--;
  const char* dot = std::strrchr(path + base, '.');
  size_t keep = dot ? static_cast<size_t>(dot - path) : len;
  if (keep + 5 > out_size) return -1;
  std::memmove(out, path, keep);
  std::memcpy(out + keep, ".mem", 5);
  return 0;
}

// The memo path by name alone: drive, folder and base name kept, extension ".mem".
int memo_beside(const char* path, char* out, size_t out_size) {
  char drive[DOS_MAXDRIVE], dir[DOS_MAXDIR], name[DOS_MAXFILE], ext[DOS_MAXEXT];
  int flags = dos_path_split(path, drive, dir, name, ext);
  size_t merged_len = std::strlen(drive) + std::strlen(dir) + std::strlen(name) + 4;
  // A path beyond the DOS limits would come back cut, naming another file.
  if ((flags & DOS_PATH_CUT) || merged_len > DOS_MAXPATH - 1) return replace_extension(path, out, out_size);
  if (merged_len + 1 > out_size) return -1;
  dos_path_merge(out, drive, dir, name, ".mem");
  return 0;
}

bool exists(const char* dos_path) {
  char linux_path[FON_MEMO_PATH_MAX];
  struct stat st;
  return dos_resolve(dos_path, linux_path, sizeof linux_path, 1) == 0 && lstat(linux_path, &st) == 0;
}

// The file a symbolic link points to, as a path from where the link's own path is
// read (a relative target is taken from the link's folder). False when `link` is no
// link or its target does not fit.
bool link_target(const char* link, char* out, size_t out_size) {
  char target[PATH_MAX];
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  const char* slash = std::strrchr(link, '/');
  size_t folder = target[0] == '/' || !slash ? 0 : static_cast<size_t>(slash - link) + 1;
  if (folder + static_cast<size_t>(n) + 1 > out_size) return false;
  std::memmove(out, link, folder);
  std::memcpy(out + folder, target, static_cast<size_t>(n) + 1);
  return true;
}

}  // namespace

int fon_memo_path(const char* path, char* out, size_t out_size) {
  if (memo_beside(path, out, out_size) != 0) return -1;
  char at[FON_MEMO_PATH_MAX];
  if (dos_resolve(path, at, sizeof at, 1) != 0) return 0;
  // Each link whose memo file is missing leads on to the file it points to.
  for (int hop = 0; hop < LINK_HOPS && !exists(out); hop++) {
    char next[FON_MEMO_PATH_MAX];
    if (!link_target(at, next, sizeof next)) break;
    char memo[FON_MEMO_PATH_MAX];
    if (replace_extension(next, memo, sizeof memo) != 0 || std::strlen(memo) >= out_size) break;
    std::strcpy(at, next);
    std::strcpy(out, memo);
  }
  return 0;
}

void fon_memo_path_for_message(const char* path, char* out, size_t out_size) {
  if (fon_memo_path(path, out, out_size) != 0) std::snprintf(out, out_size, "%s", path);
}

// Splitting and merging DOS paths within the DOS limits.
#include "dos/dospath.h"

#include <cctype>
#include <cstring>

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool has_drive(const char* p) {
  return isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

// Copies n characters of src into out (size bytes with the terminator), cutting what
// does not fit. Returns true when something was cut.
bool copy_part(char* out, int size, const char* src, size_t n) {
  size_t keep = n < static_cast<size_t>(size - 1) ? n : static_cast<size_t>(size - 1);
  if (out) {
    memcpy(out, src, keep);
    out[keep] = '\0';
  }
  return keep < n;
}

// Appends src to the path being built, up to DOS_MAXPATH - 1 characters in all.
void append(char* path, size_t* len, const char* src, size_t n) {
  size_t room = static_cast<size_t>(DOS_MAXPATH - 1) - *len;
  if (n > room) n = room;
  memcpy(path + *len, src, n);
  *len += n;
  path[*len] = '\0';
}

}  // namespace

int dos_path_split(const char* path, char* drive, char* dir, char* name, char* ext) {
  int flags = 0;
  bool cut = false;
  const char* p = path;
  size_t drive_len = has_drive(p) ? 2 : 0;
  cut |= copy_part(drive, DOS_MAXDRIVE, p, drive_len);
  if (drive_len) flags |= DOS_PATH_DRIVE;
  p += drive_len;

  const char* base = p;
  for (const char* q = p; *q; q++)
    if (is_separator(*q)) base = q + 1;
  cut |= copy_part(dir, DOS_MAXDIR, p, static_cast<size_t>(base - p));
  if (base > p) flags |= DOS_PATH_DIRECTORY;

  // "." and ".." name folders: they have no extension.
  const char* dot = nullptr;
  if (strcmp(base, ".") != 0 && strcmp(base, "..") != 0) dot = strrchr(base, '.');
  size_t base_len = strlen(base);
  size_t name_len = dot ? static_cast<size_t>(dot - base) : base_len;
  cut |= copy_part(name, DOS_MAXFILE, base, name_len);
  cut |= copy_part(ext, DOS_MAXEXT, base + name_len, base_len - name_len);
  if (name_len) flags |= DOS_PATH_FILENAME;
  if (base_len > name_len) flags |= DOS_PATH_EXTENSION;

  if (strpbrk(base, "*?")) flags |= DOS_PATH_WILDCARDS;
  if (cut) flags |= DOS_PATH_CUT;
  return flags;
}

void dos_path_merge(char* path, const char* drive, const char* dir, const char* name,
                    const char* ext) {
  size_t len = 0;
  path[0] = '\0';
  if (drive && *drive) {
    const char d[2] = {drive[0], ':'};
    append(path, &len, d, 2);
  }
  if (dir && *dir) {
    size_t n = strlen(dir);
    append(path, &len, dir, n);
    if (!is_separator(dir[n - 1])) append(path, &len, "\\", 1);
  }
  if (name) append(path, &len, name, strlen(name));
  if (ext && *ext) {
    if (ext[0] != '.') append(path, &len, ".", 1);
    append(path, &len, ext, strlen(ext));
  }
}

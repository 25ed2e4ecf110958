// DOS paths to Linux paths: drive mapping, separators, and case-insensitive lookup of
// existing names.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "dos/dosio.h"
#include "dos/dospath.h"

namespace {

constexpr size_t PATH_BYTES = 4096;

bool is_separator(char c) { return c == '\\' || c == '/'; }

struct PathBuilder {
  char* out;
  size_t size;
  size_t len;
};

bool add(PathBuilder* b, const char* s, size_t n) {
  if (b->len + n >= b->size) {
    errno = ENAMETOOLONG;
    return false;
  }
  memcpy(b->out + b->len, s, n);
  b->len += n;
  b->out[b->len] = '\0';
  return true;
}

bool exists(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

// In folder dir (empty: the current one) finds the entry whose name equals name
// without regard to ASCII case; when several do, the first in byte order. Copies it
// into found and returns true.
bool find_case_insensitive(const char* dir, const char* name, char* found, size_t size) {
  DIR* d = opendir(*dir ? dir : ".");
  if (!d) return false;
  bool hit = false;
  while (struct dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name) != 0) continue;
    if (strlen(e->d_name) >= size) continue;
    if (!hit || strcmp(e->d_name, found) < 0) {
      strcpy(found, e->d_name);
      hit = true;
    }
  }
  closedir(d);
  return hit;
}

// Adds one component; when it names nothing as spelled and look_up is set, takes the
// entry of another case instead.
bool add_component(PathBuilder* b, const char* comp, size_t n, bool look_up) {
  size_t start = b->len;
  if (start > 0 && b->out[start - 1] != '/' && !add(b, "/", 1)) return false;
  size_t name_at = b->len;
  if (!add(b, comp, n)) return false;
  bool special = (n == 1 && comp[0] == '.') || (n == 2 && comp[0] == '.' && comp[1] == '.');
  if (!look_up || special || exists(b->out)) return true;

  char name[256];
  char found[256];
  if (n >= sizeof name) return true;
  memcpy(name, comp, n);
  name[n] = '\0';
  b->out[name_at] = '\0';
  bool hit = find_case_insensitive(b->out, name, found, sizeof found);
  b->len = name_at;
  return add(b, hit ? found : name, strlen(hit ? found : name));
}

}  // namespace

const char* dos_drive_folder(char letter) {
  char var[] = "QV_DRIVE_X";
  var[sizeof var - 2] = static_cast<char>(toupper(static_cast<unsigned char>(letter)));
  const char* folder = getenv(var);  // reads QV_DRIVE_X
  return folder && *folder ? folder : nullptr;
}

int dos_resolve(const char* dos_path, char* out, size_t out_size, int must_exist) {
  if (!dos_path || !*dos_path || out_size == 0) {
    errno = ENOENT;
    return -1;
  }
  PathBuilder b = {out, out_size, 0};
  out[0] = '\0';
  const char* p = dos_path;
  if (isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
    const char* folder = dos_drive_folder(p[0]);
    if (!folder) {
      errno = ENOENT;
      return -1;
    }
    if (!add(&b, folder, strlen(folder))) return -1;
    p += 2;
  } else if (is_separator(p[0])) {
    add(&b, "/", 1);
  }
  while (*p) {
    while (is_separator(*p)) p++;
    const char* end = p;
    while (*end && !is_separator(*end)) end++;
    if (end == p) break;
    bool last = true;
    for (const char* q = end; *q; q++)
      if (!is_separator(*q)) last = false;
    if (!add_component(&b, p, static_cast<size_t>(end - p), !last || must_exist)) return -1;
    p = end;
  }
  if (b.len == 0 && !add(&b, ".", 1)) return -1;
  return 0;
}

int dos_remove(const char* dos_path) {
  char path[PATH_BYTES];
  if (dos_resolve(dos_path, path, sizeof path, 1) != 0) return -1;
  return dos_io_unlink(path);
}

int dos_rename(const char* from, const char* to) {
  char old_path[PATH_BYTES];
  char new_path[PATH_BYTES];
  if (dos_resolve(from, old_path, sizeof old_path, 1) != 0) return -1;
  if (dos_resolve(to, new_path, sizeof new_path, 1) != 0) return -1;
  return dos_io_rename(old_path, new_path);
}

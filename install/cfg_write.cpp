#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/dosfile.h"
#include "dos/dospath.h"
#include "dos/dossave.h"
#include "dos/dosstr.h"
#include "install/cfg_console.h"
#include "install/cfg_file.h"
#include "install/cfg_line.h"
#include "install/cfg_settings.h"
#include "install/cfg_token.h"
#include "install/cfg_values.h"

namespace {

constexpr int LINE_SIZE = 80;
constexpr int OUT_SIZE = 160;

void fail_open(const char* path) {
  char message[64 + DOS_SAVE_PATH_MAX];
  std::snprintf(message, sizeof message, "Cannot open configuration file: %s", path);
  cfg_console_message(message);
}

void fail_create() { cfg_console_message("Cannot create new configuration file: qvcfg.$$$"); }
void fail_write() { cfg_console_message("Cannot write new configuration file: qvcfg.$$$"); }

// Copies one line piece of len bytes, rewriting the value when it sets a key the program
// owns. Returns false on a write error.
bool copy_line(const char* line, size_t len, DosFile* out) {
  char key[CFG_TOKEN_SIZE];
  int after_equals = 0;
  int16_t code = cfg_line_key(line, key, &after_equals);
  if (code == 0 || cfg_is_text_code(code)) return dos_fwrite(line, 1, len, out) == len;
  char value[OUT_SIZE];
  cfg_format_value(code, &settings, value, sizeof value);
  char owned[CFG_OWNED_LINE_MAX];
  size_t n = static_cast<size_t>(cfg_owned_line(line, len, after_equals, value, owned));
  return dos_fwrite(owned, 1, n, out) == n;
}

// Creates the temporary file in the current directory. A stale file of that name goes
// first; the exclusive open never follows a link planted there.
DosFile* create_temp() {
  dos_remove(CFG_TEMP_NAME);
  return dos_fopen(CFG_TEMP_NAME, "wx");
}

// The length of a line piece, which may hold NUL bytes, from the stored bytes it took:
// as many, or one fewer when a CR LF pair became its final line feed.
size_t piece_length(const char* line, long before, long after) {
  long span = after - before;
  if (before < 0 || span <= 0 || span > LINE_SIZE) return std::strlen(line);
  size_t len = static_cast<size_t>(span);
  if (len >= 2 && line[len - 2] == '\n') --len;
  if (len >= LINE_SIZE || line[len] != '\0') return std::strlen(line);
  return len;
}

// Copies the old file into the temporary one, line by line, every byte of a piece that
// is copied. Returns false on an error.
bool copy_file(DosFile* in, DosFile* out, bool* read_error) {
  char line[LINE_SIZE];
  for (long before = dos_ftell(in); dos_fgets(line, LINE_SIZE, in);) {
    long after = dos_ftell(in);
    if (!copy_line(line, piece_length(line, before, after), out)) return false;
    before = after;
  }
  *read_error = dos_ferror(in) != 0;
  return !*read_error;
}

// The temporary file cannot be renamed across filesystems: copy its bytes into a new
// file beside the configuration, which then replaces it in one step.
bool replace_by_copy(const char* target) {
  DosFile* in = dos_fopen(CFG_TEMP_NAME, "rb");
  if (!in) return false;
  DosSave save;
  if (dos_save_begin(&save, target, "wb") != 0) {
    dos_fclose(in);
    return false;
  }
  char buf[4096];
  size_t n;
  bool ok = true;
  while (ok && (n = dos_fread(buf, 1, sizeof buf, in)) > 0) {
    ok = dos_fwrite(buf, 1, n, save.file) == n;
  }
  ok = ok && !dos_ferror(in);
  dos_fclose(in);
  if (!ok) {
    dos_save_abort(&save);
    return false;
  }
  return dos_save_commit(&save) == 0;
}

// Puts the finished temporary file in the place of the configuration.
// The file a save replaces: the configuration itself, or the file its symbolic link
// names, so that a link the user made stays a link. `out` holds the text when needed.
const char* replaced_file(const char* path, char* out, size_t size) {
  char linux_path[DOS_SAVE_PATH_MAX];
  struct stat st;
  if (dos_resolve(path, linux_path, sizeof linux_path, 1) != 0) return path;
  if (lstat(linux_path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char real[PATH_MAX];
  if (!realpath(linux_path, real) || std::strlen(real) >= size) return path;
  std::memcpy(out, real, std::strlen(real) + 1);
  return out;
}

// The new file gets the permissions of the old one (not those of a new file).
void keep_mode(const char* old_path) {
  char old_linux[DOS_SAVE_PATH_MAX];
  char temp_linux[DOS_SAVE_PATH_MAX];
  struct stat st;
  if (dos_resolve(old_path, old_linux, sizeof old_linux, 1) != 0 || stat(old_linux, &st) != 0) return;
  if (dos_resolve(CFG_TEMP_NAME, temp_linux, sizeof temp_linux, 1) != 0) return;
  chmod(temp_linux, st.st_mode & 07777);
}

bool replace_config(const char* path) {
  char real[DOS_SAVE_PATH_MAX];
  const char* target = replaced_file(path, real, sizeof real);
  keep_mode(target);
  if (dos_rename(CFG_TEMP_NAME, target) == 0) return true;
  if (errno != EXDEV) return false;
  bool replaced = replace_by_copy(target);
  dos_remove(CFG_TEMP_NAME);
  return replaced;
}

}  // namespace

int cfg_write(const char* path) {
  if (!path) path = settings.config_path;
  DosFile* in = dos_fopen(path, "r");
  if (!in) {
    fail_open(path);
    return CFG_FAILED;
  }
  DosFile* out = create_temp();
  if (!out) {
    dos_fclose(in);
    fail_create();
    return CFG_FAILED;
  }
  bool read_error = false;
  bool copied = copy_file(in, out, &read_error);
  dos_fclose(in);
  bool written = copied && dos_fsync(out) == 0;
  if (dos_fclose(out) != 0) written = false;
  if (written) written = replace_config(path);
  if (!written) {
    dos_remove(CFG_TEMP_NAME);
    if (read_error) {
      fail_open(path);
    } else {
      fail_write();
    }
    return CFG_FAILED;
  }
  return CFG_OK;
}

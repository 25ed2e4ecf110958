// Failure messages of the configuration module.
#include "install/cfg_messages.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app_message.h"
#include "dos/dosfail.h"
#include "dos/dostext.h"
#include "install/cfg_console.h"

namespace {

// Leaves room for the fixed wording and two long strings, such as a path and a reason that itself
// names a folder; snprintf cuts anything longer.
constexpr int MESSAGE_SIZE = 64 + 2 * 4096;

// The program's own folder's parent: /usr for /usr/bin/qvinstall.
bool install_prefix(char* out, size_t size) {
  char exe[PATH_MAX];
  // readlink adds no terminator, so one byte is held back for the one stored at exe[n].
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return false;
  exe[n] = '\0';
  // The first pass cuts the program's name, the second its folder: /usr/bin/qvinstall, /usr/bin,
  // /usr. A program in /bin leaves an empty prefix, which still counts as found; one directly in /
  // fails on the second pass.
  for (int i = 0; i < 2; ++i) {
    char* slash = std::strrchr(exe, '/');
    if (!slash) return false;
    *slash = '\0';
  }
  if (std::strlen(exe) + 1 > size) return false;
  std::memcpy(out, exe, std::strlen(exe) + 1);
  return true;
}

}  // namespace

const char* cfg_samples_folder() {
  // Static because the caller gets a pointer to it; the next call overwrites the text. The sizeof
  // counts the terminator, so the longest prefix still fits.
  static char folder[PATH_MAX + sizeof "/share/doc/qvtools/examples"];
  char prefix[PATH_MAX];
  if (!install_prefix(prefix, sizeof prefix)) return nullptr;
  std::snprintf(folder, sizeof folder, "%s/share/doc/qvtools/examples", prefix);
  struct stat st;
  if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  return folder;
}

void cfg_message_cannot_open(const char* path, int err) {
  char message[MESSAGE_SIZE];
  app_fail_text(message, sizeof message, "Cannot open configuration file: ", path, err);
  cfg_console_message(message);
  if (dos_drive_hint(path, message, sizeof message)) cfg_console_message(message);
  if (const char* samples = cfg_samples_folder()) {
    std::snprintf(message, sizeof message, "A sample qv.cfg to start from is in %s", samples);
    cfg_console_message(message);
  }
}

void cfg_message_text_refused(const char* path, const char* reason) {
  char message[MESSAGE_SIZE];
  std::snprintf(message, sizeof message, "qvinstall: %s: %s", path, reason);
  cfg_console_message(message);
}

void cfg_message_utf16(const char* path) { cfg_message_text_refused(path, DOS_UTF16_REFUSAL); }

void cfg_message_cannot_save(const char* path, const char* reason) {
  char message[MESSAGE_SIZE];
  std::snprintf(message, sizeof message, "qvinstall: cannot save %s: %s", path, reason);
  cfg_console_message(message);
}

void cfg_temp_reason(char* out, int size, const char* verb, const char* name,
                     const char* folder, int err) {
  char absolute[PATH_MAX];
  // realpath may change errno, which does no harm here because the reason comes from err, saved by
  // the caller. When the folder cannot be resolved, it is shown as given.
  const char* shown = realpath(folder, absolute) ? absolute : folder;
  std::snprintf(out, static_cast<size_t>(size), "cannot %s %s in %s: %s", verb, name, shown,
                dos_strerror(err));
}

// The system's reason for a failure, and the hint for a drive that is not mapped.
#include "dos/dosfail.h"

#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "dos/dospath.h"
#include "dos/dossave.h"

const char* dos_strerror(int err) {
  if (err == DOS_EREADONLY) return "Permission denied (the file is read-only)";
  if (err == DOS_ENOTREG) return "not a regular file";
  // The target comes from the save layer, not from err, so ask before another save can change it.
  // The static buffer is overwritten by the next call with this code.
  if (err == DOS_ELINKFOLDER) {
    static char text[64 + DOS_SAVE_PATH_MAX];
    std::snprintf(text, sizeof text, "a symbolic link to %s, whose folder does not exist",
                  dos_save_link_target());
    return text;
  }
  return std::strerror(err);
}

char dos_unmapped_drive(const char* path) {
  // An empty path fails isalpha on its terminator, so path[1] is not read. The casts keep bytes
  // above 127 from reaching isalpha as negative values.
  if (!path || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':') return 0;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  return dos_drive_folder(letter) ? 0 : letter;
}

int dos_drive_hint(const char* path, char* out, size_t size) {
  // With size 0 nothing is written, yet an unmapped drive still returns 1.
  if (size > 0) out[0] = '\0';
  char letter = dos_unmapped_drive(path);
  if (!letter) return 0;
  std::snprintf(out, size, "drive %c: is not mapped (set QV_DRIVE_%c)", letter, letter);
  return 1;
}

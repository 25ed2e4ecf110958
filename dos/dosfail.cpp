// File-failure messages: the path as given, the system's reason, the drive hint.
#include "dos/dosfail.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "dos/dosargs.h"

const char* dos_strerror(int err) {
  if (err == DOS_EREADONLY) return "Permission denied (the file is read-only)";
  return std::strerror(err);
}

char dos_unmapped_drive(const char* path) {
  // A null or empty path has no drive. The casts matter because isalpha and toupper are undefined
  // for negative char values.
  if (!path || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':') return 0;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  char var[] = "QV_DRIVE_X";
  // Overwrites the X, the last character before the terminator, so "c:\x" looks up QV_DRIVE_C.
  var[sizeof var - 2] = letter;
  const char* folder = std::getenv(var);
  return folder && *folder ? 0 : letter;
}

int dos_drive_hint(const char* path, char* out, size_t size) {
  if (size > 0) out[0] = '\0';
  char letter = dos_unmapped_drive(path);
  if (!letter) return 0;
  // With size 0 nothing is written, yet the result is still 1 for an unmapped drive.
  std::snprintf(out, size, "drive %c: is not mapped (set QV_DRIVE_%c)", letter, letter);
  return 1;
}

void dos_fail_text(char* out, size_t size, const char* stem, const char* path, int err) {
  if (err == 0) {
    std::snprintf(out, size, "%s%s", stem, path);
  } else {
    std::snprintf(out, size, "%s%s: %s", stem, path, dos_strerror(err));
  }
}

void dos_fail(FILE* out, FILE* err, const char* stem, const char* path, int err_no) {
  // The hint needs 40 bytes with its terminator, so it is never cut here.
  char hint[DOS_DRIVE_HINT_SIZE];
  bool unmapped = dos_drive_hint(path, hint, sizeof hint) != 0;
  // Prints through dos_error directly instead of dos_fail_text, so no fixed buffer cuts a long
  // path.
  if (err_no == 0) {
    dos_error(out, err, "%s%s", stem, path);
  } else {
    dos_error(out, err, "%s%s: %s", stem, path, dos_strerror(err_no));
  }
  if (unmapped) dos_error(out, err, "%s", hint);
}

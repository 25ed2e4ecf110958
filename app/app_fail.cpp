// File-failure messages: the path as given, the system's reason, the drive hint.
#include <cstdio>

#include "app/app_message.h"
#include "dos/dosfail.h"
#include "dos/dossave.h"

void app_fail_text(char* out, size_t size, const char* stem, const char* path, int err) {
  if (err == 0) {
    std::snprintf(out, size, "%s%s", stem, path);
  } else {
    std::snprintf(out, size, "%s%s: %s", stem, path, dos_strerror(err));
  }
}

void app_fail(FILE* out, FILE* err, const char* stem, const char* path, int err_no) {
  // The hint has its own buffer and goes out as a separate app_error call, so it becomes a second
  // line with the program's name before it again.
  char hint[DOS_DRIVE_HINT_SIZE];
  bool unmapped = dos_drive_hint(path, hint, sizeof hint) != 0;
  if (err_no == 0) {
    app_error(out, err, "%s%s", stem, path);
  } else {
    app_error(out, err, "%s%s: %s", stem, path, dos_strerror(err_no));
  }
  // Passed through "%s" because the hint is finished text: a percent sign in it must not be read
  // as a format.
  if (unmapped) app_error(out, err, "%s", hint);
}

void app_save_fail_text(char* out, size_t size, const char* stem, const char* path, int err) {
  char reason[DOS_SAVE_PATH_MAX + 128];
  dos_save_reason(err, reason, sizeof reason);
  std::snprintf(out, size, "%s%s: %s", stem, path, reason);
}

void app_save_fail(FILE* out, FILE* err, const char* stem, const char* path, int err_no) {
  // Room for two long texts, the path and a reason that may name its folder; snprintf cuts
  // anything beyond that.
  char text[2 * DOS_SAVE_PATH_MAX + 256];
  app_save_fail_text(text, sizeof text, stem, path, err_no);
  app_error(out, err, "%s", text);
  char hint[DOS_DRIVE_HINT_SIZE];
  if (dos_drive_hint(path, hint, sizeof hint) != 0) app_error(out, err, "%s", hint);
}

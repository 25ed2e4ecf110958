#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/dosfail.h"
#include "dos/dosfile.h"
#include "dos/dossave.h"
#include "dos/dosstr.h"
#include "dos/dostext.h"
#include "install/cfg_file.h"
#include "install/cfg_line.h"
#include "install/cfg_messages.h"
#include "install/cfg_scan.h"
#include "install/cfg_settings.h"
#include "install/cfg_values.h"

namespace {

constexpr int OUT_SIZE = 160;

// Copies one piece, rewriting the value when it sets a key the program owns. Returns
// false on a write error.
bool copy_piece(const CfgPiece& piece, DosFile* out) {
  int16_t code = piece.write_code;
  if (code == 0 || cfg_is_text_code(code)) {
    return dos_fwrite(piece.text, 1, piece.len, out) == piece.len;
  }
  char value[OUT_SIZE];
  cfg_format_value(code, &settings, value, sizeof value);
  char owned[CFG_OWNED_LINE_MAX];
  size_t n = static_cast<size_t>(cfg_owned_line(piece, value, owned));
  return dos_fwrite(owned, 1, n, out) == n;
}

// Copies the old file into the temporary one, piece by piece, every byte of a piece that
// is copied. *stopped_at: the line at which the reading stopped. False on an error.
bool copy_file(DosFile* in, DosFile* out, bool* read_error, int* stopped_at) {
  CfgScan scan;
  cfg_scan_begin(&scan, in);
  while (cfg_scan_next(&scan)) {
    if (!copy_piece(scan.piece, out)) return false;
  }
  *stopped_at = scan.line;
  *read_error = dos_ferror(in) != 0;
  return !*read_error;
}

// True when the bytes hold more than Ctrl-Z and line ends: text that was not read.
bool holds_text(const unsigned char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (bytes[i] != 0x1A && bytes[i] != '\r' && bytes[i] != '\n') return true;
  }
  return false;
}

// The reading stopped at a Ctrl-Z (or at the end): the Ctrl-Z and every byte after it
// go into the new file as they are. Sets *text when they hold text. False on an error.
bool copy_tail(DosFile* in, DosFile* out, bool* read_error, bool* text) {
  *text = false;
  long from = dos_ftell(in);
  int64_t size = dos_fsize(in);
  if (from < 0 || size < 0) return true;  // not a regular file: there is no tail to find
  unsigned char buf[4096];
  for (int64_t at = from; at < size;) {
    int64_t n = dos_fpread(in, buf, sizeof buf, at);
    if (n < 0) {
      *read_error = true;
      return false;
    }
    if (n == 0) break;
    if (holds_text(buf, static_cast<size_t>(n))) *text = true;
    if (dos_fwrite_raw(buf, static_cast<size_t>(n), out) != static_cast<size_t>(n)) return false;
    at += n;
  }
  return true;
}

// The line of the Ctrl-Z after which the last save kept text unread; 0 for none.
int kept_tail_line = 0;

void fail_save(const char* path, const DosSave& save, const char* verb, int err) {
  char reason[2 * DOS_SAVE_PATH_MAX];
  if (save.failed == DOS_SAVE_TARGET) {
    std::snprintf(reason, sizeof reason, "%s", dos_strerror(err));
  } else {
    const char* name = save.temp_name[0] ? save.temp_name : CFG_TEMP_NAME;
    cfg_temp_reason(reason, sizeof reason, verb, name, save.folder, err);
  }
  cfg_message_cannot_save(path, reason);
}

// Writes the new text into the save's temporary file: the byte-order mark the old file
// began with, its lines, and what followed a Ctrl-Z. False on an error.
bool write_new_text(DosFile* in, DosTextKind kind, DosSave* save, bool* read_error) {
  if (kind == DOS_TEXT_UTF8_BOM &&
      dos_fwrite_raw(DOS_UTF8_BOM, DOS_UTF8_BOM_SIZE, save->file) != DOS_UTF8_BOM_SIZE) {
    return false;
  }
  int stopped_at = 0;
  if (!copy_file(in, save->file, read_error, &stopped_at)) return false;
  bool tail_text = false;
  if (!copy_tail(in, save->file, read_error, &tail_text)) return false;
  kept_tail_line = tail_text ? stopped_at : 0;
  return true;
}

}  // namespace

int cfg_write(const char* path) {
  if (!path) path = settings.config_path;
  kept_tail_line = 0;
  DosFile* in = dos_fopen(path, "r");
  if (!in) {
    cfg_message_cannot_open(path, errno);
    return CFG_FAILED;
  }
  DosTextKind kind = dos_text_begin(in);
  if (kind == DOS_TEXT_UTF16) {
    dos_fclose(in);
    cfg_message_utf16(path);
    return CFG_FAILED;
  }
  // The temporary file stands beside the configuration, so that the rename stays on
  // one file system; it never replaces a file of the user's that has its name.
  DosSave save;
  if (dos_save_begin_named(&save, path, "w", CFG_TEMP_NAME) != 0) {
    int err = errno;
    dos_fclose(in);
    fail_save(path, save, "create", err);
    return CFG_FAILED;
  }
  bool read_error = false;
  bool written = write_new_text(in, kind, &save, &read_error);
  int err = errno;
  dos_fclose(in);
  if (!written) {
    dos_save_abort(&save);
  } else if (dos_save_commit(&save) != 0) {
    err = errno;
    written = false;
  }
  if (written) return CFG_OK;
  kept_tail_line = 0;
  if (read_error) {
    cfg_message_cannot_open(path, err);
  } else {
    fail_save(path, save, "write", err);
  }
  return CFG_FAILED;
}

int cfg_write_kept_tail_line() { return kept_tail_line; }

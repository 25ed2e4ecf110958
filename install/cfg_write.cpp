#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/dosfail.h"
#include "dos/dosfile.h"
#include "dos/dossave.h"
#include "dos/dosstr.h"
#include "dos/dostext.h"
#include "install/cfg_change.h"
#include "install/cfg_file.h"
#include "install/cfg_line.h"
#include "install/cfg_messages.h"
#include "install/cfg_scan.h"
#include "install/cfg_settings.h"
#include "install/cfg_token.h"
#include "install/cfg_values.h"

namespace {


// One pass of the writer over the file: the settings as the old file reads up to the
// piece at hand and as the new file will, what changed so far, and who is told of each
// piece.
struct Pass {
  Settings running;
  Settings written;
  CfgChanges* changes;
  CfgPieceVisit visit;
  void* ctx;
  // The piece before was rewritten while its old value ran on into this one: the rest
  // of the old value goes with it.
  bool drop_value_tail;
  // The text written last ended in a CR.
  bool after_cr;
};

bool ends_line(const CfgPiece& piece) {
  return piece.len > 0 && piece.text[piece.len - 1] == '\n';
}

// A rewritten piece that does not end its line and has no comment: its old value may
// run on into the next piece.
bool value_runs_on(const CfgPiece& piece) {
  if (ends_line(piece) || piece.comment_at >= 0 || piece.len == 0) return false;
  return cfg_char_index(piece.text[piece.len - 1], CFG_WHITE) < 0;
}

// The rest of an old value at the start of a piece: up to a blank, a comment or the
// line's end.
size_t value_tail(const CfgPiece& piece) {
  size_t n = 0;
  while (n < piece.len && piece.text[n] != '\n' && piece.text[n] != '%' &&
         cfg_char_index(piece.text[n], CFG_WHITE) < 0) {
    ++n;
  }
  return n;
}

bool owned(int16_t code) { return code != 0 && !cfg_is_text_code(code); }

// The record whose value an owned piece is to be written with, or null when it keeps
// its bytes. A piece of a setting that changes keeps them when it reads as the value in
// force already, where it stands in the new file. Any other keeps them when it reads
// there as it read in the old file; a list line whose slots follow the screen height
// may not, once a videoheight line before it was rewritten, and is then written with
// the value it had (in `meant`).
const Settings* value_to_write(const CfgPiece& piece, Pass* pass, Settings* meant) {
  int16_t code = piece.write_code;
  if (cfg_change_counts(code)) {
    return cfg_piece_reads_as_in_force(piece, &pass->written) ? nullptr : &settings;
  }
  Settings there;
  bool took = cfg_piece_takes_value(piece, &pass->running, meant);
  bool takes = cfg_piece_takes_value(piece, &pass->written, &there);
  if (took == takes && (!took || cfg_change_same(code, meant, &there))) return nullptr;
  return took ? meant : nullptr;
}

// The piece's new text in out (CFG_OWNED_LINE_MAX bytes): the piece itself, or the piece
// with a new value (value_to_write). Its length.
size_t new_text(const CfgPiece& piece, Pass* pass, const char** text, char* out) {
  *text = piece.text;
  if (pass->drop_value_tail) {
    pass->drop_value_tail = false;
    size_t tail = value_tail(piece);
    *text = piece.text + tail;
    return piece.len - tail;
  }
  int16_t code = piece.write_code;
  if (!owned(code)) return piece.len;
  Settings meant;
  const Settings* from = value_to_write(piece, pass, &meant);
  if (!from) return piece.len;
  char value[CFG_VALUE_SIZE];
  cfg_format_value(code, from, value, sizeof value);
  size_t n = static_cast<size_t>(cfg_owned_line(piece, value, out));
  pass->drop_value_tail = value_runs_on(piece);
  *text = out;
  return n;
}

// Writes a piece's new text with the line end the old piece had: CR LF, or a line feed
// alone where the file had one (a file converted to LF line ends stays so). A line end
// right after a CR of the text's own (a protocol value, also at the end of the piece
// before) is CR LF, so that the CR is read back as itself.
bool write_text(const char* text, size_t len, bool crlf, bool after_cr, DosFile* out) {
  bool line_end = len > 0 && text[len - 1] == '\n';
  size_t body = line_end ? len - 1 : len;
  if (dos_fwrite_raw(text, body, out) != body) return false;
  if (!line_end) return true;
  if (body > 0 ? text[body - 1] == '\r' : after_cr) crlf = true;
  const char* end = crlf ? "\r\n" : "\n";
  size_t n = crlf ? 2 : 1;
  return dos_fwrite_raw(end, n, out) == n;
}

// Takes one piece through the pass: its new text written to out (when there is one)
// and shown to the visitor, the change counted. False on a write error.
bool copy_piece(const CfgPiece& piece, Pass* pass, DosFile* out) {
  char owned_line[CFG_OWNED_LINE_MAX];
  const char* text = nullptr;
  size_t len = new_text(piece, pass, &text, owned_line);
  if (len != piece.len || std::memcmp(text, piece.text, len) != 0) {
    ++pass->changes->pieces;
    if (piece.write_code > 0 && piece.write_code < CFG_CODES) {
      pass->changes->rewritten[piece.write_code] = true;
    }
  }
  if (owned(piece.write_code)) cfg_read_piece_into(&pass->running, piece);
  CfgPiece now;
  cfg_scan_text(text, len, &now);
  if (owned(now.write_code)) cfg_read_piece_into(&pass->written, now);
  if (pass->visit) pass->visit(pass->ctx, piece, text, len);
  bool after_cr = pass->after_cr;
  if (len > 0) pass->after_cr = text[len - 1] == '\r';
  return !out || write_text(text, len, piece.crlf, after_cr, out);
}

// Copies the old file into the temporary one (or into nothing, for a plan), piece by
// piece, every byte of a piece that is copied. *stopped_at: the line at which the
// reading stopped. False on an error.
bool copy_file(DosFile* in, Pass* pass, DosFile* out, bool* read_error, int* stopped_at) {
  CfgScan scan;
  cfg_scan_begin(&scan, in);
  while (cfg_scan_next(&scan)) {
    if (!copy_piece(scan.piece, pass, out)) return false;
  }
  *stopped_at = scan.line;
  *read_error = dos_ferror(in) != 0;
  return !*read_error;
}

void pass_begin(Pass* pass, CfgChanges* changes, CfgPieceVisit visit, void* ctx) {
  std::memset(changes, 0, sizeof *changes);
  cfg_defaults(&pass->running);
  pass->written = pass->running;
  pass->changes = changes;
  pass->visit = visit;
  pass->ctx = ctx;
  pass->drop_value_tail = false;
  pass->after_cr = false;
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
  Pass pass;
  CfgChanges changes;
  pass_begin(&pass, &changes, nullptr, nullptr);
  if (!copy_file(in, &pass, save->file, read_error, &stopped_at)) return false;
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

int cfg_write_plan(const char* path, CfgChanges* changes, CfgPieceVisit visit, void* ctx) {
  kept_tail_line = 0;
  DosFile* in = dos_fopen(path, "r");
  if (!in) {
    cfg_message_cannot_open(path, errno);
    return CFG_FAILED;
  }
  if (dos_text_begin(in) == DOS_TEXT_UTF16) {
    dos_fclose(in);
    cfg_message_utf16(path);
    return CFG_FAILED;
  }
  Pass pass;
  pass_begin(&pass, changes, visit, ctx);
  bool read_error = false;
  int stopped_at = 0;
  copy_file(in, &pass, nullptr, &read_error, &stopped_at);
  int err = errno;
  dos_fclose(in);
  if (!read_error) return CFG_OK;
  cfg_message_cannot_open(path, err);
  return CFG_FAILED;
}

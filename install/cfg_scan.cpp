#include "install/cfg_scan.h"

#include <cstring>

#include "dos/dosstr.h"
#include "install/cfg_settings.h"

namespace {

bool is_blank(char c) { return cfg_char_index(c, CFG_WHITE) >= 0; }

// The first "%" at or after `from` and before `end` outside double quotes, a character
// after the escape taken literally; -1 for none.
int comment_start(const char* text, int end, int from) {
  bool in_quotes = false;
  for (int i = from; i < end; ++i) {
    char c = text[i];
    if (c == CFG_ESCAPE) {
      ++i;
    } else if (cfg_char_index(c, CFG_QUOTES) >= 0) {
      in_quotes = !in_quotes;
    } else if (c == '%' && !in_quotes) {
      return i;
    }
  }
  return -1;
}

// The length of a piece, which may hold NUL bytes, from the stored bytes it took: as
// many, or one fewer when a CR LF pair became its final line feed. Without offsets (a
// pipe) it ends at its first NUL.
size_t piece_length(const char* text, long before, long after) {
  long span = after - before;
  if (before < 0 || span <= 0 || span > CFG_LINE_SIZE) return std::strlen(text);
  size_t len = static_cast<size_t>(span);
  if (len >= 2 && text[len - 2] == '\n') --len;
  if (len >= CFG_LINE_SIZE || text[len] != '\0') return std::strlen(text);
  return len;
}

// The first token, in the reader's case and as spelled; the index right after it and
// its break (the "=" of a key).
int scan_key(CfgPiece* p, char* brk) {
  int quoted = 0;
  int after = 0;
  p->key[0] = '\0';
  cfg_next_token(CFG_CASE_LOWER, p->key, CFG_TOKEN_SIZE, p->text, CFG_WHITE, CFG_KEY_BREAKS,
                 CFG_QUOTES, CFG_ESCAPE, brk, &after, &quoted);
  int again = 0;
  p->spelled[0] = '\0';
  cfg_next_token(CFG_CASE_KEEP, p->spelled, CFG_TOKEN_SIZE, p->text, CFG_WHITE, CFG_KEY_BREAKS,
                 CFG_QUOTES, CFG_ESCAPE, brk, &again, &quoted);
  return after;
}

int16_t code_in_any_case(const char* spelled) {
  char folded[CFG_TOKEN_SIZE];
  std::memcpy(folded, spelled, sizeof folded);
  return cfg_key_code(dos_strlwr(folded));
}

}  // namespace

void cfg_scan_text(const char* text, size_t len, CfgPiece* p) {
  p->text = text;
  p->len = len;
  p->crlf = true;
  p->line = 1;
  char brk = 0;
  int after_equals = scan_key(p, &brk);
  p->read_code = 0;
  p->write_code = 0;
  p->value_at = -1;
  p->comment_at = -1;
  if (brk != '=') return;
  p->read_code = cfg_key_code(p->key);
  p->write_code = code_in_any_case(p->spelled);
  int end = static_cast<int>(len);
  if (end > 0 && text[end - 1] == '\n') --end;
  int value_at = after_equals;
  while (value_at < end && is_blank(text[value_at])) ++value_at;
  p->value_at = value_at;
  p->comment_at = comment_start(text, end, value_at);
}

void cfg_scan_begin(CfgScan* scan, DosFile* file) {
  scan->file = file;
  scan->before = dos_ftell(file);
  scan->line = 1;
}

bool cfg_scan_next(CfgScan* scan) {
  if (!dos_fgets(scan->buffer, CFG_LINE_SIZE, scan->file)) return false;
  long after = dos_ftell(scan->file);
  size_t len = piece_length(scan->buffer, scan->before, after);
  cfg_scan_text(scan->buffer, len, &scan->piece);
  // A stored line feed alone is one byte of the file, a CR LF pair two.
  bool line_end = len > 0 && scan->buffer[len - 1] == '\n';
  scan->piece.crlf = !line_end || scan->before < 0 || after - scan->before != static_cast<long>(len);
  scan->piece.line = scan->line;
  const CfgPiece& p = scan->piece;
  if (p.len > 0 && p.text[p.len - 1] == '\n') ++scan->line;
  scan->before = after;
  return true;
}

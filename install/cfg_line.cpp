#include "install/cfg_line.h"

#include <cstring>

#include "install/cfg_token.h"

namespace {

bool is_blank(char c) { return cfg_char_index(c, CFG_WHITE) >= 0; }

// A value that ends in an escape with nothing after it to take (the protocol value
// of a line feed) reads right only when the line ends there.
bool ends_in_bare_escape(const char* value) {
  size_t n = std::strlen(value);
  size_t escapes = 0;
  while (escapes < n && value[n - 1 - escapes] == CFG_ESCAPE) ++escapes;
  return escapes % 2 == 1;
}

}  // namespace

int cfg_owned_line(const CfgPiece& piece, const char* value, char* out) {
  const char* line = piece.text;
  int end = static_cast<int>(piece.len);
  if (end > 0 && line[end - 1] == '\n') --end;
  int value_at = piece.value_at;
  int comment = ends_in_bare_escape(value) ? -1 : piece.comment_at;

  int n = 0;
  std::memcpy(out, line, value_at);
  n += value_at;
  size_t value_len = std::strlen(value);
  std::memcpy(out + n, value, value_len);
  n += static_cast<int>(value_len);
  if (comment >= 0) {
    if (comment > 0 && is_blank(line[comment - 1])) {
      int blanks = comment > n ? comment - n : 1;
      std::memset(out + n, ' ', blanks);
      n += blanks;
    }
    std::memcpy(out + n, line + comment, end - comment);
    n += end - comment;
  }
  // A piece that does not end its line (a line longer than a piece) stays one line
  // with the pieces after it; a value that ends in a bare escape needs the line end.
  bool line_end = (piece.len > 0 && line[piece.len - 1] == '\n') || ends_in_bare_escape(value);
  if (line_end) out[n++] = '\n';
  return n;
}

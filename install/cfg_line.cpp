#include "install/cfg_line.h"

#include <cstring>

#include "dos/dosstr.h"
#include "install/cfg_settings.h"
#include "install/cfg_token.h"

namespace {

bool is_blank(char c) { return cfg_char_index(c, CFG_WHITE) >= 0; }

// The index of the comment's "%" at or after `from`, or -1: the first one outside
// double quotes, a character after the escape taken literally.
int comment_start(const char* line, int end, int from) {
  bool in_quotes = false;
  for (int i = from; i < end; ++i) {
    char c = line[i];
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

// A value that ends in an escape with nothing after it to take (the protocol value
// of a line feed) reads right only when the line ends there.
bool ends_in_bare_escape(const char* value) {
  size_t n = std::strlen(value);
  size_t escapes = 0;
  while (escapes < n && value[n - 1 - escapes] == CFG_ESCAPE) ++escapes;
  return escapes % 2 == 1;
}

}  // namespace

int16_t cfg_line_key(const char* line, char* key, int* after_equals) {
  key[0] = '\0';
  char brk = 0;
  int quoted = 0;
  *after_equals = 0;
  cfg_next_token(CFG_CASE_KEEP, key, CFG_TOKEN_SIZE, line, CFG_WHITE, CFG_KEY_BREAKS,
                 CFG_QUOTES, CFG_ESCAPE, &brk, after_equals, &quoted);
  if (brk != '=') return 0;
  char folded[CFG_TOKEN_SIZE];
  std::memcpy(folded, key, sizeof folded);
  dos_strlwr(folded);
  return cfg_key_code(folded);
}

int cfg_owned_line(const char* line, size_t len, int after_equals, const char* value,
                   char* out) {
  int end = static_cast<int>(len);
  if (end > 0 && line[end - 1] == '\n') --end;
  int value_at = after_equals;
  while (value_at < end && is_blank(line[value_at])) ++value_at;
  int comment = ends_in_bare_escape(value) ? -1 : comment_start(line, end, value_at);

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
  out[n++] = '\n';
  return n;
}

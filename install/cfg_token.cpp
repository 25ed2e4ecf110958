/*
 * Cuts one token out of a line with a small state machine. cfg_next_token classifies each
 * character and hands it to the matching handler, which may store it, change the state and say how
 * far to move. The handlers and cfg_store_char share the file-wide scan record, so only one scan
 * can run at a time. Callers pass the updated position back in to get the next token.
 */
#include "install/cfg_token.h"

namespace {

// TOK_WHITE skips leading blanks; TOK_AFTER means the token is complete and only its break is
// still sought.
enum TokenState { TOK_WHITE = 0, TOK_WORD = 1, TOK_QUOTE = 2, TOK_AFTER = 3 };

// The state of the scan in progress, reset at the start of every call.
struct TokenScan {
  TokenState state;
  char open_quote;
  int case_mode;
  // Both the count of characters kept and the index of the next write.
  int stored;
};

TokenScan scan;

enum CharClass { CH_BREAK, CH_QUOTE, CH_WHITE, CH_ESCAPE, CH_OTHER };

// The order decides for a character found in several sets: a break wins over a quote, then white,
// then the escape.
CharClass classify(char c, const char* white, const char* breaks, const char* quotes,
                   char escape) {
  if (cfg_char_index(c, breaks) >= 0) return CH_BREAK;
  if (cfg_char_index(c, quotes) >= 0) return CH_QUOTE;
  if (cfg_char_index(c, white) >= 0) return CH_WHITE;
  if (c == escape) return CH_ESCAPE;
  return CH_OTHER;
}

char fold(char c, int case_mode) {
  if (case_mode == CFG_CASE_UPPER && c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  if (case_mode == CFG_CASE_LOWER && c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  return c;
}

// What one character does to the scan: go on past `advance` characters, or end after
// consuming `advance` characters.
struct Step {
  bool end;
  int advance;
};

constexpr Step GO_ON = {false, 1};
// Advancing by 0 leaves the character for the next call to start with.
constexpr Step END_HERE = {true, 0};

Step on_break(char c, char* token, int size, char* break_used) {
  if (scan.state == TOK_QUOTE) {
    cfg_store_char(token, size, c);
    return GO_ON;
  }
  *break_used = c;
  return {true, 1};
}

Step on_quote(char c, char* token, int size, char* break_used, int* quoted) {
  switch (scan.state) {
    case TOK_WHITE:
      scan.open_quote = c;
      *quoted = 1;
      scan.state = TOK_QUOTE;
      return GO_ON;
    case TOK_QUOTE:
      if (c == scan.open_quote) {
        scan.open_quote = 0;
        scan.state = TOK_AFTER;
      } else {
        cfg_store_char(token, size, c);
      }
      return GO_ON;
    default:  // a quote right after a token starts the next one
      *break_used = c;
      return END_HERE;
  }
}

Step on_white(char c, char* token, int size) {
  // The scan goes on past the blanks so that a following break is still reported: "ab ," ends with
  // ',', while "ab cd" ends before 'c' with break 0.
  if (scan.state == TOK_WORD) scan.state = TOK_AFTER;
  if (scan.state == TOK_QUOTE) cfg_store_char(token, size, c);
  return GO_ON;
}

Step on_escape(char c, char next, char* token, int size) {
  if (next == '\0') {  // a final escape stands for itself
    cfg_store_char(token, size, c);
    return {true, 1};
  }
  if (scan.state == TOK_AFTER) return END_HERE;
  if (scan.state == TOK_WHITE) scan.state = TOK_WORD;
  // Outside quotes an escaped letter is still folded; the escape only takes away a character's
  // special role.
  cfg_store_char(token, size, next);
  return {false, 2};
}

Step on_other(char c, char* token, int size) {
  if (scan.state == TOK_AFTER) return END_HERE;
  if (scan.state == TOK_WHITE) scan.state = TOK_WORD;
  cfg_store_char(token, size, c);
  return GO_ON;
}

}  // namespace

int cfg_char_index(char c, const char* set) {
  for (int i = 0; set[i] != '\0'; ++i) {
    if (set[i] == c) return i;
  }
  return -1;
}

void cfg_store_char(char* token, int token_size, char c) {
  if (scan.stored >= token_size - 1) return;
  token[scan.stored++] = scan.state == TOK_QUOTE ? c : fold(c, scan.case_mode);
}

// With lower folding, "Baud = 9600\n" gives the key "baud", break '=' and position 6; the value
// scan from there gives "9600" and break '\n'.
int cfg_next_token(int case_mode, char* token, int token_size, const char* line,
                   const char* white, const char* breaks, const char* quotes, char escape,
                   char* break_used, int* position, int* quoted) {
  *break_used = 0;
  *quoted = 0;
  int pos = *position;
  // The token keeps its old content here, so callers empty it first; read_list relies on this when
  // a line ends after a comma.
  if (line[pos] == '\0') return 1;
  scan = {TOK_WHITE, 0, case_mode, 0};
  for (;;) {
    char c = line[pos];
    Step step = GO_ON;
    switch (classify(c, white, breaks, quotes, escape)) {
      case CH_BREAK: step = on_break(c, token, token_size, break_used); break;
      case CH_QUOTE: step = on_quote(c, token, token_size, break_used, quoted); break;
      case CH_WHITE: step = on_white(c, token, token_size); break;
      case CH_ESCAPE: step = on_escape(c, line[pos + 1], token, token_size); break;
      case CH_OTHER: step = on_other(c, token, token_size); break;
    }
    pos += step.advance;
    if (step.end || line[pos] == '\0') break;
  }
  // At most token_size - 1 characters were stored, so the terminator fits.
  if (token_size > 0) token[scan.stored] = '\0';
  *position = pos;
  return 0;
}

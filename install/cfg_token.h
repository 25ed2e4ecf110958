#pragma once
// The tokenizer that splits a configuration line into a key and its values.

// Case modes of a scan: unquoted characters kept, folded up or folded down.
constexpr int CFG_CASE_KEEP = 0;
constexpr int CFG_CASE_UPPER = 1;
constexpr int CFG_CASE_LOWER = 2;

// Every token buffer: at most 79 characters and the terminator.
constexpr int CFG_TOKEN_SIZE = 80;

// The character sets of the configuration file.
constexpr const char* CFG_WHITE = " ";
constexpr const char* CFG_KEY_BREAKS = "=%\n";
constexpr const char* CFG_ELEMENT_BREAKS = ",%\n";
constexpr const char* CFG_VALUE_BREAKS = "%\n";
constexpr const char* CFG_QUOTES = "\"";
constexpr char CFG_ESCAPE = '`';

// Scans the next token of line from *position into token (token_size bytes). white,
// breaks and quotes are character sets; escape takes the next character literally.
// *break_used: the break or quote character that ended the token, or 0 when it ended at
// the line's end, at an escape or at the start of a next token. *position moves past
// what was consumed; *quoted is 1 when a quote was opened. Returns 1 (token untouched)
// when line[*position] is the terminator on entry, else 0.
int cfg_next_token(int case_mode, char* token, int token_size, const char* line,
                   const char* white, const char* breaks, const char* quotes, char escape,
                   char* break_used, int* position, int* quoted);

// Index of the first c in set, or -1 (never matches the terminator).
int cfg_char_index(char c, const char* set);

// Appends c to the token of the scan in progress, folded by its case mode unless inside
// quotes; dropped when the token already holds token_size - 1 characters.
void cfg_store_char(char* token, int token_size, char c);

#pragma once
// The memo file's lines as they were read, so that a save rewrites only what changed.
//
// Every line is kept byte for byte, its line end included. The line an entry's memo
// was read from belongs to that entry and moves with it when entries are exchanged;
// every other line (no entry number, a number outside 1-100, no colon, an earlier memo
// of the same entry, a blank line) stays behind the memo line before it, or at the
// start of the file. A save writes, for each entry in turn, its memo line as it was
// while the memo is still the one read from it and the entry keeps its number; with
// the new number and the whole text read (more than MEMO_MAX characters, or what
// followed a carriage return) when only the number changed; anew when the memo
// changed; and then the other lines that followed it.
#include <cstddef>
#include <cstdint>

// The bytes and lines kept, at most: a larger memo file is refused when it is read.
constexpr size_t FON_MEMO_KEEP_BYTES = 65536;
constexpr int FON_MEMO_KEEP_LINES = 4096;

void fon_memo_keep_reset();
// Keeps one line: its n bytes up to and with its LF (none at the end of the file).
// entry: the entry (1-100) whose memo it holds, the text beginning at text_at; 0 for a
// line that holds none. False when the store is full.
bool fon_memo_keep_line(const char* bytes, size_t n, int entry, size_t text_at);
// Once the whole file is kept: the lines that hold no memo placed behind theirs.
void fon_memo_keep_done();
// Entries a and b (1-100) exchange their memo lines.
void fon_memo_keep_swap(int a, int b);
// Which line each entry's memo came from, to be put back as it was (an undo).
void fon_memo_keep_take(int16_t* lines);
void fon_memo_keep_put(const int16_t* lines);
// The memo file's lines for the memos as they are now (fon_memo), into out (size
// bytes); their count.
size_t fon_memo_keep_bytes(char* out, size_t size);

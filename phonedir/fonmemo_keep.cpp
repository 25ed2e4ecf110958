// The memo file's lines kept as read, and written back around the memos that changed.
#include "phonedir/fonmemo_keep.h"

#include <cstdint>
#include <cstring>

#include "phonedir/fonfile.h"

namespace {

struct Line {
  uint32_t at, len;  // its bytes in the pool
  uint32_t text_at;  // a memo line: where the memo begins in it
  int16_t entry;     // the entry it was read for; 0: no memo
  int16_t behind;    // a line without memo: the memo line it follows, -1 the start
  bool memo;         // the line the entry's memo came from (the last of that entry's)
};

char pool[FON_MEMO_KEEP_BYTES];
size_t used = 0;
Line lines[FON_MEMO_KEEP_LINES];
int count = 0;
int16_t memo_line[FON_RECORDS];  // per entry: the line its memo came from, -1 none
bool open_line = false;          // the last bytes written had no line end yet

// The memo as the reader took it from line i: up to a carriage return, MEMO_MAX at most.
bool memo_unchanged(int i, const char* memo) {
  const char* text = pool + lines[i].at + lines[i].text_at;
  size_t rest = lines[i].len - lines[i].text_at;
  size_t n = 0;
  while (n < rest && text[n] != '\r' && text[n] != '\n') n++;
  if (n > MEMO_MAX) n = MEMO_MAX;
  return std::strlen(memo) == n && std::memcmp(memo, text, n) == 0;
}

// The bytes being made, and the room for them.
struct Out {
  char* at;
  size_t n, size;
};

void append(Out* o, const char* bytes, size_t n) {
  if (n > o->size - o->n) n = o->size - o->n;
  std::memcpy(o->at + o->n, bytes, n);
  o->n += n;
}

// A last line kept without its line end gets one once another line follows it.
void end_open_line(Out* o) {
  if (!open_line) return;
  open_line = false;
  append(o, "\r\n", 2);
}

void put(Out* o, const char* bytes, size_t n) {
  end_open_line(o);
  if (n == 0) return;
  open_line = bytes[n - 1] != '\n';
  append(o, bytes, n);
}

void put_lines_behind(Out* o, int memo) {
  for (int i = 0; i < count; i++) {
    const Line& l = lines[i];
    if (!l.memo && l.behind == memo) put(o, pool + l.at, l.len);
  }
}

void put_entry(Out* o, int n) {
  const char* memo = fon_memo(n);
  int i = memo_line[n - 1];
  char head[16];
  if (i >= 0 && memo_unchanged(i, memo)) {
    const Line& l = lines[i];
    if (l.entry == n) return put(o, pool + l.at, l.len);
    end_open_line(o);
    append(o, head, static_cast<size_t>(std::snprintf(head, sizeof head, "%d:", n)));
    return put(o, pool + l.at + l.text_at, l.len - l.text_at);
  }
  if (memo[0] == '\0') return;
  end_open_line(o);
  append(o, head, static_cast<size_t>(std::snprintf(head, sizeof head, "%d:", n)));
  append(o, memo, std::strlen(memo));
  append(o, "\r\n", 2);
}

}  // namespace

void fon_memo_keep_reset() {
  used = 0;
  count = 0;
  for (auto& m : memo_line) m = -1;
}

bool fon_memo_keep_line(const char* bytes, size_t n, int entry, size_t text_at) {
  if (count == FON_MEMO_KEEP_LINES || n > FON_MEMO_KEEP_BYTES - used) return false;
  std::memcpy(pool + used, bytes, n);
  lines[count] = {static_cast<uint32_t>(used), static_cast<uint32_t>(n), static_cast<uint32_t>(text_at),
                  static_cast<int16_t>(entry), -1, false};
  if (entry >= 1 && entry <= FON_RECORDS) memo_line[entry - 1] = static_cast<int16_t>(count);
  used += n;
  count++;
  return true;
}

void fon_memo_keep_done() {
  int16_t behind = -1;
  for (int i = 0; i < count; i++) {
    lines[i].memo = lines[i].entry > 0 && memo_line[lines[i].entry - 1] == i;
    if (lines[i].memo) {
      behind = static_cast<int16_t>(i);
    } else {
      lines[i].behind = behind;
    }
  }
}

void fon_memo_keep_swap(int a, int b) {
  if (a < 1 || b < 1 || a > FON_RECORDS || b > FON_RECORDS) return;
  int16_t t = memo_line[a - 1];
  memo_line[a - 1] = memo_line[b - 1];
  memo_line[b - 1] = t;
}

void fon_memo_keep_take(int16_t* out) { std::memcpy(out, memo_line, sizeof memo_line); }

void fon_memo_keep_put(const int16_t* in) { std::memcpy(memo_line, in, sizeof memo_line); }

size_t fon_memo_keep_bytes(char* out, size_t size) {
  Out o = {out, 0, size};
  open_line = false;
  put_lines_behind(&o, -1);
  for (int n = 1; n <= FON_RECORDS; n++) {
    put_entry(&o, n);
    int i = memo_line[n - 1];
    if (i >= 0) put_lines_behind(&o, i);
  }
  return o.n;
}

// Reading one memo line, and telling which lines a save would drop or cut.
#include "phonedir/fonmemo_line.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "phonedir/fonfile.h"

namespace {

// Splits a memo line into entry number and text, and words notes for lines that are not shown
// whole. fon_memo_parse sorts a line into a kind, and fon_memo_note turns that kind into notes,
// which stay in a fixed table until fon_memo_notes_forget empties it. Notes beyond the table are
// only counted, and fon_memo_note_line reports that count after the last one kept.
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The text in the result points into line and is not cut to MEMO_MAX, so it holds only while that
// buffer is unchanged.
FonMemoLine fon_memo_parse(const char* line) {
  FonMemoLine l{};
  while (*line == ':') line++;
  const char* s = line;
  while (is_blank(*s)) s++;
  if (*s == '\0') {
    l.kind = FON_MEMO_LINE_BLANK;
    return l;
  }
  if (*s == '+') s++;
  const char* digits = s;
  int n = 0;
  // n stops growing once past FON_RECORDS, so a long number cannot overflow: 1234567 stays at 123,
  // still out of range. The digits are all passed over even so.
  for (; is_digit(*s); s++) n = n <= FON_RECORDS ? n * 10 + (*s - '0') : n;
  size_t count = static_cast<size_t>(s - digits);
  // The first colon after any leading ones, wherever it stands: "12 abc:hi" gives entry 12 the
  // memo "hi".
  const char* colon = std::strchr(line, ':');
  if (count == 0) {
    l.kind = FON_MEMO_LINE_NO_NUMBER;
  } else if (n < 1 || n > FON_RECORDS) {
    l.kind = FON_MEMO_LINE_RANGE;
    size_t shown = count < sizeof l.digits - 1 ? count : sizeof l.digits - 1;
    std::memcpy(l.digits, digits, shown);
    l.digits[shown] = '\0';
  } else if (!colon) {
    l.kind = FON_MEMO_LINE_NO_COLON;
    l.number = n;
  } else {
    l.kind = FON_MEMO_LINE_MEMO;
    l.number = n;
    l.text = colon + 1;
    l.len = std::strcspn(l.text, "\r");
    const char* rest = l.text + l.len;
    // Carriage returns alone do not count as lost text: "hi\r\r" leaves this false, "hi\rmore"
    // sets it.
    l.after_cr = rest[std::strspn(rest, "\r")] != '\0';
  }
  return l;
}

namespace {

constexpr size_t NOTE_SIZE = 160;

char kept[FON_MEMO_NOTES_MAX][NOTE_SIZE];
int kept_count = 0;
int more = 0;  // notes beyond the table

// A note after "<memo path>:<line no>: ".
void keep(int line_no, const char* format, ...) __attribute__((format(printf, 2, 3)));
void keep(int line_no, const char* format, ...) {
  if (kept_count == FON_MEMO_NOTES_MAX) {
    more++;
    return;
  }
  char* note = kept[kept_count++];
  int n = std::snprintf(note, NOTE_SIZE, "%d: ", line_no);
  va_list args;
  va_start(args, format);
  std::vsnprintf(note + n, NOTE_SIZE - static_cast<size_t>(n), format, args);
  va_end(args);
}

}  // namespace

void fon_memo_note(int line_no, const FonMemoLine* l, int earlier_line) {
  switch (l->kind) {
    case FON_MEMO_LINE_NO_NUMBER: keep(line_no, "no entry number: no memo, the line kept as it is"); break;
    case FON_MEMO_LINE_RANGE:
      keep(line_no, "entry number %s is not 1-%d: no memo, the line kept as it is", l->digits, FON_RECORDS);
      break;
    case FON_MEMO_LINE_NO_COLON:
      keep(line_no, "no colon after entry number %d: no memo, the line kept as it is", l->number);
      break;
    case FON_MEMO_LINE_MEMO:
      // The three tests are independent, so one memo line can leave up to three notes.
      if (earlier_line > 0)
        keep(line_no, "memo of entry %d again: the one of line %d not shown, kept as it is", l->number, earlier_line);
      if (l->len > MEMO_MAX) keep(line_no, "memo of entry %d shown cut to %d characters, kept whole", l->number, MEMO_MAX);
      if (l->after_cr)
        keep(line_no, "memo of entry %d ends at a carriage return: the rest not shown, kept as it is", l->number);
      break;
    case FON_MEMO_LINE_BLANK: break;
  }
}

void fon_memo_notes_forget() {
  kept_count = 0;
  more = 0;
}

int fon_memo_note_count() { return kept_count; }

const char* fon_memo_note_text(int i) { return i >= 0 && i < kept_count ? kept[i] : nullptr; }

int fon_memo_notes_more() { return more; }

bool fon_memo_note_line(const char* path, int i, char* out, size_t size) {
  char memo_path[FON_MEMO_PATH_MAX];
  fon_memo_path_for_message(path, memo_path, sizeof memo_path);
  if (i >= 0 && i < kept_count) {
    std::snprintf(out, size, "%s:%s", memo_path, kept[i]);
    return true;
  }
  // The index just past the last note gives the summary, so a caller can count i up from 0 until
  // false comes back.
  if (i != kept_count || more == 0) return false;
  std::snprintf(out, size, "%s: %d more lines not shown whole, kept as they are", memo_path, more);
  return true;
}

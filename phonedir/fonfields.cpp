// The fields of a record as values: read from their columns, checked, written back.
#include "phonedir/fonfields.h"

#include <cstdio>
#include <cstring>

namespace {

// Converts between the fixed columns of a record and plain text values, driven by one table that
// gives each field its kind, place and width. Reading turns columns into a value, checking decides
// whether a value may be stored, and writing lays it out in the columns again. Writing relies on
// the check having passed, so fon_field_put runs them in that order and leaves the record alone on
// a refusal. Columns that do not hold a proper value are mostly read back as they stand, not
// replaced by a guess.
enum Kind { TEXT, PHONE, BAUD, CHOICE, COUNT, DATE, FIXED, MEMO };

struct FieldInfo {
  const char* name;
  Kind kind;
  int column;          // first column in the record; -1 for the memo
  int width;           // columns in the record, and the most characters of a value
  const char* choices;  // CHOICE: the characters allowed
  const char* what;     // CHOICE, BAUD, COUNT: "is not <what>"
};

// Indexed by FonField, so the rows must stay in the order of that enum. Columns 84, 94 and 110-111
// belong to no row; fon_field_put_frame fills the bytes outside the fields.
const FieldInfo FIELDS[FON_FIELDS] = {
    {"name", TEXT, 0, 30, nullptr, nullptr},
    {"phone", PHONE, 60, 15, nullptr, nullptr},
    {"baud", BAUD, 75, 6, nullptr, "a speed"},
    {"parity", CHOICE, 81, 1, "NOE", "a parity (N, O or E)"},
    {"data_bits", CHOICE, 82, 1, "78", "a number of data bits (7 or 8)"},
    {"stop_bits", CHOICE, 83, 1, "12", "a number of stop bits (1 or 2)"},
    {"prefix", CHOICE, 89, 1, "1234", "a dial prefix (1 to 4)"},
    {"protocol", CHOICE, 90, 1, FON_PROTOCOL_CODES,
     "a protocol (Z S T Y G B X M R C 1 2)"},
    {"port", CHOICE, 91, 1, "12345678", "a COM port (1 to 8)"},
    {"connections", COUNT, 95, 5, nullptr, "a number of connections (0 to 99999)"},
    {"last_call", DATE, 100, 10, nullptr, nullptr},
    {"memo", MEMO, -1, MEMO_MAX, nullptr, nullptr},
    {"aux_text", TEXT, 30, 30, nullptr, nullptr},
    {"term_options", FIXED, 85, 4, nullptr, nullptr},
    {"term_switches", FIXED, 92, 2, nullptr, nullptr},
};

constexpr const char EMPTY_PHONE[] = ". ... ... .... ";  // all 15 columns
constexpr const char EMPTY_DATE[] = "  ..-..-..";
// The empty marker itself holds 11 dots, so a value with that many is refused.
constexpr int PHONE_DOTS_MAX = 10;  // more '.' than this: no phone number

char* columns(PhoneEntry* e, const FieldInfo& f) { return reinterpret_cast<char*>(e) + f.column; }
const char* columns(const PhoneEntry* e, const FieldInfo& f) {
  return reinterpret_cast<const char*>(e) + f.column;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_control(char c) {
  auto u = static_cast<unsigned char>(c);
  return u < 32 || u == 127;
}

int count_of(const char* s, size_t len, char c) {
  int n = 0;
  for (size_t i = 0; i < len; i++) n += s[i] == c;
  return n;
}

// Writes len + 1 bytes, so `out` needs room for the terminator.
size_t copy_out(char* out, const char* s, size_t len) {
  std::memcpy(out, s, len);
  out[len] = '\0';
  return len;
}

size_t trimmed_length(const char* s, size_t len) {
  while (len > 0 && s[len - 1] == ' ') len--;
  return len;
}

// A decimal number of at most max_digits digits, no sign, no leading zero (but "0").
// -1 when the text is not one.
long plain_number(const char* s, size_t len, size_t max_digits) {
  // Refusing leading zeros gives each number a single spelling. The digit limit, at most 6 for the
  // callers here, also keeps the sum below from overflowing.
  if (len == 0 || len > max_digits || (s[0] == '0' && len > 1)) return -1;
  long n = 0;
  for (size_t i = 0; i < len; i++) {
    if (!is_digit(s[i])) return -1;
    n = n * 10 + (s[i] - '0');
  }
  return n;
}

size_t leading_blanks(const char* cols, size_t width) {
  size_t i = 0;
  while (i < width && cols[i] == ' ') i++;
  return i;
}

// A number right-justified in its columns as "%*d" writes it; -1 when it is not one.
long justified_number(const char* cols, size_t width) {
  // Only blanks on the left are skipped: "   12" gives 12, while "12   " and all blanks give -1.
  size_t i = leading_blanks(cols, width);
  return plain_number(cols + i, width - i, width);
}

// --- dates ---

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool is_calendar_date(int year, int month, int day) {
  static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  // The comparison adds 1 for February of a leap year: 29 days in 2000, 28 in 2001.
  int days = DAYS[month - 1] + (month == 2 && is_leap(year));
  return day <= days;
}

int two_digits(const char* s) {
  return is_digit(s[0]) && is_digit(s[1]) ? (s[0] - '0') * 10 + (s[1] - '0') : -1;
}

// The two digits cover 1980 to 2079: 80 is 1980, 99 is 1999, 00 is 2000 and 79 is 2079. parse_date
// enforces the same span, so a stored year reads back unchanged.
int year_of_two_digits(int yy) { return yy < 80 ? 2000 + yy : 1900 + yy; }

// "  mm-dd-yy" as YYYY-MM-DD; false when the columns do not hold a real date.
bool read_date(const char* cols, char* out) {
  // The separators are tested before the digits: "  03-15-79" passes and becomes 2079-03-15.
  if (cols[0] != ' ' || cols[1] != ' ' || cols[4] != '-' || cols[7] != '-') return false;
  int month = two_digits(cols + 2), day = two_digits(cols + 5), yy = two_digits(cols + 8);
  if (month < 0 || day < 0 || yy < 0) return false;
  int year = year_of_two_digits(yy);
  if (!is_calendar_date(year, month, day)) return false;
  std::snprintf(out, FON_VALUE_SIZE, "%04d-%02d-%02d", year, month, day);
  return true;
}

// YYYY-MM-DD within the years the two digits can hold; the reason when it is not.
const char* parse_date(const char* s, size_t len, int* year, int* month, int* day) {
  // The length comes first, so that the fixed offsets below stay inside the text.
  if (len != 10 || s[4] != '-' || s[7] != '-') return "is not a date (YYYY-MM-DD)";
  int hi = two_digits(s), lo = two_digits(s + 2);
  *month = two_digits(s + 5);
  *day = two_digits(s + 8);
  // two_digits gives -1 for anything but digits, which must be caught before the year is put
  // together.
  if (hi < 0 || lo < 0 || *month < 0 || *day < 0) return "is not a date (YYYY-MM-DD)";
  *year = hi * 100 + lo;
  if (!is_calendar_date(*year, *month, *day)) return "is not a day of the calendar";
  if (*year < 1980 || *year > 2079) return "is outside the years 1980 to 2079";
  return nullptr;
}

// --- reading ---

size_t get_value(const PhoneEntry* e, const FieldInfo& f, char* out) {
  const char* cols = columns(e, f);
  switch (f.kind) {
    // Only trailing blanks are padding; leading ones are part of the value.
    case TEXT: return copy_out(out, cols, trimmed_length(cols, f.width));
    case PHONE:
      // The marker must match in all 15 columns to read as an empty value, which put_value turns
      // back into the same marker.
      if (std::memcmp(cols, EMPTY_PHONE, f.width) == 0) return copy_out(out, "", 0);
      // All blanks is a number of nothing, not the empty marker that "" stands for.
      if (trimmed_length(cols, f.width) == 0) return copy_out(out, cols, f.width);
      return copy_out(out, cols, trimmed_length(cols, f.width));
    case BAUD: {
      // The speed is held as hundreds in four columns followed by "00": "  9600" gives 96 and
      // reads as "9600". Anything else, a zero speed included, is returned as all six columns.
      long hundreds = justified_number(cols, 4);
      if (hundreds < 1 || cols[4] != '0' || cols[5] != '0') return copy_out(out, cols, f.width);
      return static_cast<size_t>(std::snprintf(out, FON_VALUE_SIZE, "%ld00", hundreds));
    }
    case COUNT: {
      // A malformed count keeps its full width, blanks included, so check_value refuses it if it
      // is offered back.
      if (justified_number(cols, f.width) < 0) return copy_out(out, cols, f.width);
      size_t blanks = leading_blanks(cols, f.width);
      return copy_out(out, cols + blanks, f.width - blanks);
    }
    case DATE:
      if (std::memcmp(cols, EMPTY_DATE, f.width) == 0) return copy_out(out, "", 0);
      // 10 is the length of YYYY-MM-DD, which read_date has already written to `out`.
      if (read_date(cols, out)) return 10;
      return copy_out(out, cols, f.width);
    case CHOICE:
    case FIXED: return copy_out(out, cols, f.width);
    case MEMO: break;
  }
  return copy_out(out, "", 0);
}

// --- checking ---

int refuse(FonFieldError* err, const char* reason) {
  // `err` may be null when the caller wants only the result.
  if (err) std::snprintf(err->reason, sizeof err->reason, "%s", reason);
  return -1;
}

// Whether the code can stand in the field: in plain text no control character; with
// glyphs every code in a column of the record, and in a memo every code but those that
// end its line or its text in the memo file.
bool code_fits(Kind kind, char c, FonFieldText text) {
  if (text == FON_TEXT_PLAIN) return !is_control(c);
  return kind != MEMO || (c != '\0' && c != '\n' && c != '\r');
}

int check_codes(Kind kind, const char* s, size_t len, FonFieldText text, FonFieldError* err) {
  for (size_t i = 0; i < len; i++) {
    if (code_fits(kind, s[i], text)) continue;
    return refuse(err, text == FON_TEXT_PLAIN ? "holds a control character"
                                              : "holds a character the memo file cannot hold");
  }
  return 0;
}

int check_text(const FieldInfo& f, const char* s, size_t len, FonFieldText text, FonFieldError* err) {
  // Characters are checked before the length, so a value with both faults is refused for its
  // characters.
  if (check_codes(f.kind, s, len, text, err) != 0) return -1;
  if (len > static_cast<size_t>(f.width)) {
    char reason[sizeof err->reason];
    std::snprintf(reason, sizeof reason, "is %zu characters, more than %d", len, f.width);
    return refuse(err, reason);
  }
  return 0;
}

int check_value(const FieldInfo& f, const char* s, size_t len, FonFieldText text, FonFieldError* err) {
  // sizeof does not evaluate its operand, so this holds for a null `err` too.
  char reason[sizeof err->reason];
  switch (f.kind) {
    case TEXT:
    case MEMO: return check_text(f, s, len, text, err);
    case PHONE:
      if (check_text(f, s, len, text, err) != 0) return -1;
      if (count_of(s, len, '.') > PHONE_DOTS_MAX)
        return refuse(err, "holds more than 10 '.' and would read as no phone number");
      return 0;
    case BAUD: {
      long bits = plain_number(s, len, 6);
      // The -1 of a text that is no number also falls below 100. 9650 is refused because the
      // columns can only hold whole hundreds.
      if (bits < 100 || bits % 100 != 0) {
        std::snprintf(reason, sizeof reason, "is not %s", f.what);
        return refuse(err, reason);
      }
      return 0;
    }
    case CHOICE:
      // strchr also finds the terminator of `choices`, so a NUL character has to be ruled out
      // first.
      if (len != 1 || s[0] == '\0' || !std::strchr(f.choices, s[0])) {
        std::snprintf(reason, sizeof reason, "is not %s", f.what);
        return refuse(err, reason);
      }
      return 0;
    case COUNT:
      if (plain_number(s, len, 5) < 0) {
        std::snprintf(reason, sizeof reason, "is not %s", f.what);
        return refuse(err, reason);
      }
      return 0;
    case DATE: {
      // An empty date is allowed and is stored as the empty marker.
      if (len == 0) return 0;
      int year, month, day;
      const char* why = parse_date(s, len, &year, &month, &day);
      return why ? refuse(err, why) : 0;
    }
    case FIXED:
      if (check_codes(f.kind, s, len, text, err) != 0) return -1;
      // The width must be exact here, while a shorter text field is filled up with blanks.
      if (len != static_cast<size_t>(f.width)) {
        std::snprintf(reason, sizeof reason, "is not %d characters", f.width);
        return refuse(err, reason);
      }
      return 0;
  }
  return 0;
}

// --- writing (the value is checked) ---

void put_value(PhoneEntry* e, const FieldInfo& f, const char* s, size_t len) {
  char* cols = columns(e, f);
  char buf[FON_VALUE_SIZE + 8];
  switch (f.kind) {
    case TEXT:
    case FIXED:
      // Blanks first, so that no end of a longer old value stays behind a shorter new one.
      std::memset(cols, ' ', f.width);
      std::memcpy(cols, s, len);
      return;
    case PHONE:
      if (len == 0) {
        std::memcpy(cols, EMPTY_PHONE, f.width);
        return;
      }
      std::memset(cols, ' ', f.width);
      std::memcpy(cols, s, len);
      return;
    case BAUD:
      // 9600 becomes "  9600" and 115200 becomes "115200". It is formatted in `buf` and copied by
      // width because snprintf's terminator would overwrite the column after the field.
      std::snprintf(buf, sizeof buf, "%4ld00", plain_number(s, len, 6) / 100);
      std::memcpy(cols, buf, f.width);
      return;
    case CHOICE: *cols = s[0]; return;
    case COUNT:
      std::snprintf(buf, sizeof buf, "%5ld", plain_number(s, len, 5));
      std::memcpy(cols, buf, f.width);
      return;
    case DATE: {
      if (len == 0) {
        std::memcpy(cols, EMPTY_DATE, f.width);
        return;
      }
      int year, month, day;
      // The result is not needed, since check_value has already accepted the same text.
      parse_date(s, len, &year, &month, &day);
      // The century is dropped: 2079-03-15 is stored as "  03-15-79".
      std::snprintf(buf, sizeof buf, "  %02d-%02d-%02d", month, day, year % 100);
      std::memcpy(cols, buf, f.width);
      return;
    }
    case MEMO: return;
  }
}

bool is_field(FonField f) { return f >= 0 && f < FON_FIELDS; }

}  // namespace

const char* fon_field_name(FonField f) { return is_field(f) ? FIELDS[f].name : ""; }

int fon_field_width(FonField f) { return is_field(f) ? FIELDS[f].width : 0; }

int fon_field_by_name(const char* name) {
  // Letter case counts here, unlike in fon_csv_column_by_name.
  for (int f = 0; f < FON_FIELDS; f++)
    if (std::strcmp(FIELDS[f].name, name) == 0) return f;
  return -1;
}

size_t fon_field_get(const PhoneEntry* e, FonField f, char* out) {
  if (!is_field(f)) return copy_out(out, "", 0);
  // The memo gives "" because the record does not hold it; its text comes from fon_memo.
  return get_value(e, FIELDS[f], out);
}

int fon_field_check(FonField f, const char* value, size_t len, FonFieldError* err,
                    FonFieldText text) {
  if (!is_field(f)) return refuse(err, "is not a field of the directory");
  // Memo text can be checked here although fon_field_put does not store it.
  return check_value(FIELDS[f], value, len, text, err);
}

int fon_field_put(PhoneEntry* e, FonField f, const char* value, size_t len,
                  FonFieldError* err, FonFieldText text) {
  // The memo's column is -1, so writing it would land before the record.
  if (!is_field(f) || FIELDS[f].kind == MEMO)
    return refuse(err, "is not a column of the record");
  if (check_value(FIELDS[f], value, len, text, err) != 0) return -1;
  put_value(e, FIELDS[f], value, len);
  return 0;
}

void fon_field_put_frame(PhoneEntry* e) {
  e->blank1 = ' ';
  e->blank2 = ' ';
  e->line_end[0] = '\r';
  e->line_end[1] = '\n';
}

// 26 dashes of the 30 characters are enough, anywhere in the name. A cleared entry has 29, and a
// name with a few dashes still counts as in use.
bool fon_entry_is_empty(const PhoneEntry* e) { return count_of(e->name, 30, '-') > 25; }

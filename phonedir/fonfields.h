#pragma once
// The fields of a phone directory record as values, and values checked and written
// back into their columns.
//
// A value is text in code page 437 (the directory's own bytes), without the filling
// blanks of its columns:
//
//   name, aux_text   the text, trailing blanks dropped (leading blanks kept)
//   phone            the same; "" for the empty marker ". ... ... ....", and the 15
//                    blanks whole for a number of blanks only
//   baud             the speed in bit/s: "19200"
//   parity           "N", "O" or "E"
//   data_bits        "7" or "8"
//   stop_bits        "1" or "2"
//   prefix           the dial prefix number, "1" to "4"
//   protocol         the protocol code: one of Z S T Y G B X M R C 1 2
//   port             the COM port number, "1" to "8"
//   connections      the count, "0" to "99999"
//   last_call        the date as YYYY-MM-DD, two-digit years 80-99 read as 1980-1999
//                    and 00-79 as 2000-2079 (the window the sort uses); "" for the
//                    empty marker "  ..-..-.."
//   term_options     the 4 characters as stored
//   term_switches    the 2 characters as stored
//   memo             a memo's text (not a column of the record: see fon_memo)
//
// A field whose columns do not hold a value of its kind (a baud of "019200", a date
// of "  13-01-94", a lower-case parity) reads as the columns' own text, whole and
// untrimmed for the fields of fixed form, and fon_field_check refuses that text, so
// that it is never written back as something else. Upper and lower case are never
// folded: a value is written exactly as given or refused.
//
// Every value that fon_field_check accepts, written by fon_field_put and read by
// fon_field_get, gives the same text back; a record whose fields all read as accepted
// values is rebuilt byte for byte by putting them into any record (with
// fon_field_put_frame for the blank columns and the line end).
#include <cstddef>
#include <cstdint>

#include "phonedir/fonfile.h"

enum FonField {
  FON_FIELD_NAME,
  FON_FIELD_PHONE,
  FON_FIELD_BAUD,
  FON_FIELD_PARITY,
  FON_FIELD_DATA_BITS,
  FON_FIELD_STOP_BITS,
  FON_FIELD_PREFIX,
  FON_FIELD_PROTOCOL,
  FON_FIELD_PORT,
  FON_FIELD_CONNECTIONS,
  FON_FIELD_LAST_CALL,
  FON_FIELD_MEMO,
  FON_FIELD_AUX_TEXT,
  FON_FIELD_TERM_OPTIONS,
  FON_FIELD_TERM_SWITCHES,
  FON_FIELDS  // the number of fields
};

// The longest value of any field (a name, an aux_text or a memo), and the size of a
// buffer that holds one with its terminator.
constexpr int FON_VALUE_MAX = 30;
constexpr int FON_VALUE_SIZE = FON_VALUE_MAX + 1;

// The protocol codes a record may hold, in the installer's order.
constexpr const char* FON_PROTOCOL_CODES = "ZSTYGBXMRC12";

// The field's name in lower case, as the CSV header spells it ("last_call"), and the
// most characters its value can have (15 for phone, 6 for baud, 10 for last_call).
const char* fon_field_name(FonField f);
int fon_field_width(FonField f);
// The field of a name (exact, lower case); -1 when there is none.
int fon_field_by_name(const char* name);

// Why a value was refused: a phrase to follow the value as the user wrote it,
// "12345" + " " + "is not a speed".
struct FonFieldError {
  char reason[96];
};

// Reads field f of e into out (FON_VALUE_SIZE bytes, always terminated) and returns
// the value's length. The value may hold zero bytes when the record does (a directory
// shorter than its 11200 bytes): the length counts them. FON_FIELD_MEMO reads as "".
size_t fon_field_get(const PhoneEntry* e, FonField f, char* out);

// How the codes below 32 and 127 of a value are taken: as control characters, which no
// field holds (what a user types), or as the screen's glyphs for them, as --export
// writes them (the CSV that comes back): every code then stands for itself in the
// text fields, and in a memo every code but NUL, line feed and carriage return, which
// the memo file cannot hold.
enum FonFieldText { FON_TEXT_PLAIN, FON_TEXT_GLYPHS };

// Whether value (len bytes of code page 437) is a value of field f: within its width,
// no control character (codes 0-31 and 127; with FON_TEXT_GLYPHS see above), and of
// the field's form and range as listed above; a calendar date for last_call. 0, or -1
// with the reason in err.
int fon_field_check(FonField f, const char* value, size_t len, FonFieldError* err,
                    FonFieldText text = FON_TEXT_PLAIN);

// Checks value as fon_field_check does and writes it into f's columns of e, filled
// with blanks or right-justified as the field is; "" writes the empty marker of phone
// and last_call. 0, or -1 with the reason (e unchanged). FON_FIELD_MEMO is refused:
// memos are set with fon_memo_set.
int fon_field_put(PhoneEntry* e, FonField f, const char* value, size_t len,
                  FonFieldError* err, FonFieldText text = FON_TEXT_PLAIN);

// The columns that belong to no field: the blanks at 84 and 94, and CR LF at 110.
void fon_field_put_frame(PhoneEntry* e);

// Whether the entry is empty: more than 25 '-' among the name's 30 columns.
bool fon_entry_is_empty(const PhoneEntry* e);

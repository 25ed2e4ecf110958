#pragma once
// The phone directory file and its memo file.
//
// The directory is exactly FON_RECORDS fixed-column text lines of FON_RECORD_SIZE
// bytes (110 characters and CR LF), no header. It is held whole in one module-level
// buffer between one read and one write; fon_entry gives the records.
//
// The memo file lies beside the directory under the same name with the extension
// ".mem" and holds lines "<entry number>:<text>\r\n". Each of the 100 entries owns one
// memo of at most MEMO_MAX characters (empty when it has none).
//
// Failures are results, never exits: the caller turns them into its exit status.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "phonedir/foncheck.h"

constexpr int FON_RECORDS = 100;
constexpr int FON_RECORD_SIZE = 112;
constexpr int FON_FILE_SIZE = FON_RECORDS * FON_RECORD_SIZE;  // 11200
constexpr int MEMO_MAX = 30;

// One record, byte for byte as in the file: no terminators, every field a column range.
struct PhoneEntry {
  char name[30];          // 0-29   BBS name, blank-filled; 29 '-' and a blank when empty
  char aux_text[30];      // 30-59  the terminal's own text column
  char phone[15];         // 60-74  number, blank-filled; ". ... ... ...." when empty
  char baud[6];           // 75-80  speed / 100 right-justified in 4 columns, then "00"
  char parity;            // 81     'N', 'O' or 'E'
  char data_bits;         // 82     '7' or '8'
  char stop_bits;         // 83     '1' or '2'
  char blank1;            // 84
  char term_options[4];   // 85-88  the terminal's options ("ANNM" when created)
  char prefix_digit;      // 89     dial prefix number
  char protocol_code;     // 90     transfer protocol letter
  char port_digit;        // 91     COM port number
  char term_switches[2];  // 92-93  the terminal's switches ("YY" when created)
  char blank2;            // 94
  char connections[5];    // 95-99  total connections, right-justified
  char last_call[10];     // 100-109 two blanks and mm-dd-yy; "  ..-..-.." when empty
  char line_end[2];       // 110-111 CR LF
};
static_assert(sizeof(PhoneEntry) == FON_RECORD_SIZE);

// Record n (1-100) of the buffer; null for any other n.
PhoneEntry* fon_entry(int n);

// The line settings that fon_install stamps into every record. The installation
// program fills it from its Settings record (the same field names and types).
struct FonLineSettings {
  int16_t baud_hundreds;  // speed / 100: 0-9999 fit the six baud columns
  int16_t parity;         // character code; written in upper case
  int16_t data_bits;      // 0-9 fit
  int16_t stop_bits;      // 0-9 fit
  int16_t prefix;         // 0-9 fit
  int16_t protocol;       // character code; written in upper case
  int16_t port;           // 0-9 fit
};

// Message for a failed fon_install; the caller prints it with the path (no line feed)
// and ends with status 1.
constexpr const char* FON_MSG_CANNOT_CREATE = "Cannot create phone directory: %s";

// fon_install's result for a file that is not a phone directory (foncheck.h).
constexpr int FON_INSTALL_REFUSED = -2;

// Stamps the line settings into columns 75-84 and 89-91 of every record of the
// directory at path and writes it back; a missing file becomes a new directory of 100
// empty entries. A value that does not fit its columns leaves those columns as they
// were (blank in a new directory). The file is replaced through a temporary file, so
// on failure it keeps its bytes. 0, or -1 when the directory could not be written, or
// exists but could not be read (it is then left alone rather than taken as new), or
// FON_INSTALL_REFUSED when it is not a phone directory (left alone too). The check of
// the file goes to *check when that is given: a directory with LF line ends
// (FON_FORMAT_LF) is written back with CR LF. Prints nothing.
int fon_install(const char* path, const FonLineSettings* s, FonCheck* check = nullptr);

// The line settings of FonLineSettings one by one, for stamping some of them only.
constexpr unsigned FON_STAMP_BAUD = 1u << 0;
constexpr unsigned FON_STAMP_PARITY = 1u << 1;
constexpr unsigned FON_STAMP_DATA_BITS = 1u << 2;
constexpr unsigned FON_STAMP_STOP_BITS = 1u << 3;
constexpr unsigned FON_STAMP_PREFIX = 1u << 4;
constexpr unsigned FON_STAMP_PROTOCOL = 1u << 5;
constexpr unsigned FON_STAMP_PORT = 1u << 6;
constexpr unsigned FON_STAMP_ALL = (1u << 7) - 1;

// What a stamp did to the directory in the buffer.
struct FonStampResult {
  bool created;         // there was none: a new one of 100 empty entries
  int entries_changed;  // entries whose bytes differ from the file's
};
// fon_install in two steps, so that the caller can see what would change before it
// writes anything. Reads the directory at path (checked as fon_install does) into the
// buffer and stamps into every entry only the settings of `fields` (FON_STAMP_...),
// each other column kept as the entry holds it (column 84 too); a missing directory
// becomes 100 empty entries with every setting. Writes nothing. 0, -1 or
// FON_INSTALL_REFUSED as fon_install.
int fon_install_stamp(const char* path, const FonLineSettings* s, unsigned fields,
                      FonCheck* check, FonStampResult* result);
// The FON_FILE_SIZE bytes that the last fon_install_stamp read (blanks for a missing
// directory), to compare with the buffer.
const char* fon_install_old();
// Writes the buffer over the directory at path as fon_install does. 0, or -1.
int fon_install_write(const char* path);
// The same check alone, before anything is written: 0 when fon_install may stamp the
// directory (also when there is none), FON_INSTALL_REFUSED (check->message says why),
// or -1 when it exists but cannot be read (errno says why).
int fon_install_check(const char* path, FonCheck* check);

// The buffer, zero-filled.
void fon_alloc();
// Every memo empty.
void fon_memo_init();
// fon_load's result for a file that is not a phone directory (foncheck.h).
constexpr int FON_LOAD_REFUSED = -2;

// Reads the directory into the buffer. 0, or -1 when it cannot be opened or read to its
// end, or is no regular file (errno says why: DOS_ENOTREG), or FON_LOAD_REFUSED when it
// is not a phone directory (check->message says why). One with LF line ends is read as
// CR LF records, and check->format says so (FON_FORMAT_LF); one of fewer records than
// 100 gets the rest as empty entries (foncheck.h), and check->records says how many it
// held: both for the caller's notes. The check goes to *check when that is given.
// Prints nothing.
int fon_load(const char* path, FonCheck* check = nullptr);
// The format of the directory the last fon_load read (FON_FORMAT_LF: its LF line ends
// were read as CR LF, and a save writes CR LF).
FonFormat fon_load_format();
// fon_memo_load's result for a memo file in UTF-16.
constexpr int FON_MEMO_UTF16 = -2;
// fon_memo_load's result for a memo file whose lines end in CR alone: it was read as
// the reader reads it (as one line), and a save would lose its lines.
constexpr int FON_MEMO_CR_LINES = -3;

// Reads the memo file beside the directory, if there is one (fon_memo_path). A UTF-8
// byte-order mark at its start is passed over, and written again by fon_memo_save.
// Each line whose memo a save would drop or cut (no entry number, a number outside
// 1-100, no colon, a second memo of an entry, more than MEMO_MAX characters) leaves a
// note for the caller to tell (fon_memo_note_text). 0, or -1 when it exists but could
// not be opened or read to its end or is no regular file (errno says why), or
// FON_MEMO_CR_LINES (read, but not to be saved), or FON_MEMO_UTF16: every memo is
// then empty, no note is left, and the caller must not save (a save would drop the
// memos that were not read).
int fon_memo_load(const char* path);
// The notes of the last fon_memo_load, in the order of the lines: each
// "<line no>: <what a save does to the line>". fon_memo_notes_more counts those
// beyond FON_MEMO_NOTES_MAX, which were not kept.
constexpr int FON_MEMO_NOTES_MAX = 100;
int fon_memo_note_count();
const char* fon_memo_note_text(int i);
int fon_memo_notes_more();
// Note i of the last fon_memo_load as a line about the memo file of the directory at
// path: "<memo path>:<line no>: <note>" for i below fon_memo_note_count(), then, when
// notes were left out, "<memo path>: <count> more lines not shown whole, kept as they are".
// False (out untouched) past the last line.
bool fon_memo_note_line(const char* path, int i, char* out, size_t size);
// Replaces the directory with the buffer's 11200 bytes. 0, or -1 (old file intact).
int fon_save(const char* path);
// Writes the memo file beside the directory: for each entry in turn its memo line, as
// it was read while the memo is the one read (with its new number when the entry moved),
// anew when it changed, and after it the lines that followed it and hold no memo, each
// byte for byte (fonmemo_keep.h). When every memo is empty the memo file is not
// touched. 0, or -1 (old file intact).
int fon_memo_save(const char* path);
// The most bytes a memo file written by fon_memo_save can have: a byte-order mark, the
// lines kept as they were read (FON_MEMO_KEEP_BYTES), a line "100:<memo>\r\n" for every
// entry or two more digits of a kept one's new number, and the line end of a last line
// that had none.
constexpr int FON_MEMO_BYTES_MAX = 3 + 65536 + FON_RECORDS * (3 + 1 + MEMO_MAX + 2 + 2) + 2;
// The bytes fon_memo_save writes, into out (FON_MEMO_BYTES_MAX + 1 bytes, the last for
// a terminator); their count.
size_t fon_memo_bytes(char* out);
// Clears the buffer and the memos.
void fon_free();

// The memo of entry n (1-100), a terminated text; null for any other n.
char* fon_memo(int n);
// Sets the memo of entry n, cut to MEMO_MAX characters.
void fon_memo_set(int n, const char* text, size_t len);

// Clears an entry back to an empty one as a new directory holds it: the name of 29 '-',
// the empty phone number, connections and last call, the creation values of the
// terminal's options, blank aux_text; its line settings (columns 75-83 and 89-91) kept.
void fon_entry_clear(PhoneEntry* e);
// Exchanges entries a and b (1-100) and their memos.
void fon_swap_entries(int a, int b);
// Reads up to 11200 bytes of the file at path into out (FON_FILE_SIZE bytes, zero
// past a short file), as fon_load would, but prints nothing and leaves the buffer
// alone: for comparing the file with what was loaded. *size (when given) gets the
// bytes read, FON_FILE_SIZE + 1 for a longer file. 0, or -1 (missing, unreadable).
int fon_peek(const char* path, char* out, int64_t* size = nullptr);

// The memo file's path for a directory path: drive, folder and base name kept, the
// extension replaced by ".mem". When the directory's path is a symbolic link and no
// memo file stands beside the link, the memo file beside the file it points to
// (followed link by link): its path from the link's folder. 0, or -1 when it does not
// fit out_size.
constexpr int FON_MEMO_PATH_MAX = 4096;
int fon_memo_path(const char* path, char* out, size_t out_size);
// The memo file's path for the directory path, for messages: the directory's own when
// it has none.
void fon_memo_path_for_message(const char* path, char* out, size_t out_size);

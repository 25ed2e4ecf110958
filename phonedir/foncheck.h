#pragma once
// Whether a file's bytes are a phone directory, before anything reads it as one.
//
// A directory is FON_RECORDS records of FON_RECORD_SIZE bytes, each ended by CR LF at
// columns 110-111. Bytes after the 11200th may only be Ctrl-Z or line ends, which a
// save drops; anything else there would be cut. A file of 100 lines of 110 characters
// ended by LF alone (a directory whose line ends an editor or git converted) is read
// as the directory it is, with CR LF.
//
// A shorter file of whole records (or whole LF lines), Ctrl-Z and line ends after
// them aside, is an incomplete directory: `records` says how many it holds, and the
// reader fills in the rest as empty entries. One whose last record is cut short is
// refused, as is everything else: read by columns, it would give shifted, mixed records.
#include <cstddef>
#include <cstdint>

enum FonFormat {
  FON_FORMAT_CRLF,     // records with CR LF, as the terminal writes them
  FON_FORMAT_LF,       // lines of 110 characters ended by LF: fon_check_to_crlf
  FON_FORMAT_REFUSED,  // not a phone directory: the message says why
};

// The note for FON_FORMAT_LF, after "<program>: <path>: ".
constexpr const char* FON_CHECK_LF_NOTE = "LF line ends read as CR LF";
// The note for a file of fewer records, after "<program>: <path>: ", with the count.
constexpr const char* FON_CHECK_SHORT_NOTE = "%d of 100 records: the missing ones read as empty entries";

// The check of one file, fed its bytes in order in pieces of any size.
struct FonCheck {
  FonFormat format;  // the verdict, set by fon_check_end
  char message[96];  // FON_FORMAT_REFUSED: "not a phone directory: record 7 does not end with CR LF"
  int64_t size;      // bytes fed
  int32_t records;     // the whole records the file holds (FON_RECORDS for a full one)
  int32_t bad_record;  // first complete record without its CR LF (1-100), 0 none
  int32_t lf_bad_line;  // first line of 110 characters not ended by LF alone, 0 none
  int64_t trailer_from;  // where the Ctrl-Z and line ends at the end of what was fed begin
  bool lf_lines;       // no byte after the 11100th but Ctrl-Z and line ends
  bool tail_dirty;     // a byte after the 11200th that is neither Ctrl-Z nor a line end
  char previous;      // the byte before the current offset
};

void fon_check_start(FonCheck* c);
void fon_check_bytes(FonCheck* c, const char* bytes, size_t n);
// Takes `n` more bytes as read without feeding them: for a file whose verdict is
// already known to be a refusal, so that the message still gives its size.
void fon_check_skip(FonCheck* c, int64_t n);
// True once the file is refused whatever follows.
bool fon_check_refused(const FonCheck* c);
// Sets c->format and, for a refusal, c->message.
void fon_check_end(FonCheck* c);

// The whole check of a file held in memory.
FonCheck fon_check(const char* bytes, size_t n);

// Rewrites, in place, the first records * 111 bytes of a FON_FORMAT_LF file as the
// same records with CR LF; buf holds FON_FILE_SIZE bytes.
void fon_check_to_crlf(char* buf, int32_t records);

#pragma once
// The scanner of the lines of qv.cfg, shared by the reader, the writer and the script
// mode: the file is read in the pieces the reader takes (a line longer than a piece is
// several pieces), and each piece is scanned once for the key it sets and where its
// value and its comment begin.
#include <cstddef>
#include <cstdint>

#include "dos/dosfile.h"
#include "install/cfg_token.h"

// A piece as it is read: at most 79 bytes, a final line feed included, and the
// terminator.
constexpr int CFG_LINE_SIZE = 80;

// One piece of a line and what its first token makes of it.
struct CfgPiece {
  const char* text;  // terminated; it may hold NUL bytes before `len`, where the
                     // tokenizer (and so the reader) stops
  size_t len;        // its bytes, a final line feed included
  int line;          // the line of the file (from 1) it stands on: a long line's pieces
                     // share it

  // The first token, letters outside quotes in lower case, as the reader takes the key,
  // and as the line spells it (case kept); neither has blanks or quotes around it.
  char key[CFG_TOKEN_SIZE];
  char spelled[CFG_TOKEN_SIZE];
  // The setting the reader reads from the piece: the code of `key`; 0 when the key is
  // not in the table or is not followed by "=".
  int16_t read_code;
  // The setting whose line the writer takes the piece for: the code of the key with
  // every letter in lower case, quoted ones too. It differs from read_code only for a
  // quoted key spelled with capitals ("PORT"=3), which the reader passes over.
  int16_t write_code;
  // Where the value begins (after the "=" and the blanks right after it) and where the
  // comment begins (the first "%" from there outside double quotes, a character after
  // the escape taken literally; the line feed is not part of it); -1 for none. The
  // value is -1 when the first token is not followed by "=".
  int value_at;
  int comment_at;
  // The final line feed stood for CR LF in the file (true also when the stream cannot
  // tell, as a pipe), so that a save can give the line the line end it had.
  bool crlf;
};

// The scan of a file, from where the stream stands (past a byte-order mark) to its end
// or to a Ctrl-Z.
struct CfgScan {
  DosFile* file;
  long before;  // the stored offset of the next piece; -1 when the stream cannot tell
  int line;     // the line (from 1) the next piece begins: after the last piece, the
                // line at which the reading stopped
  char buffer[CFG_LINE_SIZE];
  CfgPiece piece;  // the piece last read
};

void cfg_scan_begin(CfgScan* scan, DosFile* file);

// Reads and scans the next piece into scan->piece. False at the end of what is read,
// and on a read error (which dos_ferror then reports).
bool cfg_scan_next(CfgScan* scan);

// Scans a text of len bytes as one piece (a line that stands nowhere in the file).
void cfg_scan_text(const char* text, size_t len, CfgPiece* piece);

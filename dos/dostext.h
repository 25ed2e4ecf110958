#pragma once
// What a text file's first bytes say about its encoding.
//
// Windows editors leave two things in files that are meant as plain text: a UTF-8
// byte-order mark (EF BB BF) at the start, which a reader must pass over or it costs
// the first line, and UTF-16 text, which no reader of this system can read line by
// line and which must be refused before anything is written from what was (not) read.
//
//   DosFile* f = dos_fopen(path, "r");
//   DosTextKind kind = dos_text_begin(f);       // a byte-order mark is read past
//   if (kind == DOS_TEXT_UTF16) refuse(...);    // "...: UTF-16 text: save it as plain text"
//   ... read lines; when rewriting the file, write DOS_UTF8_BOM first if kind says so.
#include <cstddef>

#include "dos/dosfile.h"

enum DosTextKind {
  DOS_TEXT_PLAIN = 0,     // no mark: bytes as they are (also an empty file)
  DOS_TEXT_UTF8_BOM = 1,  // begins with the UTF-8 byte-order mark
  DOS_TEXT_UTF16 = 2,     // a UTF-16 byte-order mark (FF FE or FE FF), or NUL bytes at
                          // every other position of the first bytes
};

constexpr char DOS_UTF8_BOM[] = "\xEF\xBB\xBF";
constexpr size_t DOS_UTF8_BOM_SIZE = 3;
// How many first bytes the check looks at, at most.
constexpr size_t DOS_TEXT_SAMPLE = 256;

// The kind of text whose first n bytes (n up to DOS_TEXT_SAMPLE count) are `first`.
// UTF-16 without a mark is recognised when, over the first bytes (an even number, at
// least two), every odd-placed byte is NUL and some even-placed one is not (or the
// other way round): the form ASCII text takes in UTF-16.
DosTextKind dos_text_kind(const void* first, size_t n);

// At the start of a stream just opened: looks at its first bytes without consuming
// them (a pipe works too) and, when they begin with a UTF-8 byte-order mark, reads
// past the mark. Returns the kind; after DOS_TEXT_UTF16 nothing has been read. A read
// error gives DOS_TEXT_PLAIN and stays for dos_ferror to report.
DosTextKind dos_text_begin(DosFile* f);

// The name of the refusal's reason, for messages: "UTF-16 text: save it as plain text".
constexpr const char* DOS_UTF16_REFUSAL = "UTF-16 text: save it as plain text";

// A text whose lines end in CR alone (a Mac editor's): a CR and no LF before the end
// or a Ctrl-Z. Read by lines it would be one line, and a rewrite of it would lose every
// line after the first. Looks at the bytes of a regular file without moving the
// stream; false for anything else (a pipe cannot be looked ahead in).
bool dos_text_cr_lines(DosFile* f);

// The refusal's reason for such a file: "CR line ends: save it with CR LF or LF line ends".
constexpr const char* DOS_CR_LINES_REFUSAL = "CR line ends: save it with CR LF or LF line ends";

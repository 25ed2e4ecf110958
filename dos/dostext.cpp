// Byte-order marks and UTF-16 text at the start of a file.
#include "dos/dostext.h"

#include <cstring>

namespace {

bool every_other_nul(const unsigned char* b, size_t n, size_t first) {
  for (size_t i = first; i < n; i += 2) {
    if (b[i] != 0) return false;
  }
  return true;
}

}  // namespace

DosTextKind dos_text_kind(const void* first, size_t n) {
  const unsigned char* b = static_cast<const unsigned char*>(first);
  if (n > DOS_TEXT_SAMPLE) n = DOS_TEXT_SAMPLE;
  if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
    return DOS_TEXT_UTF16;
  }
  if (n >= DOS_UTF8_BOM_SIZE && std::memcmp(b, DOS_UTF8_BOM, DOS_UTF8_BOM_SIZE) == 0) {
    return DOS_TEXT_UTF8_BOM;
  }
  // An odd last byte is dropped, so 5 bytes are judged as 4 and both halves have equal length.
  size_t even = n & ~size_t{1};
  if (even < 2) return DOS_TEXT_PLAIN;
  bool odd_nul = every_other_nul(b, even, 1);
  bool even_nul = every_other_nul(b, even, 0);
  // Just one half may be all NUL: 41 00 42 00 is UTF-16, while a run of zero bytes fills both
  // halves and stays plain.
  return odd_nul != even_nul ? DOS_TEXT_UTF16 : DOS_TEXT_PLAIN;
}

DosTextKind dos_text_begin(DosFile* f) {
  unsigned char first[DOS_TEXT_SAMPLE];
  size_t n = dos_fpeek(f, first, sizeof first);
  DosTextKind kind = dos_text_kind(first, n);
  // dos_fpeek left the mark in the stream, so it is consumed here, before the caller's first line.
  if (kind == DOS_TEXT_UTF8_BOM) {
    unsigned char mark[DOS_UTF8_BOM_SIZE];
    dos_fread(mark, 1, sizeof mark, f);
  }
  return kind;
}

bool dos_text_cr_lines(DosFile* f) {
  char piece[4096];
  bool cr = false;
  for (int64_t at = 0;;) {
    int64_t got = dos_fpread(f, piece, sizeof piece, at);
    if (got <= 0) return cr;
    const char* end = static_cast<const char*>(std::memchr(piece, 0x1A, static_cast<size_t>(got)));
    size_t n = end ? static_cast<size_t>(end - piece) : static_cast<size_t>(got);
    if (std::memchr(piece, '\n', n)) return false;
    cr = cr || std::memchr(piece, '\r', n) != nullptr;
    if (end) return cr;
    at += got;
  }
}

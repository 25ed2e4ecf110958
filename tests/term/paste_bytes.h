#pragma once
// A paste as the terminal sends it in bracketed paste mode, through the key decoder:
// what the programs' key readers give as one paste.
#include <string>

#include "term/keydecode.h"
#include "term/paste.h"

inline TermPaste paste_of(const std::string& text) {
  TermKeyDecoder d;
  term_keydec_init(&d, 0);
  for (unsigned char b : std::string("\x1b[200~")) term_keydec_feed(&d, b);
  TermPaste p;
  term_paste_clear(&p);
  for (unsigned char b : text + "\x1b[201~") term_paste_feed(&p, &d, b);
  return p;
}

inline std::string paste_text(const TermPaste& p) {
  return std::string(reinterpret_cast<const char*>(p.text), static_cast<size_t>(p.len));
}

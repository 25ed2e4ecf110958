/*
 * Copies a text into a fixed buffer character by character, writing escapes for what would not be
 * seen.
 */
#include "term/showntext.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "term/cp437.h"

void term_shown_text(const char* text, size_t len, size_t shown_max, char* out, size_t out_size) {
  size_t n = 0;
  // The 8 spare bytes cover the longest piece, four bytes, and the terminator.
  for (size_t i = 0; i < len && n + 8 < out_size;) {
    auto c = static_cast<unsigned char>(text[i]);
    uint8_t code;
    size_t used;
    // A valid character that the code page lacks still counts as UTF-8.
    bool utf8 = term_cp437_from_utf8(text + i, len - i, &code, &used) != TERM_UTF8_INVALID;
    if (i >= shown_max) {
      n += std::snprintf(out + n, out_size - n, "\u2026");
      break;
    }
    if (!utf8 || c < 0x20 || c == 0x7F) {
      n += std::snprintf(out + n, out_size - n, c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\x%02X", c);
      i++;
    } else {
      std::memcpy(out + n, text + i, used);
      n += used;
      i += used;
    }
  }
  out[n < out_size ? n : out_size - 1] = '\0';
}

/*
 * Converts single characters between code page 437 and UTF-8 through one table indexed by
 * character code. Going out is a plain lookup, with a variant that gives codes 0 and 255 texts of
 * their own. Coming back first validates one UTF-8 sequence, then searches that variant's texts
 * for the same bytes, so both directions follow the same table.
 */
#include "term/cp437.h"

#include <cstring>

namespace {

// One entry per character code, in the order of the PC's character generator.
const char* const CP437_UTF8[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

}  // namespace

const char* term_cp437_utf8(uint8_t code) { return CP437_UTF8[code]; }

// The table gives a space for 0, 32 and 255; distinct texts here keep the reverse search
// unambiguous.
const char* term_cp437_text_utf8(uint8_t code) {
  if (code == 0) return "\u2400";
  if (code == 255) return "\u00A0";
  return CP437_UTF8[code];
}

namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at s, 0 when it is not one.
size_t sequence_length(const unsigned char* s, size_t len) {
  size_t n = s[0] < 0x80 ? 1 : (s[0] >> 5) == 6 ? 2 : (s[0] >> 4) == 14 ? 3 : (s[0] >> 3) == 30 ? 4 : 0;
  if (n == 0 || n > len) return 0;
  // Keeps the lead byte's payload bits. For E2 98 BA, n is 3 and the mask 0Fh: cp becomes 2, then
  // 98h, then 263Ah, the text of code 1.
  uint32_t cp = n == 1 ? s[0] : s[0] & (0x7F >> n);
  for (size_t i = 1; i < n; i++) {
    if (!is_continuation(s[i])) return 0;
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  static const uint32_t SMALLEST[5] = {0, 0, 0x80, 0x800, 0x10000};
  // The minimum per length catches overlong forms: C0 80 decodes to 0, below 80h.
  if (cp < SMALLEST[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

int term_cp437_from_utf8(const char* s, size_t len, uint8_t* code, size_t* used) {
  const auto* u = reinterpret_cast<const unsigned char*>(s);
  size_t n = sequence_length(u, len);
  *used = n ? n : 1;
  if (n == 0) return TERM_UTF8_INVALID;
  // ASCII bytes are their own codes, so 01h and the three-byte U+263A both give code 1.
  if (n == 1) {
    *code = u[0];
    return TERM_UTF8_OK;
  }
  for (int c = 0; c < 256; c++) {
    const char* text = term_cp437_text_utf8(static_cast<uint8_t>(c));
    // The length is compared first, so memcmp stays within both texts.
    if (std::strlen(text) == n && std::memcmp(text, s, n) == 0) {
      *code = static_cast<uint8_t>(c);
      return TERM_UTF8_OK;
    }
  }
  return TERM_UTF8_NOT_CP437;
}

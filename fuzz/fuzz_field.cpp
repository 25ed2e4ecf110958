// The text field's line editor on arbitrary keys: byte 0 chooses the most characters,
// byte 1 the columns shown, byte 2 the first text's length; then every two bytes are a
// key (character code, glyph or key word), the editor's own keys made likely by byte 3,
// whose top bit makes the field refuse glyphs.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_scratch.h"
#include "menu/menu_field.h"

namespace {

// The keys the editor acts on, chosen by a small number.
const int16_t KEYS[] = {0x4B00, 0x4D00, 0x4700, 0x4F00, 8, 0x5300, 0x7300, 0x7400, 0x5200};

void check(const MenuField& f) {
  if (f.len < 0 || f.len > f.max) fuzz::fail("length out of its bounds");
  if (static_cast<size_t>(f.len) != std::strlen(f.text)) fuzz::fail("length not the text's");
  if (f.cursor < 0 || f.cursor > f.len) fuzz::fail("cursor outside the text");
  if (f.scroll < 0 || f.cursor < f.scroll || f.cursor - f.scroll >= f.width)
    fuzz::fail("cursor outside the columns shown");
  // Glyphs (codes below 32 and 7Fh, typed as symbols) are text unless refused; no
  // control key ever types one.
  for (int i = 0; i < f.len && f.refuse_glyphs; i++) {
    unsigned char c = static_cast<unsigned char>(f.text[i]);
    if (c < 32 || c == 127) fuzz::fail("a control character in the text");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int16_t max = static_cast<int16_t>(1 + data[0] % MENU_FIELD_MAX);
  int16_t width = static_cast<int16_t>(1 + data[1] % 40);
  char first[MENU_FIELD_MAX + 1];
  size_t n = data[2] % (MENU_FIELD_MAX + 1);
  for (size_t i = 0; i < n; i++) first[i] = static_cast<char>('a' + i % 26);
  first[n] = '\0';
  MenuField f;
  menu_field_set(&f, first, max, width);
  f.refuse_glyphs = (data[3] & 0x80) != 0;
  check(f);
  for (size_t i = 4; i + 1 < size; i += 2) {
    int16_t key = static_cast<int16_t>(data[i] | data[i + 1] << 8);
    if ((data[i + 1] & 0x0F) < (data[3] & 0x0F)) key = KEYS[data[i] % (sizeof KEYS / sizeof KEYS[0])];
    MenuFieldResult r = menu_field_key(&f, key);
    if (r != MENU_FIELD_DONE && r != MENU_FIELD_REFUSED && r != MENU_FIELD_PASS)
      fuzz::fail("a result out of range");
    check(f);
  }
  return 0;
}

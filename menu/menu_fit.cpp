// Fitting a line of text to a width at word boundaries.
#include "menu/menu_fit.h"

#include <cstring>

namespace {

// The length of text[0..len) shortened to at most `room` characters at a blank, the
// marker counted in room; trailing blanks dropped. A first word longer than room is cut.
size_t shortened(const char* text, size_t len, size_t room) {
  if (len <= room) return len;
  if (room == 0) return 0;
  size_t keep = room - 1;  // the marker's column
  size_t cut = keep;
  while (cut > 0 && text[cut] != ' ') --cut;
  if (cut == 0) cut = keep;  // one word longer than the room
  while (cut > 0 && text[cut - 1] == ' ') --cut;
  return cut;
}

// Where the answer after the last ": " begins, when it leaves a third of the width to
// the text before it; else null.
const char* answer_of(const char* text, size_t len, int width) {
  const char* colon = nullptr;
  for (const char* p = std::strstr(text, ": "); p != nullptr; p = std::strstr(p + 1, ": "))
    colon = p;
  if (colon == nullptr) return nullptr;
  size_t answer = len - static_cast<size_t>(colon - text);
  return answer * 3 <= static_cast<size_t>(width) * 2 ? colon : nullptr;
}

}  // namespace

void menu_fit_line(char* out, size_t size, const char* text, int width) {
  if (size == 0) return;
  if (width < 0) width = 0;
  if (static_cast<size_t>(width) >= size) width = static_cast<int>(size - 1);
  size_t len = std::strlen(text);
  if (len <= static_cast<size_t>(width)) {
    std::memcpy(out, text, len + 1);
    return;
  }
  const char* answer = answer_of(text, len, width);
  size_t tail = answer != nullptr ? len - static_cast<size_t>(answer - text) : 0;
  size_t head_len = answer != nullptr ? static_cast<size_t>(answer - text) : len;
  size_t head = shortened(text, head_len, static_cast<size_t>(width) - tail);
  std::memcpy(out, text, head);
  out[head] = MENU_FIT_MARK;
  std::memcpy(out + head + 1, text + len - tail, tail);
  out[head + 1 + tail] = '\0';
}

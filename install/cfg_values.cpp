#include "install/cfg_values.h"

#include <cstdio>

#include "install/cfg_lists.h"
#include "install/cfg_token.h"

namespace {

const char* on_off(int16_t flag) { return flag ? "On" : "Off"; }

const char* video_type_word(int16_t t) { return t == 0 ? "Default" : t == 1 ? "Color" : "B&W"; }
const char* mouse_type_word(int16_t t) { return t == 0 ? "None" : t == 1 ? "Mousesys" : "MSMouse"; }

char upper(int16_t c) {
  char ch = static_cast<char>(c);
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
}

// The protocol character as a value that reads back as the same character. Only an
// odd file gives one of the characters that the value scan takes for a blank, a quote,
// an escape, a comment or the line's end; written bare they would read back as another
// value, and a line feed would split the line in two. Those go behind the escape, and a
// line feed is the line end itself, which the escape then takes literally.
void protocol_value(int16_t protocol, char* out) {
  char ch = upper(protocol);
  bool special = ch != '\0' && (ch == CFG_ESCAPE || ch == '\n' || cfg_char_index(ch, CFG_WHITE) >= 0 ||
                                 cfg_char_index(ch, CFG_QUOTES) >= 0 ||
                                 cfg_char_index(ch, CFG_VALUE_BREAKS) >= 0);
  int at = 0;
  if (special) out[at++] = CFG_ESCAPE;
  if (ch != '\n') out[at++] = ch;
  out[at] = '\0';
}

}  // namespace

void cfg_format_value(int16_t code, const Settings* s, char* out, int size) {
  auto number = [&](long v) { std::snprintf(out, size, "%ld", v); };
  auto word = [&](const char* w) { std::snprintf(out, size, "%s", w); };
  switch (code) {
    case CFG_SCROLLBAR: word(on_off(s->scroll_bar)); break;
    case CFG_MOUSEACC: word(on_off(s->pointer_accel)); break;
    case CFG_PREFIX: number(s->prefix); break;
    case CFG_PORT: number(s->port); break;
    case CFG_DATA: number(s->data_bits); break;
    case CFG_STOP: number(s->stop_bits); break;
    case CFG_VIDEOHEIGHT: number(s->display_rows); break;
    case CFG_MOUSEPORT: number(s->pointer_port); break;
    case CFG_BAUD: number(int32_t{s->baud_hundreds} * 100); break;
    case CFG_PARITY: std::snprintf(out, size, "%c", upper(s->parity)); break;
    case CFG_PROTOCOL: protocol_value(s->protocol, out); break;
    case CFG_VIDEOTYPE: word(video_type_word(s->display_type)); break;
    case CFG_MOUSETYPE: word(mouse_type_word(s->pointer_type)); break;
    default: cfg_list_format(cfg_list(code), s, out, size);
  }
}

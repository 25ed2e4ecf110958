// What the environment says of the terminal the display presents to.
#include <cstdlib>
#include <cstring>

#include "term/display.h"

namespace {

bool ends_with(const char* text, const char* tail) {
  size_t n = strlen(text), k = strlen(tail);
  return n >= k && !strcmp(text + n - k, tail);
}

// The colour form the user asks for with QV_COLORS; false when it names none.
bool colors_asked(TermColors* colors) {
  const char* asked = getenv("QV_COLORS");
  if (!asked) return false;
  if (!strcmp(asked, "16")) *colors = TERM_COLORS_16;
  else if (!strcmp(asked, "256")) *colors = TERM_COLORS_256;
  else if (!strcmp(asked, "24bit")) *colors = TERM_COLORS_TRUE;
  else return false;
  return true;
}

TermColors colors_from_env(const char* term) {
  const char* colorterm = getenv("COLORTERM");
  TermColors colors = TERM_COLORS_16;
  if (term_no_color()) return TERM_COLORS_NONE;
  if (colors_asked(&colors)) return colors;
  if (colorterm && (!strcmp(colorterm, "truecolor") || !strcmp(colorterm, "24bit")))
    return TERM_COLORS_TRUE;
  if (term && ends_with(term, "-256color")) return TERM_COLORS_256;
  return TERM_COLORS_16;
}

// The Linux console has no alternate screen, and a dumb terminal no screen at all.
bool altscreen_from_env(const char* term) {
  const char* asked = getenv("QV_ALTSCREEN");
  if (asked && !strcmp(asked, "0")) return false;
  return !(term && (!strncmp(term, "linux", 5) || !strcmp(term, "dumb")));
}

}  // namespace

TermDisplayOptions term_display_options_from_env() {
  const char* term = getenv("TERM");
  TermDisplayOptions o = {colors_from_env(term), true, TERM_STYLE_DECSCUSR, false,
                          altscreen_from_env(term)};
  if (term && !strncmp(term, "linux", 5)) {
    o.sync = false;
    o.cursor_style = TERM_STYLE_LINUX;
    o.bright_by_bold = true;
  }
  return o;
}

bool term_no_color() {
  const char* no_color = getenv("NO_COLOR");
  return no_color != nullptr && *no_color != '\0';
}

bool term_display_mouse_allowed() {
  const char* term = getenv("TERM");
  const char* mouse = getenv("QV_MOUSE");
  if (term && !strncmp(term, "linux", 5)) return false;
  return !(mouse && !strcmp(mouse, "0"));
}

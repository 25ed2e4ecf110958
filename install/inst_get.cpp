// qvinstall --get: the settings in force, a line for each setting line of the file.
#include <cstdio>
#include <cstring>

#include "app/app_message.h"
#include "install/cfg_file.h"
#include "install/cfg_settings.h"
#include "install/cfg_token.h"
#include "install/cfg_values.h"
#include "install/inst_script.h"

namespace {

bool needs_quotes(const char* text) {
  return std::strpbrk(text, " %\"`") != nullptr;
}

// A text value as the reader would take it back: bare, or in quotes with a quote or
// an escape inside them behind the escape.
void print_text(const char* text) {
  if (!needs_quotes(text)) {
    std::fputs(text, stdout);
    return;
  }
  std::putchar('"');
  for (const char* c = text; *c; ++c) {
    if (*c == '"' || *c == CFG_ESCAPE) std::putchar(CFG_ESCAPE);
    std::putchar(*c);
  }
  std::putchar('"');
}

// A dial prefix in force, without the blanks that pad it to its field.
void print_dial_prefix(const char* field) {
  char text[CFG_DIAL_PREFIX_LEN + 1];
  std::memcpy(text, field, sizeof text);
  for (int end = CFG_DIAL_PREFIX_LEN; end > 0 && text[end - 1] == ' '; --end) text[end - 1] = '\0';
  print_text(text);
}

void print_setting(const char* key, int16_t code) {
  std::printf("%s=", key);
  if (code == CFG_DIRQUORVANE) {
    const char* folder = cfg_phone_folder();
    print_text(folder ? folder : "");
  } else if (cfg_is_text_code(code)) {
    print_dial_prefix(settings.dial_prefix[code - CFG_DIALPREFIX1]);
  } else {
    char value[160];
    cfg_format_value(code, &settings, value, sizeof value);
    std::fputs(value, stdout);
  }
  std::putchar('\n');
}

}  // namespace

int inst_get() {
  if (inst_each_config_key(print_setting) != 0) return 1;
  return app_output_written("the settings");
}

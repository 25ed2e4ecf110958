// qvinstall --set KEY=VALUE...: changes settings as the menus could, then saves.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/app_message.h"
#include "install/cfg_change.h"
#include "install/cfg_file.h"
#include "install/cfg_lists.h"
#include "install/cfg_scan.h"
#include "install/cfg_settings.h"
#include "install/cfg_token.h"
#include "install/cfg_values.h"
#include "install/inst_main.h"
#include "install/inst_script.h"
#include "install/inst_choices.h"
#include "term/showntext.h"

namespace {


// Which setting codes the configuration has a line for.
bool in_file[CFG_CODES];

void note_key(const CfgPiece& piece, const Settings*) {
  if (piece.write_code > 0 && piece.write_code < CFG_CODES) in_file[piece.write_code] = true;
}

constexpr size_t SHOWN_MAX = 200;  // bytes of a word that a refusal shows

// "--set 'WORD': why", the word with its invisible characters as escapes, so that a
// value that differs from a good one only by them shows where.
__attribute__((format(printf, 2, 3))) int refuse(const char* word, const char* why, ...) {
  char reason[1024];
  va_list args;
  va_start(args, why);
  std::vsnprintf(reason, sizeof reason, why, args);
  va_end(args);
  char shown[4 * SHOWN_MAX + 16];
  term_shown_text(word, std::strlen(word), SHOWN_MAX, shown, sizeof shown);
  app_error(stdout, stderr, "qvinstall: --set %s: %s", shown, reason);
  return 1;
}

// The colours of a list lie in 0-255 (its zoom flag is On or Off, as given).
int check_colours(const char* word, const CfgList* list) {
  int colours = list->skip > 0 ? list->count - 1 : list->count;
  for (int i = 0; i < colours; ++i) {
    int16_t colour = settings.*list->fields[i];
    if (colour < 0 || colour > 255) return refuse(word, "colour %d lies outside 0-255", colour);
  }
  return 0;
}

// A single value: one of the values its menu offers, as the file holds it or under the
// menu's label.
int take_single(const char* word, const char* value, int16_t code) {
  InstChoice choices[INST_CHOICES_MAX];
  int count = inst_choices(code, choices);
  const InstChoice* choice = inst_choice_of(value, choices, count);
  if (!choice) {
    char list[INST_CHOICES_MAX * (2 * INST_CHOICE_TEXT + 8)];
    inst_choices_text(choices, count, list, sizeof list);
    return refuse(word, "not %s: %s", inst_choice_noun(code), list);
  }
  settings.*cfg_single_field(code) = choice->value;
  return 0;
}

// A list line is read as the reader reads it; the window's position elements must be
// those a save writes, and the list must come back as given.
int take_list(const char* word, const CfgPiece& line, const char* key, const char* value, int16_t code) {
  const CfgList* list = cfg_list(code);
  char given[CFG_VALUE_SIZE], fixed[CFG_VALUE_SIZE];
  char written[CFG_VALUE_SIZE], folded[CFG_VALUE_SIZE];
  inst_choice_fold(value, given, sizeof given);
  inst_choice_fold(list->fixed, fixed, sizeof fixed);
  if (std::strncmp(given, fixed, std::strlen(fixed)) != 0) {
    return refuse(word, "the list must begin with the window's position %.*s, as the file's does",
                  static_cast<int>(std::strlen(list->fixed)) - 1, list->fixed);
  }
  cfg_read_piece(line);
  cfg_format_value(code, &settings, written, sizeof written);
  inst_choice_fold(written, folded, sizeof folded);
  if (std::strcmp(given, folded) != 0) {
    return refuse(word, "a save would write %s=%s; give the value as the file holds it", key, written);
  }
  return check_colours(word, list);
}

// Applies one word as a line at the end of the file would be read. 0, or 1 after the
// refusal.
int apply(const char* word) {
  const char* equals = std::strchr(word, '=');
  if (!equals) return refuse(word, "not KEY=VALUE");
  if (std::strlen(word) >= CFG_LINE_SIZE) {
    return refuse(word, "longer than a line of qv.cfg (%d characters)", CFG_LINE_SIZE - 1);
  }
  char text[CFG_LINE_SIZE + 1];
  int len = std::snprintf(text, sizeof text, "%s\n", word);
  CfgPiece line;
  cfg_scan_text(text, static_cast<size_t>(len), &line);
  int16_t code = line.read_code;
  const char* key = line.key;
  const char* value = equals + 1;
  if (code == 0) return refuse(word, "'%s' is not a setting of qv.cfg", key[0] ? key : word);
  if (code == CFG_DIRQUORVANE) {
    return refuse(word, "a save never rewrites the dirquorvane line; edit it in the file");
  }
  if (cfg_is_text_code(code)) {
    return refuse(word, "a save never rewrites the dial prefix lines; edit them in the file");
  }
  if (!in_file[code]) {
    return refuse(word, "%s has no %s line, and a save adds none", settings.config_path, key);
  }
  int status = cfg_is_list_code(code) ? take_list(word, line, key, value, code)
                                      : take_single(word, value, code);
  if (status == 0) cfg_change_ask(code);
  return status;
}

}  // namespace

int inst_set_apply(const char* const* words, int count) {
  std::memset(in_file, 0, sizeof in_file);
  if (inst_each_config_key(note_key) != 0) return 1;
  for (int i = 0; i < count; ++i) {
    if (apply(words[i]) != 0) return 1;
  }
  return 0;
}

int inst_set(const char* const* words, int count) {
  if (inst_set_apply(words, count) != 0) return 1;
  return inst_save();
}

void inst_set_list_words() {
  for (const ConfigKey* k = cfg_keys; k->name; ++k) {
    if (k->code == CFG_DIRQUORVANE || cfg_is_text_code(k->code)) continue;
    InstChoice choices[INST_CHOICES_MAX];
    int count = inst_choices(k->code, choices);
    if (count == 0) std::printf("%s=\n", k->name);
    for (int i = 0; i < count; ++i) std::printf("%s=%s\n", k->name, choices[i].form);
  }
}

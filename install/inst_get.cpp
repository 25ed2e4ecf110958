// qvinstall --get: the settings in force, a line for each setting line of the file.
#include <cstdio>
#include <cstring>

#include "app/app_message.h"
#include "dos/dosstr.h"
#include "install/cfg_change.h"
#include "install/cfg_file.h"
#include "install/cfg_settings.h"
#include "install/cfg_token.h"
#include "install/cfg_values.h"
#include "install/inst_choices.h"
#include "install/inst_script.h"
#include "install/inst_values.h"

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
    char value[CFG_VALUE_SIZE];
    cfg_format_value(code, &settings, value, sizeof value);
    std::fputs(value, stdout);
  }
  std::putchar('\n');
}

// The value of a piece as the line spells it, up to its comment, blanks at its end
// dropped.
void written_value(const CfgPiece& piece, char* out, size_t size) {
  size_t end = piece.comment_at >= 0 ? static_cast<size_t>(piece.comment_at) : piece.len;
  size_t from = static_cast<size_t>(piece.value_at);
  while (end > from && (piece.text[end - 1] == '\n' || piece.text[end - 1] == ' ')) --end;
  std::snprintf(out, size, "%.*s", static_cast<int>(end - from), piece.text + from);
}

// Whether the piece's value reads as a value the menus offer, or as what it says: a
// value the reader passes over (Baud = 14400), or takes as another that the menus do
// not offer (Port = COM2, read as 0), does not.
bool reads_as_written(const CfgPiece& piece, const Settings* before, const char* written) {
  int16_t code = piece.read_code;
  Settings line;
  if (!cfg_piece_takes_value(piece, before, &line)) return false;
  if (!inst_value_items(code) || inst_menu_offers(code, line.*cfg_single_field(code))) return true;
  char form[CFG_VALUE_SIZE], a[CFG_VALUE_SIZE], b[CFG_VALUE_SIZE];
  cfg_format_value(code, &line, form, sizeof form);
  inst_choice_fold(written, a, sizeof a);
  inst_choice_fold(form, b, sizeof b);
  return std::strcmp(a, b) == 0;
}

// "qv.cfg:3: Baud = 14400 is not a speed qvinstall offers: read as 1200" for a line of
// a single value that does not read as written; "" for every other.
void unread_note(const CfgPiece& piece, const Settings* before, char* out, size_t size) {
  out[0] = '\0';
  int16_t code = piece.read_code;
  if (code == 0 || !cfg_single_field(code)) return;
  char written[CFG_VALUE_SIZE], in_force[CFG_VALUE_SIZE];
  written_value(piece, written, sizeof written);
  if (reads_as_written(piece, before, written)) return;
  cfg_format_value(code, &settings, in_force, sizeof in_force);
  std::snprintf(out, size, "qvinstall: %s:%d: %s = %s is not %s qvinstall offers: read as %s",
                settings.config_path, piece.line, piece.spelled, written, inst_choice_noun(code),
                in_force);
}

// What the scan found of each setting: its first line's spelling and the notes.
struct Found {
  bool seen;
  char spelled[CFG_TOKEN_SIZE];
  char note[2 * CFG_TOKEN_SIZE + 4096];
};
Found found[CFG_CODES];
bool print_all = true;

void visit(const CfgPiece& piece, const Settings* before) {
  char note[sizeof found[0].note];
  unread_note(piece, before, note, sizeof note);
  if (print_all) {
    print_setting(piece.spelled, piece.write_code);
    if (note[0]) std::fprintf(stderr, "%s\n", note);
    return;
  }
  Found& f = found[piece.write_code];
  if (f.seen) return;
  f.seen = true;
  std::snprintf(f.spelled, sizeof f.spelled, "%s", piece.spelled);
  std::snprintf(f.note, sizeof f.note, "%s", note);
}

// The keys asked for, in order. 0, or 1 when one has no line.
int print_keys(const char* const* keys, int count) {
  int status = 0;
  for (int i = 0; i < count; ++i) {
    char key[CFG_TOKEN_SIZE];
    std::snprintf(key, sizeof key, "%s", keys[i]);
    int16_t code = cfg_key_code(dos_strlwr(key));
    const Found& f = found[code];
    if (!f.seen) {
      std::fflush(stdout);
      app_error(stdout, stderr, "qvinstall: %s has no %s line", settings.config_path, key);
      status = 1;
      continue;
    }
    print_setting(f.spelled, code);
    if (f.note[0]) {
      std::fflush(stdout);
      std::fprintf(stderr, "%s\n", f.note);
    }
  }
  return status;
}

}  // namespace

int inst_get(const char* const* keys, int count) {
  std::memset(found, 0, sizeof found);
  print_all = count == 0;
  if (inst_each_config_key(visit) != 0) return 1;
  int status = print_keys(keys, count);
  return app_output_written("the settings") == 0 ? status : 1;
}

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/dosfile.h"
#include "dos/dosstr.h"
#include "dos/dostext.h"
#include "install/cfg_console.h"
#include "install/cfg_file.h"
#include "install/cfg_lists.h"
#include "install/cfg_messages.h"
#include "install/cfg_scan.h"
#include "install/cfg_settings.h"
#include "install/cfg_token.h"

namespace {

// The record the pieces are read into: the run's settings, or another record for
// cfg_read_piece_into.
Settings* into = &settings;

// The settings as the last cfg_read left them.
Settings as_read;

// dirquorvane names a folder; the phone directory is "qv.fon" in it. The text is kept
// here for the rest of the run.
char phone_path_text[CFG_TOKEN_SIZE + sizeof "\\qv.fon"];
char phone_folder_text[CFG_TOKEN_SIZE];

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int16_t wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

int16_t apply_operator(char op, int16_t slot, int16_t operand) {
  switch (op) {
    case '*': return wrap16(int32_t{slot} * operand);
    case '+': return wrap16(int32_t{slot} + operand);
    case '-': return wrap16(int32_t{slot} - operand);
    default:  // '/': a division by 0 leaves the slot as it was
      return operand == 0 ? slot : wrap16(int32_t{slot} / operand);
  }
}

void read_list(const char* line, int position, int16_t code) {
  int16_t slots[CFG_LIST_SLOTS];
  for (int16_t& slot : slots) slot = into->display_rows;
  char element[CFG_TOKEN_SIZE];
  char brk = 0;
  int quoted = 0;
  int n = 0;
  do {
    element[0] = '\0';
    cfg_next_token(CFG_CASE_LOWER, element, CFG_TOKEN_SIZE, line, CFG_WHITE,
                   CFG_ELEMENT_BREAKS, CFG_QUOTES, CFG_ESCAPE, &brk, &position, &quoted);
    slots[n] = cfg_eval_element(element, slots[n]);
    ++n;
  } while (brk == ',' && n < CFG_LIST_SLOTS);
  const CfgList* list = cfg_list(code);
  for (int i = 0; i < list->count; ++i) into->*list->fields[i] = slots[list->skip + i];
}

int16_t on_off(const char* value) { return std::strcmp(value, "off") == 0 ? 0 : 1; }

// Every speed the baud menu offers reads back as itself. 119200 is what the menu once
// offered for 115200 and wrote into files; it is read as the speed it meant.
int16_t baud_hundreds_of(int32_t n) {
  static const int32_t rates[] = {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  if (n == 119200) return 1152;
  for (int32_t rate : rates) {
    if (n == rate) return wrap16(n / 100);
  }
  return 0;
}

void set_dial_prefix(char* field, const char* text) {
  size_t len = std::strlen(text);
  if (len > CFG_DIAL_PREFIX_LEN) len = CFG_DIAL_PREFIX_LEN;  // a longer prefix is cut
  std::memset(field, ' ', CFG_DIAL_PREFIX_LEN);
  std::memcpy(field, text, len);
  field[CFG_DIAL_PREFIX_LEN] = '\0';
}

// A folder given without a final separator gets one, so that "C:\QV" means the
// directory C:\QV\qv.fon and not C:\QVqv.fon; an empty value is the current folder.
void set_phone_folder(const char* folder) {
  std::snprintf(phone_folder_text, sizeof phone_folder_text, "%s", folder);
  size_t len = std::strlen(folder);
  char last = len ? folder[len - 1] : '\\';
  const char* separator = last == '\\' || last == '/' || last == ':' ? "" : "\\";
  std::snprintf(phone_path_text, sizeof phone_path_text, "%s%sqv.fon", folder, separator);
  into->phone_path = phone_path_text;
}

int16_t upper(char c) { return c >= 'a' && c <= 'z' ? c - 32 : static_cast<unsigned char>(c); }

void store_word(int16_t code, const char* v) {
  switch (code) {
    case CFG_PARITY:
      if (v[0] == 'n' || v[0] == 'o' || v[0] == 'e') into->parity = upper(v[0]);
      break;
    case CFG_PROTOCOL: into->protocol = upper(v[0]); break;
    case CFG_VIDEOTYPE:
      into->display_type = std::strcmp(v, "color") == 0 ? 1 : std::strcmp(v, "b&w") == 0 ? 2 : 0;
      break;
    case CFG_MOUSETYPE:
      into->pointer_type =
          std::strcmp(v, "mousesys") == 0 ? 1 : std::strcmp(v, "msmouse") == 0 ? 2 : 0;
      break;
    case CFG_SCROLLBAR: into->scroll_bar = on_off(v); break;
    case CFG_MOUSEACC: into->pointer_accel = on_off(v); break;
    case CFG_DIRQUORVANE: set_phone_folder(v); break;
    default:
      if (code >= CFG_DIALPREFIX1 && code <= CFG_DIALPREFIX4) {
        set_dial_prefix(into->dial_prefix[code - CFG_DIALPREFIX1], v);
      }
  }
}

void store_number(int16_t code, int32_t n) {
  switch (code) {
    case CFG_PORT:  // 0 and the ports COM 1 to COM 8 of the port menu
      if (n >= 0 && n <= 8) into->port = wrap16(n);
      break;
    case CFG_BAUD:
      if (int16_t hundreds = baud_hundreds_of(n)) into->baud_hundreds = hundreds;
      break;
    case CFG_DATA:
      if (n == 7 || n == 8) into->data_bits = wrap16(n);
      break;
    case CFG_STOP:
      if (n == 1 || n == 2) into->stop_bits = wrap16(n);
      break;
    case CFG_PREFIX: into->prefix = wrap16(n); break;
    case CFG_VIDEOHEIGHT: into->display_rows = wrap16(n); break;
    case CFG_MOUSEPORT: into->pointer_port = wrap16(n); break;
  }
}

bool is_number_code(int16_t code) {
  return code == CFG_PORT || code == CFG_BAUD || code == CFG_DATA || code == CFG_STOP ||
         code == CFG_PREFIX || code == CFG_VIDEOHEIGHT || code == CFG_MOUSEPORT;
}

void read_single(const char* line, int position, int16_t code) {
  char value[CFG_TOKEN_SIZE] = "";
  char brk = 0;
  int quoted = 0;
  cfg_next_token(CFG_CASE_LOWER, value, CFG_TOKEN_SIZE, line, CFG_WHITE, CFG_VALUE_BREAKS,
                 CFG_QUOTES, CFG_ESCAPE, &brk, &position, &quoted);
  if (is_number_code(code)) {
    store_number(code, dos_atol(value));
  } else {
    store_word(code, value);
  }
}

}  // namespace

int16_t cfg_eval_element(const char* text, int16_t slot) {
  if (std::strcmp(text, "on") == 0) return 1;
  if (std::strcmp(text, "off") == 0) return 0;
  if (is_digit(text[0])) return dos_atoi(text);
  for (int i = 0; text[i] != '\0';) {
    char c = text[i];
    if (c == '*' || c == '+' || c == '-' || c == '/') {
      slot = apply_operator(c, slot, dos_atoi(text + i + 1));
    }
    for (++i; is_digit(text[i]); ++i) {
    }
  }
  return slot;
}

void cfg_read_piece(const CfgPiece& piece) { cfg_read_piece_into(&settings, piece); }

void cfg_read_piece_into(Settings* s, const CfgPiece& piece) {
  if (piece.read_code == 0) return;
  into = s;
  if (cfg_is_list_code(piece.read_code)) {
    read_list(piece.text, piece.value_at, piece.read_code);
  } else {
    read_single(piece.text, piece.value_at, piece.read_code);
  }
  into = &settings;
}

const Settings* cfg_settings_as_read() { return &as_read; }

const char* cfg_phone_folder() {
  return settings.phone_path == phone_path_text ? phone_folder_text : nullptr;
}

int cfg_read(const char* path) {
  DosFile* f = dos_fopen(path, "r");
  if (!f) {
    cfg_message_cannot_open(path, errno);
    return CFG_FAILED;
  }
  // UTF-16 would read as nothing, and a save would then write the defaults over the
  // file's own values; a UTF-8 byte-order mark is passed over so that the first line
  // counts.
  if (dos_text_begin(f) == DOS_TEXT_UTF16 && !dos_ferror(f)) {
    dos_fclose(f);
    cfg_message_utf16(path);
    return CFG_FAILED;
  }
  // Lines ended by CR alone would be read as one line: its first setting, then the
  // defaults for the rest, and a save would write those and lose the other lines.
  if (dos_text_cr_lines(f)) {
    dos_fclose(f);
    cfg_message_text_refused(path, DOS_CR_LINES_REFUSAL);
    return CFG_FAILED;
  }
  cfg_console_status("Reading configuration file ... ");
  CfgScan scan;
  cfg_scan_begin(&scan, f);
  while (cfg_scan_next(&scan)) cfg_read_piece(scan.piece);
  // A file that fails part way is unreadable: the settings after the failure would
  // keep their defaults, and a save would write those over the file's own values.
  bool failed = dos_ferror(f) != 0;
  int err = errno;
  dos_fclose(f);
  if (failed) {
    cfg_message_cannot_open(path, err);
    return CFG_FAILED;
  }
  as_read = settings;
  return CFG_OK;
}

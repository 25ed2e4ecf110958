/*
 * Decides which settings a save rewrites, comparing values by the text cfg_format_value gives for
 * them, not by their fields. Marks from cfg_change_ask stay in one file-wide table until
 * cfg_change_reset, and cfg_change_counts joins them to the comparison with the file as read. The
 * piece functions read a single piece into a copy of the settings, leaving the running ones alone.
 */
#include "install/cfg_change.h"

#include <cstring>

#include "install/cfg_file.h"
#include "install/cfg_values.h"

namespace {

// A value no reader stores into a setting it reads, to see whether a piece took one.
constexpr int16_t NOT_READ = INT16_MIN;

bool asked[CFG_CODES];

bool same_value(int16_t code, const Settings* a, const Settings* b) {
  char va[CFG_VALUE_SIZE], vb[CFG_VALUE_SIZE];
  cfg_format_value(code, a, va, sizeof va);
  cfg_format_value(code, b, vb, sizeof vb);
  return std::strcmp(va, vb) == 0;
}

}  // namespace

int16_t Settings::*cfg_single_field(int16_t code) {
  switch (code) {
    case CFG_SCROLLBAR: return &Settings::scroll_bar;
    case CFG_PREFIX: return &Settings::prefix;
    case CFG_PROTOCOL: return &Settings::protocol;
    case CFG_PORT: return &Settings::port;
    case CFG_BAUD: return &Settings::baud_hundreds;
    case CFG_PARITY: return &Settings::parity;
    case CFG_DATA: return &Settings::data_bits;
    case CFG_STOP: return &Settings::stop_bits;
    case CFG_VIDEOTYPE: return &Settings::display_type;
    case CFG_VIDEOHEIGHT: return &Settings::display_rows;
    case CFG_MOUSETYPE: return &Settings::pointer_type;
    case CFG_MOUSEPORT: return &Settings::pointer_port;
    case CFG_MOUSEACC: return &Settings::pointer_accel;
    default: return nullptr;
  }
}

void cfg_change_reset() { std::memset(asked, 0, sizeof asked); }

void cfg_change_ask(int16_t code) {
  if (code > 0 && code < CFG_CODES) asked[code] = true;
}

bool cfg_change_same(int16_t code, const Settings* a, const Settings* b) {
  return same_value(code, a, b);
}

bool cfg_change_differs(int16_t code) {
  // A text code can count only through its mark in asked.
  if (code <= 0 || cfg_is_text_code(code)) return false;
  return !same_value(code, &settings, cfg_settings_as_read());
}

bool cfg_change_counts(int16_t code) {
  return cfg_change_differs(code) || (code > 0 && code < CFG_CODES && asked[code]);
}

bool cfg_piece_takes_value(const CfgPiece& piece, const Settings* running, Settings* line) {
  int16_t code = piece.write_code;
  *line = *running;
  if (code == 0 || piece.read_code != code) return false;  // a piece the reader passes over
  int16_t Settings::*field = cfg_single_field(code);
  // The mark tells a value read from one passed over, even where the value read equals the running
  // one: Baud = 14400 leaves NOT_READ here, and the running baud_hundreds is then put back.
  if (field) line->*field = NOT_READ;
  cfg_read_piece_into(line, piece);
  // Without a single field to mark, the piece counts as taken whatever the reader made of it.
  if (!field) return true;
  if (line->*field != NOT_READ) return true;
  line->*field = running->*field;
  return false;
}

bool cfg_piece_reads_as_in_force(const CfgPiece& piece, const Settings* running) {
  Settings line;
  // The order matters: the first call fills line before same_value formats it.
  return cfg_piece_takes_value(piece, running, &line) && same_value(piece.write_code, &line, &settings);
}

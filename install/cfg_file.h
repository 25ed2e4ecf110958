#pragma once
// Reading and rewriting the configuration file qv.cfg.
//
// Both return CFG_OK or CFG_FAILED. On failure the message has been printed (through
// cfg_console.h) and the program is to end at once with exit status 1; inst_main does
// that, so that tests can watch a failure without the process ending.
#include <cstdint>

#include "install/cfg_change.h"
#include "install/cfg_scan.h"
#include "install/cfg_settings.h"

constexpr int CFG_OK = 0;
constexpr int CFG_FAILED = 1;

// The temporary file of a save, in the configuration file's own folder; when a file of
// that name is there already, it is left alone and another name is taken.
constexpr const char* CFG_TEMP_NAME = "qvcfg.$$$";

// Reads the file at path into `settings`; may replace settings.phone_path. A UTF-8
// byte-order mark is passed over; UTF-16 text is refused ("qvinstall: <path>: UTF-16
// text: save it as plain text"). The reading ends at a Ctrl-Z.
int cfg_read(const char* path);

// Reads one piece (cfg_scan_text) as if it stood in the file at this point.
void cfg_read_piece(const CfgPiece& piece);
// The same into the record s in place of the run's settings.
void cfg_read_piece_into(Settings* s, const CfgPiece& piece);

// The settings as the last cfg_read that succeeded left them: what a save compares
// with to know which settings it changes.
const Settings* cfg_settings_as_read();

// The folder that the last dirquorvane line named, as the reader took it; null when
// no line did (the phone directory path is then not the reader's).
const char* cfg_phone_folder();

// Rewrites the file at path (null: settings.config_path) from `settings`: a line of a
// key the program owns gets the record's value when its setting changed
// (cfg_change.h) and the line does not read as that value already where it stands in
// the new file; every other line keeps its bytes (but a list line whose slots follow
// the screen height, after a rewritten videoheight line, which gets the value it had),
// each line keeps its line end (CR LF or LF), a long line stays one line (its value
// replaced in the piece where the reader found it), a byte-order mark stays at the
// start, and a Ctrl-Z and all that follows it are copied unchanged after the lines. The old file is replaced in
// one step (through CFG_TEMP_NAME beside it) and keeps its bytes on any failure; a file
// the user may not write is refused before anything is written.
int cfg_write(const char* path);

// What cfg_write would change in the file.
struct CfgChanges {
  int pieces;                    // pieces whose bytes it changes
  bool rewritten[CFG_CODES];     // the settings of which it rewrites a piece
};
// Told each piece of the file with its new text (the piece's own bytes when it stays).
using CfgPieceVisit = void (*)(void* ctx, const CfgPiece& old, const char* text, size_t len);
// Runs the writer over the file at path and writes nothing: fills *changes and tells
// visit (when given) each piece. CFG_OK, or CFG_FAILED after the message when the file
// cannot be read.
int cfg_write_plan(const char* path, CfgChanges* changes, CfgPieceVisit visit, void* ctx);

// After a cfg_write that succeeded: the line (from 1) of the Ctrl-Z after which text
// was kept as it was and not read, so that the user can be told; 0 when there was none.
int cfg_write_kept_tail_line();

// The value of one list element: "on" 1, "off" 0, a decimal number, or `slot`
// transformed by the operators *, +, -, / from left to right (16-bit arithmetic).
int16_t cfg_eval_element(const char* text, int16_t slot);

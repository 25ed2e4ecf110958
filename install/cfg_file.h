#pragma once
// Reading and rewriting the configuration file qv.cfg.
//
// Both return CFG_OK or CFG_FAILED. On failure the message has been printed (through
// cfg_console.h) and the program is to end at once with exit status 1; inst_main does
// that, so that tests can watch a failure without the process ending.
#include <cstdint>

constexpr int CFG_OK = 0;
constexpr int CFG_FAILED = 1;

// The temporary file of a save, in the current directory.
constexpr const char* CFG_TEMP_NAME = "qvcfg.$$$";

// Reads the file at path into `settings`; may replace settings.phone_path.
int cfg_read(const char* path);

// Reads one line as if it stood in the file at this point, by the reader's own rules.
void cfg_read_line(const char* line);

// The folder that the last dirquorvane line named, as the reader took it; null when
// no line did (the phone directory path is then not the reader's).
const char* cfg_phone_folder();

// Rewrites the file at path (null: settings.config_path) from `settings`: every line of
// a key the program owns gets the record's value, every other line keeps its text. The
// old file is replaced in one step and keeps its bytes on any failure.
int cfg_write(const char* path);

// The value of one list element: "on" 1, "off" 0, a decimal number, or `slot`
// transformed by the operators *, +, -, / from left to right (16-bit arithmetic).
int16_t cfg_eval_element(const char* text, int16_t slot);

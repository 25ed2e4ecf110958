#pragma once
// The value of an owned key as the writer puts it into qv.cfg.
#include <cstdint>

#include "install/cfg_settings.h"

// Room for any value cfg_format_value writes, with its end.
constexpr int CFG_VALUE_SIZE = 160;

// Writes the value text of the key of `code` from `s`, in the file's written form
// ("9600", "E", "On", "MSMouse", "1,2,72,/2,10,2,49,23,79,Off"). Not for the text keys
// (dial prefixes, dirquorvane), whose lines are never rewritten.
void cfg_format_value(int16_t code, const Settings* s, char* out, int size);

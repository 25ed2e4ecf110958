#pragma once
// The colour lists of qv.cfg: which fields each list holds and how it is written.
#include <cstdint>

#include "install/cfg_settings.h"

constexpr int CFG_LIST_SLOTS = 10;
constexpr int CFG_LIST_MAX_FIELDS = 6;

struct CfgList {
  int16_t code;
  // The window lists begin with four fixed elements, always written as `fixed` and
  // otherwise ignored; their last field is the window's zoom flag ("On"/"Off").
  const char* fixed;
  int skip;
  int count;
  int16_t Settings::*fields[CFG_LIST_MAX_FIELDS];
};

// The list of a list code, or null.
const CfgList* cfg_list(int16_t code);

// Writes the list's value text as the file holds it ("112,31", "0,1,53,-3,27,19,31,On").
void cfg_list_format(const CfgList* list, const Settings* s, char* out, int out_size);

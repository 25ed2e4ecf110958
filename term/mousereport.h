#pragma once
// Inside the key decoder: the three encodings of a mouse report to a TermMouse.
#include <cstdint>

#include "term/keydecode.h"

// The parameter bytes of CSI ... M or CSI ... m: "<b;x;y" (SGR, release is final m) or
// "b;x;y" with 32 added to b (urxvt, final M only). False when they are not a report.
bool term_mouse_from_params(const uint8_t* params, int len, uint8_t final, TermMouse* out);

// The three bytes after CSI M (X10/normal encoding). False when they are not a report.
bool term_mouse_from_x10(const uint8_t bytes[3], TermMouse* out);

#pragma once
// A line that asks for a text: a label and a text field (menu/menu_field.h) on one row
// of a window, a status line for example. The field's keys edit it; Enter takes the
// text and Esc drops it; a key the field refuses rings the bell, and keys that are not
// the field's (the mouse, function keys) are passed over.
#include <cstdint>

#include "menu/menu_field.h"

// Runs the prompt on row `row` of window w (the label from column 0, the field after
// it), in attr, with the menus' key reader, the cursor shown in the field while it
// runs. 1 after Enter, 0 after Esc; the field holds what was typed either way. The row
// is left as the prompt drew it: the caller writes what comes next there.
int menu_prompt(int16_t w, int16_t row, const char* label, MenuField* field, int16_t attr);

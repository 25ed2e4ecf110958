/*
 * Ties each colour-list code to the settings fields its line holds and turns those fields into the
 * line's value text. A caller finds a row by its code, then passes that row with a settings record
 * to the formatter, which reads the record through the row's member pointers. The table is
 * constant, so returned rows stay valid for the whole run.
 */
#include "install/cfg_lists.h"

#include <cstdio>

namespace {

using S = Settings;

// A row's count must match its member pointers: unfilled slots are null and must not be read.
// Fixed text ends in its own comma.
const CfgList LISTS[] = {
    {CFG_MENUBAR, "", 0, 2, {&S::menubar_text, &S::menubar_bar}},
    {CFG_MENU, "", 0, 3, {&S::menu_text, &S::menu_border, &S::menu_bar}},
    {CFG_HELP, "", 0, 4, {&S::help_text, &S::help_border, &S::help_status, &S::help_error}},
    {CFG_DIAL, "0,1,53,-3,", 4, 4,
     {&S::dial_text, &S::dial_border, &S::dial_highlight, &S::dial_zoom}},
    {CFG_TERMINAL, "0,/2-1,78,+1/2-2,", 4, 5,
     {&S::terminal_text, &S::terminal_border, &S::transfer_text, &S::transfer_border,
      &S::terminal_zoom}},
    {CFG_EDIT, "1,2,72,/2,", 4, 6,
     {&S::edit_text, &S::edit_border, &S::edit_marked, &S::edit_status, &S::edit_error,
      &S::edit_zoom}},
    {CFG_VIEW, "3,5,72,/2,", 4, 6,
     {&S::view_text, &S::view_border, &S::view_marked, &S::view_status, &S::view_error,
      &S::view_zoom}},
    {CFG_BACK, "5,5,72,/2,", 4, 6,
     {&S::back_text, &S::back_border, &S::back_marked, &S::back_status, &S::back_error,
      &S::back_zoom}},
    {CFG_MACRO, "61,1,17,21,", 4, 3, {&S::macro_text, &S::macro_border, &S::macro_zoom}},
    {CFG_OPTION, "", 0, 3, {&S::option_text, &S::option_border, &S::option_item_text}},
};

}  // namespace

const CfgList* cfg_list(int16_t code) {
  for (const CfgList& list : LISTS) {
    if (list.code == code) return &list;
  }
  return nullptr;
}

void cfg_list_format(const CfgList* list, const Settings* s, char* out, int out_size) {
  int used = std::snprintf(out, out_size, "%s", list->fixed);
  // snprintf returns the length it wanted, so used can pass out_size; the test stops the loop
  // before the remaining size reaches zero or goes negative.
  for (int i = 0; i < list->count && used < out_size; ++i) {
    const char* sep = i == 0 ? "" : ",";
    int16_t value = s->*list->fields[i];
    // With skip 4 and count 4, index 3 prints On or Off.
    bool zoom = list->skip > 0 && i == list->count - 1;
    if (zoom) {
      used += std::snprintf(out + used, out_size - used, "%s%s", sep, value ? "On" : "Off");
    } else {
      used += std::snprintf(out + used, out_size - used, "%s%d", sep, value);
    }
  }
}

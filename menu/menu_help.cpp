// Help lines from the rows of key tables.
#include "menu/menu_help.h"

#include <cstdio>
#include <cstring>

void menu_help_add(char* out, size_t size, const MenuKeyHelp& help) {
  if (help.key == nullptr || size == 0) return;
  size_t used = std::strlen(out);
  if (used + 1 >= size) return;
  const char* gap = used == 0 ? " " : "  ";
  std::snprintf(out + used, size - used, "%s%s %s", gap, help.key, help.does);
}

void menu_help_row(char* out, size_t size, const MenuKeyHelp& help, int key_width) {
  std::snprintf(out, size, "%-*s %s", key_width, help.key != nullptr ? help.key : "",
                help.does != nullptr ? help.does : "");
}

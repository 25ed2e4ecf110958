#pragma once
// A screen's help line made from its table of keys: each row of the table carries its
// key's part of the line, so the line names the keys the screen really acts on.
#include <cstddef>

// A key's part of a help line: the key's name and what it does. A row with a null name
// stays out of the line (a key the part of another row names too, or one not shown).
struct MenuKeyHelp {
  const char* key;
  const char* does;
};

// Adds help's part to the line in out (size bytes; the line begins empty): a blank, the
// key's name, a blank and what it does, two blanks before each part after the first.
void menu_help_add(char* out, size_t size, const MenuKeyHelp& help);

// A key's row on a help screen, into out (size bytes): the key's name filled with blanks
// to key_width columns, a blank, what it does.
void menu_help_row(char* out, size_t size, const MenuKeyHelp& help, int key_width);

#pragma once
// The rows of the screen that the user sees: all of them, or the terminal's rows when
// it shows fewer (a 24-row terminal, a program that gave its adapter more text rows than
// the terminal has). What is centred on the screen is centred on these.
#include <cstdint>

int16_t menu_rows_in_sight();
